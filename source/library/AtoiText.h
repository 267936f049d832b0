#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** Reads the leading decimal integer of text the way C's atoi reads it: leading
    white space, an optional sign, then digits up to the first other character;
    no digits give 0. Where atoi's result is undefined (numbers beyond the int
    range) the value saturates at the nearest limit. */
int atoiText (const juce::String& text) noexcept;

} // namespace korvane
