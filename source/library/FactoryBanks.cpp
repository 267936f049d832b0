#include "FactoryBanks.h"

#include "BankTable.h"
#include "WholeFileWrite.h"

namespace korvane
{

juce::File findFactoryBankFolderFor (const juce::File& moduleFile)
{
    const auto moduleFolder = moduleFile.getParentDirectory();

    for (const auto* relative : { "../Resources/FactoryBanks", "FactoryBanks" })
    {
        const auto candidate = moduleFolder.getChildFile (relative);

        if (candidate.isDirectory())
            return candidate;
    }

    return {};
}

juce::File findFactoryBankFolder()
{
    // On Linux this is the shared object that holds this code (found with
    // dladdr), not the host's executable.
    return findFactoryBankFolderFor (juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}

void copyMissingFactoryBanks (const juce::File& dataFolder, const juce::File& factoryFolder)
{
    if (factoryFolder == juce::File())
        return;

    for (const auto& bank : bankTable)
    {
        const auto target = dataFolder.getChildFile (bank.fileName);

        if (target.existsAsFile())
            continue;

        const auto source = factoryFolder.getChildFile (bank.fileName);

        if (source == target || ! source.existsAsFile())
            continue;

        // deleteFile removes a link or an empty folder and fails on a full one.
        if (! target.deleteFile())
            continue;

        juce::MemoryBlock data;

        if (source.loadFileAsData (data))
            writeWholeFile (target, data.getData(), data.getSize());
    }
}

} // namespace korvane
