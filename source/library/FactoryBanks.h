#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The FactoryBanks folder shipped with the loaded plug-in module: for a VST3
    bundle Contents/Resources/FactoryBanks (found from the module's
    Contents/<arch>-linux folder), otherwise a FactoryBanks folder beside the
    module. Returns File() when neither exists. */
juce::File findFactoryBankFolder();

/** The same search, starting from a given module file. */
juce::File findFactoryBankFolderFor (const juce::File& moduleFile);

/** Puts each bank file of the bank table that is missing from dataFolder in
    place from factoryFolder. A file that exists is left alone; an empty folder
    or a link of the same name is replaced; a non-empty folder stays (that bank
    then stays missing). Copies are whole or nothing; failures are silent. */
void copyMissingFactoryBanks (const juce::File& dataFolder, const juce::File& factoryFolder);

} // namespace korvane
