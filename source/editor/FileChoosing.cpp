/*
 * Opens file dialogs asynchronously, unless a process-wide replacement function is set, which then
 * receives every request instead. Without one, choose builds a fresh FileChooser from the request
 * and launches it with the mode flags from Request::browserFlags, handing the dialog's result to
 * the caller's callback.
 */
#include "FileChoosing.h"

namespace korvane
{

// A function-local static, created on first use and shared by every FileChoosing object.
static std::function<void (const FileChoosing::Request&, FileChoosing::Result)>& chooserOverride()
{
    static std::function<void (const FileChoosing::Request&, FileChoosing::Result)> replacement;
    return replacement;
}

int FileChoosing::Request::browserFlags() const noexcept
{
    using Flags = juce::FileBrowserComponent;
    return save ? (Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting)
                : (Flags::openMode | Flags::canSelectFiles | Flags::doNotClearFileNameOnRootChange);
}

void FileChoosing::setOverride (std::function<void (const Request&, Result)> replacement)
{
    chooserOverride() = std::move (replacement);
}

void FileChoosing::choose (const Request& request, Result result)
{
    if (auto& replacement = chooserOverride())
    {
        replacement (request, std::move (result));
        return;
    }

    // Assigning destroys any chooser still open, which closes its dialog without an answer; the
    // callback is copied into the lambda so it outlives this call.
    chooser = std::make_unique<juce::FileChooser> (request.title, request.initial, request.patterns, request.native);
    chooser->launchAsync (request.browserFlags(), [result] (const juce::FileChooser& fc) { result (fc.getResult()); });
}

} // namespace korvane
