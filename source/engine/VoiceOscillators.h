#pragma once

#include "VoiceLanes.h"
#include "WavePlayer.h"

// Vectors only pass between inlined code (see VoiceLanes.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{


/** Which oscillators sound and how loud: the engine-wide oscillator settings. */
struct OscillatorMix
{
    bool osc1On = true;
    bool osc2On = true;
    float level1 = 0.5f;
    float level2 = 0.5f;
};

/** The oscillator section of one voice: two table oscillators run at four times
    the output rate and brought back to it by two one-pole low-pass stages.

    Two ways to render give the same bits: nextSample(), the plain code a sample at a
    time that follows every pitch change, and renderLanes(), which runs the sections of
    several voices side by side in vector lanes through stretches in which no pitch
    changes (see VoiceOscillators.cpp). */
class VoiceOscillators
{
public:
    WavePlayer osc1, osc2;

    /** Sets the decimation stages' coefficient for an engine running at sampleRate. */
    void prepare (float sampleRate) noexcept;

    /** Zeroes both decimation stages. */
    void clearDecimation() noexcept    { decimation1 = 0.0; decimation2 = 0.0; }

    /** One output sample. Both oscillators take the LFO pitch factor; then four
        sub-samples of their mix pass the two stages, and the output is the second
        stage after the first sub-sample. */
    float nextSample (float lfoFactor, const OscillatorMix& mix) noexcept
    {
        osc1.applyLfoFactor (lfoFactor);
        osc2.applyLfoFactor (lfoFactor);

        float samples1[4], samples2[4];

        if (mix.osc1On)
            osc1.nextFour (samples1);

        if (mix.osc2On)
            osc2.nextFour (samples2);

        double x[4];

        for (int sub = 0; sub < 4; ++sub)
        {
            float v = 0.0f;

            if (mix.osc1On)
                v += samples1[sub] * mix.level1;

            if (mix.osc2On)
                v += samples2[sub] * mix.level2;

            x[sub] = (double) v;
        }

        return (float) decimate (x, coefficient, decimation1, decimation2);
    }

    /** Whether renderLanes() can run this section: every oscillator the mix reads
        plays without glide and moves less than its loop length per read. */
    bool canRenderLanes (const OscillatorMix& mix) const noexcept;

    /** Sections renderLanes() takes at once. */
    static constexpr int maxLaneSections = 16;

    /** length output samples of up to maxLaneSections sections (count 1..16), the pitch
        staying as it is: exactly what nextSample() gives each while the LFO factor stays
        the one last applied. Sections run four side by side in vector lanes; a lone
        section with both oscillators on runs alone. Sample k of section l goes
        to out[k * stride + l]; each row has room for count rounded up to a multiple of
        four. Requires canRenderLanes() of every section. */
    static void renderLanes (VoiceOscillators* const* sections, int count, const OscillatorMix& mix,
                             int length, float* out, int stride) noexcept;

    /** The two stages over four sub-samples x of the mix, from the states y1 and y2,
        which they leave updated; returns the second stage after the first sub-sample.
        Each stage flushes values below kTinyThreshold to zero. Value is a double for
        one section, or lanes::Doubles for four side by side. */
    template <typename Value>
    [[gnu::always_inline]] static Value decimate (const Value* x, const Value& coefficient, Value& y1, Value& y2) noexcept
    {
        using namespace lanes;
        const Value complement = splat<Value> (1.0) - coefficient;

        // While nothing comes near the threshold (nearly always) the flushes change
        // nothing, so the chain runs without them, keeping their tests off its
        // critical path, and only the smallest magnitude is kept (a NaN never
        // replaces it); only a chain that met a tiny value runs again with them.
        const Value tiny = splat<Value> ((double) kTinyThreshold);
        Value a1 = y1, a2 = y2, first = a2, smallest = tiny;

        #pragma GCC unroll 4
        for (int sub = 0; sub < 4; ++sub)
        {
            a1 = complement * x[sub] + coefficient * a1;
            a2 = complement * a1 + coefficient * a2;
            smallest = smaller (magnitude (a1), smallest);
            smallest = smaller (magnitude (a2), smallest);

            if (sub == 0)
                first = a2;
        }

        if (__builtin_expect (anyLane (smallest < tiny), 0))
        {
            decimateFlushing (x, coefficient, y1, y2, first);
            return first;
        }

        y1 = a1;
        y2 = a2;
        return first;
    }

    /** decimate() with the flushes, for the rare sub-samples that meet a tiny value.
        Out of line, so that it does not crowd the loops decimate() is built into; it
        takes everything by reference, so that no vector crosses the call. */
    template <typename Value>
    [[gnu::noinline]] static void decimateFlushing (const Value* x, const Value& coefficient, Value& y1, Value& y2,
                                                    Value& first) noexcept
    {
        using namespace lanes;
        const Value complement = splat<Value> (1.0) - coefficient;

        for (int sub = 0; sub < 4; ++sub)
        {
            y1 = flushTiny (complement * x[sub] + coefficient * y1);
            y2 = flushTiny (complement * y1 + coefficient * y2);

            if (sub == 0)
                first = y2;
        }
    }

private:
    /** renderLanes() for a lone section with both oscillators on. */
    void renderAlone (const OscillatorMix& mix, int length, float* out, int stride) noexcept;

    double decimation1 = 0.0, decimation2 = 0.0;
    double coefficient = 0.0;
};

} // namespace korvane

#pragma GCC diagnostic pop
