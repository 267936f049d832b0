#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace korvane
{

/** The exit status for an argument the application does not know (as a usage
    error of the renderer). */
constexpr int unknownArgumentStatus = 64;

/** What the standalone application does before it opens any window: prints its
    help for "--help" and its version for "--version", refuses any other
    argument with its usage, and explains that it cannot run without an X
    display. Returns the exit status when the application should end at once,
    nothing when it should start. */
std::optional<int> handleStandaloneCommandLine (const juce::StringArray& arguments,
                                                const juce::String& name, const juce::String& version);

} // namespace korvane
