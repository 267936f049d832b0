/*
 * Builds the LFO-rate readout text from a 0..1 knob value.
 */
#include "LfoRateText.h"

namespace korvane
{

juce::String lfoRateText (float rate, bool sync, const juce::String& previousDivision)
{
    if (sync)
    {
        static const char* const divisions[] = { "32/4", "16/4", "8/4", "7/4", "6/4", "5/4", "4/4", "7/8", "3/4",
                                                 "2/4",  "1/4",  "1/8", "1/10", "1/12", "1/16", "1/24", "1/32", "1/36" };
        // Truncated into 18 steps: 0.5 gives 8, "3/4"; only 1.0 reaches 17, "1/36".
        const int n = (int) (rate * 17.0f);
        return n >= 0 && n <= 17 ? juce::String (divisions[n]) : previousDivision;
    }

    // Cubic curve: 0.5 gives 12.5875, shown as "12.6 Hz"; 1 gives "100.0 Hz".
    return juce::String (rate * rate * rate * 99.9f + 0.1f, 1) + " Hz";
}

} // namespace korvane
