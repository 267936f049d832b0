#pragma once

#include "DspUtil.h"
#include "WavePlayer.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

/** How the engine's oscillators and noise player use its wave tables. */
namespace waveLayout
{
    // Used lengths and loop lengths of the three tables.
    constexpr int sawtoothUsedLength = 734;
    constexpr int squareUsedLength = 188347;
    constexpr int noiseUsedLength = 87650;
    constexpr int oscillatorLoopLength = 733;
    constexpr int noiseLoopLength = 87649;

    // Tuning constants K of the two oscillator waves, in hertz.
    constexpr float squareTuning = 0.437f;
    constexpr float sawtoothTuning = 0.438f;
}

/** Which oscillators sound and how loud: the engine-wide oscillator settings. */
struct OscillatorMix
{
    bool osc1On = true;
    bool osc2On = true;
    float level1 = 0.5f;
    float level2 = 0.5f;
};

/** The oscillator section of one voice: two table oscillators run at four times
    the output rate and brought back to it by two one-pole low-pass stages. */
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

        double x[4];
        mixFour (mix, x);
        return decimate (x);
    }

    /** nextSample() of two sections, whose two decimation chains then share vector
        instructions: each lane takes the same operations as nextSample(). */
    static void nextSampleTwo (VoiceOscillators& a, VoiceOscillators& b, float lfoFactor,
                               const OscillatorMix& mix, float& outA, float& outB) noexcept;

    /** Whether renderLanes() can run this section: every oscillator the mix reads
        plays without glide and moves less than its loop length per read. */
    bool canRenderLanes (const OscillatorMix& mix) const noexcept;

    /** Sections renderLanes() takes at once. */
    static constexpr int maxLaneSections = 16;

    /** length output samples of up to maxLaneSections sections (count 1..16), four side
        by side in vector lanes, the pitch staying as it is: exactly what nextSample()
        gives each while the LFO factor stays the one last applied. Sample k of section
        l goes to out[k * stride + l]; each row has room for count rounded up to a
        multiple of four. Requires canRenderLanes(). */
    static void renderLanes (VoiceOscillators* const* sections, int count, const OscillatorMix& mix,
                             int length, float* out, int stride) noexcept;

    /** renderLanes() for this section alone, which it leaves no lanes to share with:
        length samples to out[0], out[stride], ... Requires canRenderLanes(). */
    void renderSteady (const OscillatorMix& mix, int length, float* out, int stride) noexcept;

private:
   #if KORVANE_PAIRED_OSCILLATORS
    /** renderSteady() with both oscillators on and the two stages in one vector;
        false, with nothing changed, when a flush of the stages might have acted. */
    bool renderPairSkewed (const OscillatorMix& mix, int length, float* out, int stride) noexcept;
   #endif

    /** The four sub-samples of the oscillators' mix, as doubles for the decimation. */
    void mixFour (const OscillatorMix& mix, double* x) noexcept
    {
       #if KORVANE_PAIRED_OSCILLATORS
        if (mix.osc1On && mix.osc2On && osc1.hasSteadyTable() && osc2.hasSteadyTable())
        {
            // Both oscillators and their mix four sub-samples wide: per sub-sample
            // the same operations as the plain path below.
            __m128 samples1, samples2;
            WavePlayer::nextFourPair (osc1, osc2, samples1, samples2);

            const __m128 v = _mm_add_ps (_mm_add_ps (_mm_setzero_ps(), _mm_mul_ps (samples1, _mm_set1_ps (mix.level1))),
                                         _mm_mul_ps (samples2, _mm_set1_ps (mix.level2)));
            const __m128d x01 = _mm_cvtps_pd (v);
            const __m128d x23 = _mm_cvtps_pd (_mm_movehl_ps (v, v));
            x[0] = _mm_cvtsd_f64 (x01);
            x[1] = _mm_cvtsd_f64 (_mm_unpackhi_pd (x01, x01));
            x[2] = _mm_cvtsd_f64 (x23);
            x[3] = _mm_cvtsd_f64 (_mm_unpackhi_pd (x23, x23));
            return;
        }
       #endif

        float samples1[4], samples2[4];

        if (mix.osc1On)
            osc1.nextFour (samples1);

        if (mix.osc2On)
            osc2.nextFour (samples2);

        for (int sub = 0; sub < 4; ++sub)
        {
            float v = 0.0f;

            if (mix.osc1On)
                v += samples1[sub] * mix.level1;

            if (mix.osc2On)
                v += samples2[sub] * mix.level2;

            x[sub] = (double) v;
        }
    }

    /** The two stages over four sub-samples of the mix; returns the second stage
        after the first sub-sample. */
    float decimate (const double* x) noexcept
    {
        return decimateChain (x, coefficient, decimation1, decimation2);
    }

    /** decimate() on stage states y1 and y2 held by the caller. */
    static float decimateChain (const double* x, double b, double& y1, double& y2) noexcept
    {
        // The stages flush values below kTinyThreshold to zero. While nothing is
        // that small (nearly always) flushing changes nothing, so the chain runs
        // without it, keeping the flush tests off its critical path, and only the
        // smallest magnitude is kept (a NaN never replaces it); only when a value
        // was tiny is the chain run again with the flushes.
        double a1 = y1, a2 = y2, first = 0.0;
        double smallest = (double) kTinyThreshold;

        #pragma GCC unroll 4
        for (int sub = 0; sub < 4; ++sub)
        {
            a1 = (1.0 - b) * x[sub] + b * a1;
            a2 = (1.0 - b) * a1 + b * a2;
            smallest = std::min (smallest, std::abs (a1));
            smallest = std::min (smallest, std::abs (a2));

            if (sub == 0)
                first = a2;
        }

        if (smallest < (double) kTinyThreshold)
            return decimateFlushingChain (x, b, y1, y2);

        y1 = a1;
        y2 = a2;
        return (float) first;
    }

    /** decimate() with the flushes, for sub-samples that meet a tiny value. */
    float decimateFlushing (const double* x) noexcept
    {
        return decimateFlushingChain (x, coefficient, decimation1, decimation2);
    }

    // Out of line: rarely run, it would only crowd the loops that inline decimateChain().
    [[gnu::noinline]] static float decimateFlushingChain (const double* x, double b, double& y1, double& y2) noexcept
    {
        double first = 0.0;

        for (int sub = 0; sub < 4; ++sub)
        {
            y1 = flushTiny ((1.0 - b) * x[sub] + b * y1);
            y2 = flushTiny ((1.0 - b) * y1 + b * y2);

            if (sub == 0)
                first = y2;
        }

        return (float) first;
    }

    double decimation1 = 0.0, decimation2 = 0.0;
    double coefficient = 0.0;
};

} // namespace korvane
