#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

#include "ExitStatus.h"

namespace korvane::render
{

/** The name "-o -" gives: the render goes to standard output. */
const juce::File& standardOutput();

/** The output file a command line names: standard output for "-", otherwise
    the name taken from the current folder. */
juce::File outputFileNamed (const juce::String& name);

/** The audio format an output name asks for: WAV for ".wav" (or no extension,
    and standard output), AIFF for ".aif" and ".aiff", in any case of letters.
    Any other extension is a usage failure, as the name would lie about the file. */
Failure chooseOutputFormat (const juce::File& output, std::unique_ptr<juce::AudioFormat>& format);

/** Refuses to send the audio to standard output while that is a terminal: binary
    data there would only garble the screen (redirect it, or pipe it on). */
Failure refuseAudioOnTerminal (const juce::File& output);

/** Refuses an output that is the same file as an input (a MIDI or program file,
    or any file of the data folder read): compared as files, by device and inode
    through any links, not by name. An output that does not exist yet is none. */
Failure refuseOutputThatIsAnInput (const juce::File& output, const juce::Array<juce::File>& inputFiles,
                                   const juce::File& dataFolder);

/** Where an output's bytes go. A regular file (or a new one) is replaced whole
    through a temporary file beside it, found through any symbolic links, so a
    link stays a link; its permission bits stay. Anything else (a FIFO, a device,
    standard output) is written into as it is, from a finished temporary file. */
struct OutputDestination
{
    juce::File file;                  // the file written: links resolved
    bool replaceWhole = true;         // false: written straight into
    bool exists = false;
    unsigned int permissions = 0;     // of the file replaced, when it exists
};

OutputDestination findOutputDestination (const juce::File& output);

/** Copies all of source into destination, which is not a regular file (or is
    standard output); a failure says why (a full device, a closed pipe). */
Failure copyIntoStream (const juce::File& source, const juce::File& destination);

} // namespace korvane::render
