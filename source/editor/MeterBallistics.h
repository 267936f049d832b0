#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvane
{

/** The level meter's ballistics: a peak fed every 60 ms, rising at once and falling
    with a 1400 ms release, shown as a bar from yellow (quiet) to orange (full). */
class MeterBallistics
{
public:
    static constexpr float tickRate = 1000.0f / 60.0f;

    /** Feeds one tick's peak (0 for silence); returns the meter value 0..1. */
    float push (float peak) noexcept;

    float getValue() const noexcept { return value; }

    /** Yellow at 0, orange at 1. */
    static juce::Colour colourFor (float value) noexcept;

private:
    float state = 0.0f; // mean square, as the RMS ballistics keep it
    float value = 0.0f;
};

} // namespace korvane
