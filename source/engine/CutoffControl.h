#pragma once

#include "DspUtil.h"

namespace korvane
{

/** The one engine-wide cutoff control that every voice's filter reads.

    At each filter update of any voice (every third sample per voice) it sums the
    "Frequency" control c_f, the voice's envelope 2 scaled by 2·d_e - 1 and the LFO as a
    unipolar term scaled by 2·d_l - 1, then moves the shared smoothed value s toward that
    sum: halfway when smoothing is off, by κ = 2π·10·3 / sample rate of the distance when
    it is on (a 10 Hz one-pole at one update per three samples). Because s is shared,
    voices playing together pull it toward each other's envelopes. */
class CutoffControl
{
public:
    CutoffControl() noexcept    { prepare (44100.0f); }

    /** Sets the sample rate in hertz (> 0) that κ is based on. s is kept. */
    void prepare (float sampleRate) noexcept;

    /** Depth of a bipolar modulation knob: 0.5 at value 64 (no modulation), else value / 127. */
    static float depthFromValue (int value) noexcept
    {
        return value == 64 ? 0.5f : (float) value / 127.0f;
    }

    /** The cutoff control c_f ("Frequency" / 127, normally 0..1). */
    void setCutoff (float c) noexcept                 { cutoff = c; }

    /** Envelope-2 depth d_e, 0..1 with 0.5 meaning none (see depthFromValue()). */
    void setEnvelopeDepth (float d) noexcept          { envelopeDepth = d; }

    /** LFO depth d_l, 0..1 with 0.5 meaning none (see depthFromValue()). */
    void setLfoDepth (float d) noexcept               { lfoDepth = d; }

    /** Chooses the 10 Hz smoothing (true) or the halfway step (false). */
    void setSmoothing (bool shouldSmooth) noexcept    { smoothing = shouldSmooth; }

    /** One control update for one voice (inline: every voice calls it every third sample).
        @param envelope2  the voice's envelope-2 signal (already × 1.4)
        @param lfo        the LFO output of this sample, -1..1
        @returns          the new shared smoothed value s */
    float update (float envelope2, float lfo) noexcept
    {
        smoothed = flushTiny (unflushedUpdate (envelope2, lfo));
        return smoothed;
    }

    /** update() without its flush: the same value unless the new s is below
        kTinyThreshold in magnitude (which the caller then checks). */
    float unflushedUpdate (float envelope2, float lfo) noexcept
    {
        const float m = envelope2 * (2.0f * envelopeDepth - 1.0f)
                      + (2.0f * lfoDepth - 1.0f) * (lfo + 1.0f) * 0.5f
                      + cutoff;

        if (smoothing)
            smoothed = smoothed + (m - smoothed) * kappa;
        else
            smoothed = (m + smoothed) * 0.5f;

        return smoothed;
    }

    /** The current shared smoothed value s. */
    float getSmoothed() const noexcept    { return smoothed; }

    /** Sets s to 0. */
    void reset() noexcept                 { smoothed = 0.0f; }

private:
    float kappa = 0.0f;
    float cutoff = 0.0f;
    float envelopeDepth = 0.5f;
    float lfoDepth = 0.5f;
    float smoothed = 0.0f;
    bool smoothing = false;
};

} // namespace korvane
