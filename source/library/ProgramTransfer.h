#pragma once

#include <juce_core/juce_core.h>

#include "ProgramLibrary.h"
#include "UserMessages.h"

namespace korvane
{

/** What a program file operation came to. */
enum class TransferOutcome
{
    cancelled, // no file was chosen: nothing done, nothing said
    done,      // written, or imported into the current slot
    failed     // nothing changed; the error was reported
};

/** Writes the record last applied in the current slot (later knob moves are not
    in it) to chosen, with ".KorvaneProgram" appended unless present in any
    letter case. The write is whole or nothing; either outcome is reported as
    an "Export Program" dialog. An empty chosen file is a cancelled choice. */
TransferOutcome exportCurrentProgram (ProgramLibrary& library, UserMessages& messages, const juce::File& chosen);

/** Imports a file picked in the open chooser into the current slot: a name
    ending exactly in ".fxp" goes to importFxpFile; any other gets
    ".KorvaneProgram" appended unless present and goes to importProgramFile.
    An empty chosen file is a cancelled choice. */
TransferOutcome importChosenProgramFile (ProgramLibrary& library, UserMessages& messages, const juce::File& chosen);

/** Reads file as a program file and, if it is one, applies it as the current
    slot's record and reports success; otherwise reports the read error and
    leaves the slot and the sound as they were. */
TransferOutcome importProgramFile (ProgramLibrary& library, UserMessages& messages, const juce::File& file);

/** Builds a record from the FXP file and, if it carries the identifier,
    applies it as the current slot's record and reports success; otherwise
    reports "FXP failed to load." and leaves the slot and the sound as they were. */
TransferOutcome importFxpFile (ProgramLibrary& library, UserMessages& messages, const juce::File& file);

} // namespace korvane
