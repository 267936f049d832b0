#include "ProgramTransfer.h"

#include "FxpImport.h"
#include "ProgramFiles.h"

namespace korvane
{

namespace
{
    constexpr const char* exportTitle = "Export Program";
    constexpr const char* importTitle = "Import Program";
    constexpr const char* cancelButton = "CANCEL";
}

TransferOutcome exportCurrentProgram (ProgramLibrary& library, UserMessages& messages, const juce::File& chosen)
{
    if (chosen == juce::File())
        return TransferOutcome::cancelled;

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

    if (isFxpFile (chosen))
        return importFxpFile (library, messages, chosen);

    return importProgramFile (library, messages, withProgramFileExtension (chosen));
}

TransferOutcome importProgramFile (ProgramLibrary& library, UserMessages& messages, const juce::File& file)
{
    const auto record = loadProgramFile (file);

    if (! record)
    {
        messages.postDialog (importTitle, "There was an error trying to read the requested file.", "OK", cancelButton);
        return TransferOutcome::failed;
    }

    library.applyProgram (*record); // also the current slot's applied record
    messages.postDialog (importTitle, "Program imported successfully. Not saved to back yet.", "OK|2500", cancelButton);
    return TransferOutcome::done;
}

TransferOutcome importFxpFile (ProgramLibrary& library, UserMessages& messages, const juce::File& file)
{
    const auto record = loadFxpFile (file);

    if (! record)
    {
        messages.postDialog (importTitle, "FXP failed to load.", "OK", cancelButton);
        return TransferOutcome::failed;
    }

    library.applyProgram (*record); // also the current slot's applied record
    messages.postDialog (importTitle, "FXP imported correctly.", "OK", cancelButton);
    return TransferOutcome::done;
}

} // namespace korvane
