#include "MeterBallistics.h"

#include <cmath>

namespace korvane
{

static float coefficient (float milliseconds) noexcept
{
    return std::exp (-2.0f * juce::MathConstants<float>::pi * 1000.0f / (MeterBallistics::tickRate * milliseconds));
}

float MeterBallistics::push (float peak) noexcept
{
    static const float attack = coefficient (2.0f), release = coefficient (1400.0f);

    // Fed the square root of the peak and squared again in RMS mode: the input is the peak.
    const float x = std::abs (peak);
    const float c = x > state ? attack : release;
    state = x + c * (state - x);
    if (state < 1.0e-12f) // far below the meter's last pixel: let it rest at 0
        state = 0.0f;

    value = juce::jlimit (0.0f, 1.0f, std::sqrt (state) * 1.4f);
    return value;
}

juce::Colour MeterBallistics::colourFor (float v) noexcept
{
    const auto green = (juce::uint32) ((1.0f - 0.5f * v) * 255.0f + 0.5f);
    return juce::Colour ((juce::uint32) 0xffff0006 | (green << 8));
}

} // namespace korvane
