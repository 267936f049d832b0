#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace korvane
{

/** Reads a text typed in a host back into a whole value of parameter index, in
    the context its texts are made in (lfoSynced: the LFO rate's mode).

    Read are, ignoring case and blanks: one of the parameter's own value texts
    ("8'", "square", "PW 30.2 %"); a number in the units its texts carry, with or
    without those units ("0.8 Hz", "0.8", "8", "30 %"), which takes the value
    whose text is nearest; and, for parameters whose texts carry no number (named
    values, tempo divisions), a number of steps ("2" for "square"), limited to the
    range. Among values that match equally well the current value wins, then the
    one nearest the parameter's default.

    Nothing comes back for a text that is none of these (empty, words, another
    unit, a division where the texts are hertz). */
std::optional<int> readValueText (int index, const juce::String& text, int currentValue, bool lfoSynced);

} // namespace korvane
