#include "PrivateDataFolder.h"

#include "library/FactoryBanks.h"

namespace korvane::render
{

PrivateDataFolder::~PrivateDataFolder()
{
    configHome.deleteRecursively();
}

Failure PrivateDataFolder::create (const juce::File& sourceFolder, std::unique_ptr<PrivateDataFolder>& result)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("korvane-render-" + juce::Uuid().toString()); // unique, even between parallel renders

    if (! root.createDirectory())
        return { exitStatus::cannotCreate, "cannot create a temporary folder in " + root.getParentDirectory().getFullPathName() };

    result.reset (new PrivateDataFolder (root));

    // The processor finds its folder below XDG_CONFIG_HOME; mirror that layout.
    const auto copy = root.getChildFile ("Brevant").getChildFile ("Korvane-bis");

    if (! copy.createDirectory())
        return { exitStatus::cannotCreate, "cannot create " + copy.getFullPathName() };

    if (sourceFolder.isDirectory())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (sourceFolder, false, "*", juce::File::findFiles))
        {
            const auto& file = entry.getFile();

            if (! file.copyFileTo (copy.getChildFile (file.getFileName())))
                return { exitStatus::noInput, "cannot read " + file.getFullPathName() };
        }
    }

    // Banks the user has never had come from beside the renderer, as the plug-in
    // fills them from its bundle. The processor looks beside the path it was
    // started by, which is a bare name when started through PATH; the running
    // executable's real path always leads to the installed banks.
    const auto executable = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
    korvane::copyMissingFactoryBanks (copy, korvane::findFactoryBankFolderFor (executable));

    return Failure::none();
}

} // namespace korvane::render
