#pragma once

#include "Echo.h"
#include "LinearRamp.h"
#include "RandomSource.h"
#include "ZeroCrossingSwitch.h"

#include <juce_dsp/juce_dsp.h>

namespace korvane
{

/** The fixed chain after the voice sum: master gain, the "Boost Spkr" band-pass
    saturator, the three-line echo, the "Presence" equaliser and three output filters.

    Built for one sample rate; every buffer and filter is allocated in the constructor,
    process() allocates nothing. Gains are ramped linearly (10 ms for master gain and
    boost, 100 ms for the echo amount, whole samples rounded down). Boost and presence are
    switched in and out only at a falling zero crossing of the signal they act on and keep
    their filter states while out. The standard filters are the framework's IIR filters,
    whose states are snapped to zero while their input is silent so that nothing decays
    into subnormal numbers. Filter corners above 0.45 of the sample rate (the 18 kHz output
    low-pass below 40 kHz) are lowered to that value, as a corner at or past Nyquist has
    no stable design. */
class OutputStage
{
public:
    /** @param sampleRate  rate in hertz (> 0; the engine gives at least 16000) */
    explicit OutputStage (float sampleRate);

    OutputStage (const OutputStage&) = delete;
    OutputStage& operator= (const OutputStage&) = delete;

    /** Master volume control c ("Volume" / 127, 0..1): ramps the gain to 0.628·c². */
    void setVolume (float c) noexcept;

    /** Boost control c_b ("Boost Spkr" / 127, 0..1): the stage is wanted while c_b > 0.01
        and its mix ramps toward c_b. */
    void setBoost (float c) noexcept;

    /** Echo control c_e ("Weird Echo" / 127, 0..1): the echo mix ramps toward c_e; the
        echo runs while the ramped amount is above 0.0001. */
    void setEcho (float c) noexcept;

    /** Wanted state of the presence equaliser. */
    void setPresence (bool shouldBeOn) noexcept    { presenceWanted = shouldBeOn; }

    /** Processes one sample of the voice sum and returns the output sample.
        @param random  the engine's random source (used by the echo LFO) */
    float process (float x, RandomSource& random) noexcept;

    /** Zeroes the echo lines and the echo filters (the stage keeps running). */
    void clearEcho() noexcept    { echo.clear(); }

    float getMasterGain() const noexcept      { return masterGain.getCurrentValue(); }
    float getBoostAmount() const noexcept     { return boostAmount.getCurrentValue(); }
    float getEchoAmount() const noexcept      { return echoAmount.getCurrentValue(); }
    bool isBoostActive() const noexcept       { return boostSwitch.isActive(); }
    bool isPresenceActive() const noexcept    { return presenceSwitch.isActive(); }
    const Echo& getEcho() const noexcept      { return echo; }

private:
    using Filter = juce::dsp::IIR::Filter<float>;

    // The framework snaps states below 1e-8 to zero. Doing that on every sample would
    // break the low-frequency sections on quiet signals (a 25 Hz high-pass whose
    // states are differences of 1e-8 would pass DC below about 4e-6), so states are
    // only snapped while the input is silent, which is when they could otherwise decay
    // into subnormal numbers.
    static float runFilter (Filter& filter, float x) noexcept
    {
        const float y = filter.processSample (x);

        if (x == 0.0f)
            filter.snapToZero();

        return y;
    }

    static float saturate (float b) noexcept;

    LinearRamp masterGain, boostAmount, echoAmount;
    ZeroCrossingSwitch boostSwitch, presenceSwitch;
    bool boostWanted = false, presenceWanted = false;

    Filter boostFilter;
    Echo echo;
    Filter presence1, presence2, presence3;
    Filter output1, output2, output3;
};

} // namespace korvane
