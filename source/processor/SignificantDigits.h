#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace korvane
{

/** x with the given number of significant digits ("0.0833", "0.845", "12.6",
    "620"). Quantities that grow with a power of the value (the LFO rate, the
    envelope delay) need this to keep neighbouring whole values apart: a fixed
    number of decimals is either too coarse at the bottom or too long at the top. */
inline juce::String withSignificantDigits (double x, int digits)
{
    if (x == 0.0 || ! std::isfinite (x))
        return "0";

    const int magnitude = (int) std::floor (std::log10 (std::abs (x)));
    const int decimals = digits - 1 - magnitude;
    return decimals > 0 ? juce::String (x, decimals) : juce::String (juce::roundToInt (x));
}

} // namespace korvane
