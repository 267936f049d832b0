#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

#include "ExitStatus.h"
#include "OutputTarget.h"

namespace korvane::render
{

/** A stereo audio file (WAV, or AIFF for an ".aif"/".aiff" name) written whole
    or not at all: the samples go to a temporary file, which replaces the target
    (beside it, through any links, keeping its permission bits) or is copied into
    it when the target is a FIFO, a device or standard output, only when commit()
    succeeds. Dropping the object without commit() leaves the target untouched
    and removes the temporary file. */
class WavOutput
{
public:
    /** Opens the temporary file for a file of the given rate and bit depth
        (16 or 24 integer, 32 float; AIFF has no 32). No metadata is written, so
        equal samples give equal bytes. */
    Failure open (const juce::File& target, double sampleRate, int bitsPerSample);

    /** Appends the first numSamples of two channels of buffer. */
    bool write (const juce::AudioBuffer<float>& buffer, int numSamples);

    /** Completes the file and puts it into place. */
    Failure commit();

private:
    OutputDestination destination;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    bool flushReportsErrors = true;
};

} // namespace korvane::render
