#pragma once

#include <juce_core/juce_core.h>

namespace korvane::render
{

/** Row index of the parameter whose id ("glide") or display name ("Glide Amt")
    is text, without regard to case; -1 when none is. */
int findParameterByIdOrName (const juce::String& text);

/** The parameters whose id or name comes close to text, as "id (Name)":
    one contains the other, or they are a couple of letters apart. */
juce::StringArray closeParameterMatches (const juce::String& text);

} // namespace korvane::render
