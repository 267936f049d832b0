#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The help text of a control id, shown as its tooltip: a parameter's from its
    presentation, or one of the program bar's; an id without one gives
    "As the name label say...", the empty id the empty text. */
juce::String getHelpText (const juce::String& id);

} // namespace korvane
