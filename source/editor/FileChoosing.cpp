#include "FileChoosing.h"


namespace korvane
{

static std::function<void (const FileChoosing::Request&, FileChoosing::Result)>& chooserOverride()
{
    static std::function<void (const FileChoosing::Request&, FileChoosing::Result)> replacement;
    return replacement;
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

    using Flags = juce::FileBrowserComponent;
    const int flags = request.save ? (Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting)
                                   : (Flags::openMode | Flags::canSelectFiles);

    chooser = std::make_unique<juce::FileChooser> (request.title, request.initial, request.patterns, request.native);
    chooser->launchAsync (flags, [result] (const juce::FileChooser& fc) { result (fc.getResult()); });
}

} // namespace korvane
