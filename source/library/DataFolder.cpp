#include "DataFolder.h"

namespace korvane
{

juce::File userDataFolder()
{
    // JUCE's user application data folder ignores XDG_CONFIG_HOME; the XDG rules
    // say a relative value is invalid and must be ignored.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    const auto base = (xdg.isNotEmpty() && juce::File::isAbsolutePath (xdg))
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    return base.getChildFile ("Brevant").getChildFile ("Korvane-bis");
}

} // namespace korvane
