#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The per-user data folder: "$XDG_CONFIG_HOME/Brevant/Korvane-bis/", or under
    the platform's user application data folder (~/.config on Linux) when
    XDG_CONFIG_HOME is unset or not an absolute path. Not created here. */
juce::File userDataFolder();

} // namespace korvane
