#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The text of the LFO rate for its parameter value (0..127), as the engine
    plays it: with sync on, the division of the host tempo it selects ("32/4" ..
    "1/36"); with sync off, the free rate in Hz with three significant digits
    ("0.0833 Hz" to "100 Hz"). The window's readout and the host's value text
    both show this. */
juce::String lfoRateText (int value, bool sync);

} // namespace korvane
