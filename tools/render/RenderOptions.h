#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "ExitStatus.h"
#include "RenderScore.h"

namespace korvane::render
{

/** One parameter set on the command line: row index and integer value. */
struct ParameterSetting
{
    int index = 0;
    int value = 0;
};

/** Everything the command line asks for. */
struct RenderOptions
{
    enum class Action
    {
        render,
        help,
        version,
        listParameters,
        listPrograms
    };

    Action action = Action::render;

    juce::File output;
    juce::File midiFile;                 // none when notes are given
    std::vector<NoteSpec> notes;
    std::vector<ParameterSetting> parameters;

    double sampleRate = 44100.0;
    int blockSize = 64;
    int bitsPerSample = 24;
    double tailSeconds = -1.0;           // negative: until the output falls silent
    double tempo = 120.0;
    bool tempoGiven = false;

    int bank = -1;                       // -1: the bank the processor starts with
    int program = -1;                    // -1: the slot the processor starts with
    juce::String programName;            // empty: chosen by bank and slot
    juce::File programFile;              // none: chosen from the banks
    juce::File scaleFile, mappingFile;   // the tuning's files; none: twelve equal steps
    bool listAllPrograms = false;        // --list-programs shows initial records too
    bool mpe = false;                    // MPE on from the start (15 member channels)

    juce::File configHome;               // none: the user's own
    bool quiet = false;
};

/** Parses the arguments (without the program name) into options.
    Returns a failure with exitStatus::usage and a message for anything that is
    not understood; files are not opened here. */
Failure parseArguments (const juce::StringArray& args, RenderOptions& options);

/** Parses a note number (0..127) or name such as C4 (= 60), F#3 or Bb-1; -1 if invalid. */
int parseNoteName (const juce::String& text);

/** The text printed by --help. */
juce::String helpText();

} // namespace korvane::render
