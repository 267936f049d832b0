/*
 * Carries out the export and import commands for a file the user has chosen. Each command reports
 * its outcome in a dialog through UserMessages and returns it as a TransferOutcome. An empty File
 * counts as cancelled, and no dialog is shown for it. An import is applied through
 * ProgramLibrary::applyProgram, which makes it the current sound and is not written to any bank
 * file.
 */
#include "ProgramTransfer.h"

#include <optional>

#include "FxpImport.h"
#include "ProgramFiles.h"

namespace korvane
{

namespace
{
    constexpr const char* exportTitle = "Export Program";
    constexpr const char* importTitle = "Import Program";
    constexpr const char* cancelButton = "CANCEL";

    /** Applies a record read from a file as the current slot's record and reports
        success, or reports the failure and changes nothing when there is none. */
    TransferOutcome applyImported (ProgramLibrary& library, UserMessages& messages, const std::optional<Program>& record,
                                   const char* failureText, const char* successText, const char* successButtons)
    {
        // A file that could not be read leaves the sound and the applied records unchanged.
        if (! record)
        {
            messages.postDialog (importTitle, failureText, "OK", cancelButton);
            return TransferOutcome::failed;
        }

        library.applyProgram (*record); // also the current slot's applied record
        messages.postDialog (importTitle, successText, successButtons, cancelButton);
        return TransferOutcome::done;
    }
}

TransferOutcome exportCurrentProgram (ProgramLibrary& library, UserMessages& messages, const juce::File& chosen)
{
    // An empty File returns cancelled before any file is written or any dialog is posted.
    if (chosen == juce::File())
        return TransferOutcome::cancelled;

    // The export takes the record last applied in the current slot, so an imported or pasted sound
    // is exported even when the bank has not stored it.
    const auto record = library.getAppliedProgram (library.getCurrentProgram());

    if (! writeProgramFile (withProgramFileExtension (chosen), record))
    {
        messages.postDialog (exportTitle, "There was an error trying to write the requested file.", "OK", cancelButton);
        return TransferOutcome::failed;
    }

    messages.postDialog (exportTitle, "Program exported successfully.", "OK|1000", cancelButton);
    return TransferOutcome::done;
}

TransferOutcome importChosenProgramFile (ProgramLibrary& library, UserMessages& messages, const juce::File& chosen)
{
    if (chosen == juce::File())
        return TransferOutcome::cancelled;

    // The FXP check looks at the chosen path as it is; any other file is read under the name that
    // withProgramFileExtension gives it.
    if (isFxpFile (chosen))
        return importFxpFile (library, messages, chosen);

    return importProgramFile (library, messages, withProgramFileExtension (chosen));
}

TransferOutcome importProgramFile (ProgramLibrary& library, UserMessages& messages, const juce::File& file)
{
    return applyImported (library, messages, loadProgramFile (file),
                          "There was an error trying to read the requested file.",
                          "Program imported successfully. Not saved to back yet.", "OK|2500");
}

TransferOutcome importFxpFile (ProgramLibrary& library, UserMessages& messages, const juce::File& file)
{
    return applyImported (library, messages, loadFxpFile (file),
                          "FXP failed to load.",
                          "FXP imported correctly.", "OK");
}

} // namespace korvane
