#pragma once

#include <vector>

#include "engine/KorvaneSynth.h"
#include "engine/ParameterInfo.h"

namespace korvane::test
{

/** An engine at a fixed rate with every parameter applied at its default, as
    the processor leaves it after construction. */
struct EngineHarness
{
    explicit EngineHarness (float rate = 44100.0f) : sampleRate (rate), engine (rate)
    {
        for (int i = 0; i < numParameters; ++i)
            engine.setParameter (i, parameterTable[i].defaultValue);
    }

    EngineHarness& set (int index, int value)
    {
        engine.setParameter (index, value);
        return *this;
    }

    std::vector<float> render (int numSamples)
    {
        std::vector<float> out ((size_t) numSamples);

        for (auto& s : out)
            s = engine.nextSample();

        return out;
    }

    void skip (int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            engine.nextSample();
    }

    /** Oscillator 1 alone, sawtooth at 8', filter wide open and unmodulated, no echo. */
    EngineHarness& plainOscillator1()
    {
        return set (param::waveform1, 1).set (param::waveform2, 0).set (param::vol1, 127)
              .set (param::filterfreq, 127).set (param::quality, 2).set (param::filtermod, 64)
              .set (param::lfofilter, 64).set (param::sustain1, 127);
    }

    float sampleRate;
    KorvaneSynth engine;
};

} // namespace korvane::test
