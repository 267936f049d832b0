#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The help text of a control id (a parameter id or one of the top bar's ids),
    shown as its tooltip; an id without a line gives "As the name label say...". */
juce::String getHelpText (const juce::String& id);

} // namespace korvane
