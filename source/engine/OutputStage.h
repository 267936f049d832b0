#pragma once

#include "Biquad.h"
#include "Echo.h"
#include "LinearRamp.h"
#include "RandomSource.h"
#include "ZeroCrossingSwitch.h"

namespace korvane
{

/** The fixed chain after the voice sum: master gain, the "Boost Spkr" band-pass
    saturator, the three-line echo, the "Presence" equaliser and three output filters.

    Built for one sample rate; every buffer and filter is allocated in the constructor,
    process() allocates nothing. Gains are ramped linearly (10 ms for master gain and
    boost, 100 ms for the echo amount, whole samples rounded down). Boost and presence are
    switched in and out only at a falling zero crossing of the signal they act on and keep
    their filter states while out. The standard filters are designed by the framework and
    computed as Biquad sections, whose states are snapped to zero while their input is
    silent so that nothing decays into subnormal numbers. Filter corners above 0.45 of the
    sample rate (the 18 kHz output low-pass below 40 kHz) are lowered to that value, as a
    corner at or past Nyquist has no stable design.

    Once silence has passed through and left every state clear, every ramp at rest and
    the echo off, further silence gives +0 without running the chain: exactly what
    running it would give, at a fraction of the cost while no note sounds. */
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
    void setPresence (bool shouldBeOn) noexcept    { presenceWanted = shouldBeOn; settled = false; }

    /** Processes one sample of the voice sum and returns the output sample.
        @param random  the engine's random source (used by the echo LFO) */
    float process (float x, RandomSource& random) noexcept;

    /** process() of each of numSamples samples, in place. */
    void processBlock (float* samples, int numSamples, RandomSource& random) noexcept;

    /** How many of the next calls of process() (up to limit) surely leave the random
        source alone: limit while the echo is off and stays off, 0 while its amount is
        ramping (it may start at any call), otherwise the echo LFO's next draw. */
    int callsBeforeRandomDraw (int limit) const noexcept
    {
        if (echoAmount.isSmoothing())
            return 0;

        if (! (echoAmount.getTargetValue() > 0.0001f))
            return limit;

        return echo.callsBeforeRandomDraw (limit);
    }

    /** Zeroes the echo lines and the echo filters (the stage keeps running). */
    void clearEcho() noexcept    { echo.clear(); settled = false; }

    /** Zeroes the echo and the states of every filter of the chain; the gains and
        switches stay as they are. */
    void clearStates() noexcept;

    /** Ends the ramps of the master gain and of the boost and echo mixes at their
        targets, so the next sample is already at the set level. */
    void settleGains() noexcept;

    float getMasterGain() const noexcept      { return masterGain.getCurrentValue(); }
    bool isBoostActive() const noexcept       { return boostSwitch.isActive(); }
    const Echo& getEcho() const noexcept      { return echo; }

    /** Whether silence now passes without running the chain (see the class notes). */
    bool isSettled() const noexcept           { return settled; }

private:
    // Snapping states below 1e-8 to zero on every sample would break the low-frequency
    // sections on quiet signals (a 25 Hz high-pass whose states are differences of 1e-8
    // would pass DC below about 4e-6), so states are only snapped while the input is
    // silent, which is when they could otherwise decay into subnormal numbers.
    static float runFilter (Biquad& filter, float x) noexcept
    {
        const float y = filter.process (x);

        if (x == 0.0f)
            filter.snapToZero();

        return y;
    }

    static float saturate (float b) noexcept;

    float processChain (float x, RandomSource& random) noexcept;

    /** Whether a stretch of process() calls would only apply the steady master gain,
        the presence filters if active and the output filters: nothing ramps, boost
        and echo are off and neither switch waits for a zero crossing. */
    bool isPlain() const noexcept;

    /** After a silent sample: whether another silent sample would change nothing. */
    bool silenceChangesNothing() const noexcept;

    LinearRamp masterGain, boostAmount, echoAmount;
    ZeroCrossingSwitch boostSwitch, presenceSwitch;
    bool boostWanted = false, presenceWanted = false;
    bool settled = false;

    Biquad boostFilter;
    Echo echo;
    Biquad presence1, presence2, presence3;
    Biquad output1, output2, output3;
};

} // namespace korvane
