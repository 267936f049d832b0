#pragma once

#include "DspUtil.h"
#include "WavePlayer.h"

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

    /** One output sample. Both oscillators take the LFO pitch factor; then four
        sub-samples of their mix pass the two stages, and the output is the second
        stage after the first sub-sample. */
    float nextSample (float lfoFactor, const OscillatorMix& mix) noexcept
    {
        osc1.applyLfoFactor (lfoFactor);
        osc2.applyLfoFactor (lfoFactor);

        float samples1[4], samples2[4], x[4];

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

            x[sub] = v;
        }

        // The stages flush values below kTinyThreshold to zero. While nothing is
        // that small (nearly always) flushing changes nothing, so the chain runs
        // without it, keeping the flush tests off its critical path; only when a
        // value was tiny is it run again with them.
        const double b = coefficient;
        double y1 = decimation1, y2 = decimation2, first = 0.0;
        bool sawTiny = false;

        for (int sub = 0; sub < 4; ++sub)
        {
            y1 = (1.0 - b) * (double) x[sub] + b * y1;
            y2 = (1.0 - b) * y1 + b * y2;
            sawTiny |= (std::abs (y1) < (double) kTinyThreshold) | (std::abs (y2) < (double) kTinyThreshold);

            if (sub == 0)
                first = y2;
        }

        if (sawTiny)
        {
            y1 = decimation1;
            y2 = decimation2;

            for (int sub = 0; sub < 4; ++sub)
            {
                y1 = flushTiny ((1.0 - b) * (double) x[sub] + b * y1);
                y2 = flushTiny ((1.0 - b) * y1 + b * y2);

                if (sub == 0)
                    first = y2;
            }
        }

        decimation1 = y1;
        decimation2 = y2;
        return (float) first;
    }

private:
    double decimation1 = 0.0, decimation2 = 0.0;
    double coefficient = 0.0;
};

} // namespace korvane
