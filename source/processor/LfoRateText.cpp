#include "LfoRateText.h"

#include "SignificantDigits.h"

namespace korvane
{

juce::String lfoRateText (int value, bool sync)
{
    const float c = (float) juce::jlimit (0, 127, value) / 127.0f;

    if (sync)
    {
        static const char* const divisions[] = { "32/4", "16/4", "8/4", "7/4", "6/4", "5/4", "4/4", "7/8", "3/4",
                                                 "2/4",  "1/4",  "1/8", "1/10", "1/12", "1/16", "1/24", "1/32", "1/36" };
        return divisions[juce::jlimit (0, 17, (int) (17.0f * c))];
    }

    // The engine's free curve, (6 · 100 − 0.5) · c³ + 0.5 over 6, at any sample
    // rate from 22050 Hz up. The lowest values lie a few hundred-thousandths of a
    // hertz apart.
    return withSignificantDigits ((599.5 * c * c * c + 0.5) / 6.0, 3) + " Hz";
}

} // namespace korvane
