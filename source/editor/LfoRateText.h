#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The LFO-rate readout for a rate knob value (0..1): with sync on, the division
    of the host tempo it selects ("32/4" .. "1/36"); with sync off, the rate in Hz
    from 0.1 to 100.0. previousDivision stays when the value names no division. */
juce::String lfoRateText (float rate, bool sync, const juce::String& previousDivision);

} // namespace korvane
