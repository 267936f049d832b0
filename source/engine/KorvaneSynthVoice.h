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

        const double b = coefficient;
        double y1 = decimation1, y2 = decimation2;
        float signal = 0.0f;

        for (int sub = 0; sub < 4; ++sub)
        {
            float x = 0.0f;

            if (mix.osc1On)
                x += osc1.nextSample() * mix.level1;

            if (mix.osc2On)
                x += osc2.nextSample() * mix.level2;

            y1 = flushTiny ((1.0 - b) * (double) x + b * y1);
            y2 = flushTiny ((1.0 - b) * y1 + b * y2);

            if (sub == 0)
                signal = (float) y2;
        }

        decimation1 = y1;
        decimation2 = y2;
        return signal;
    }

private:
    double decimation1 = 0.0, decimation2 = 0.0;
    double coefficient = 0.0;
};

} // namespace korvane
