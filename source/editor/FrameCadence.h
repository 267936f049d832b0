#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** Periodic work of the window runs on its display's frame ticks rather than on
    timers of its own, so an open editor adds no wake-ups of its own to those of
    its window. A cadence is due on the frame that lies nearest its interval:
    within half a frame (at 60 Hz) of it. */
class FrameCadence
{
public:
    explicit FrameCadence (int intervalMs) noexcept : interval ((juce::uint32) intervalMs) {}

    /** True, and the next period starts, when the interval has (nearly) passed. */
    bool isDue (juce::uint32 nowMs) noexcept
    {
        if (nowMs - last + halfFrameMs < interval)
            return false;

        last = nowMs;
        return true;
    }

    void restart (juce::uint32 nowMs) noexcept { last = nowMs; }

    static constexpr juce::uint32 halfFrameMs = 8;

private:
    const juce::uint32 interval;
    juce::uint32 last = 0;
};

} // namespace korvane
