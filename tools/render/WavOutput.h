#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

#include "ExitStatus.h"

namespace korvane::render
{

/** A stereo WAV file written whole or not at all: the samples go to a hidden
    temporary file beside the target, which replaces the target only when
    commit() succeeds. Dropping the object without commit() leaves the target
    untouched and removes the temporary file. */
class WavOutput
{
public:
    /** Opens the temporary file for a WAV of the given rate and bit depth
        (16 or 24 integer, 32 float). No metadata is written, so equal samples
        give equal bytes. */
    Failure open (const juce::File& target, double sampleRate, int bitsPerSample);

    /** Appends the first numSamples of two channels of buffer. */
    bool write (const juce::AudioBuffer<float>& buffer, int numSamples);

    /** Completes the file and moves it into place. */
    Failure commit();

private:
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

} // namespace korvane::render
