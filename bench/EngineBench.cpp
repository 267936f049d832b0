// The whole engine: sounding voices with the stated patch, and idle.

#include "BenchSupport.h"
#include "BenchPatch.h"

#include <memory>

#include "engine/KorvaneSynth.h"

namespace korvane::bench
{

namespace
{

/** A fresh engine with every parameter at its default, then the patch; the
    given number of notes held (0: idle). */
std::unique_ptr<KorvaneSynth> makeEngine (int voices, bool echo, bool withPatch)
{
    auto engine = std::make_unique<KorvaneSynth> ((float) sampleRate);

    for (int i = 0; i < numParameters; ++i)
        engine->setParameter (i, parameterTable[i].defaultValue);

    if (withPatch)
        for (const auto& [index, value] : enginePatch (echo))
            engine->setParameter (index, value);

    for (int v = 0; v < voices; ++v)
        engine->noteOn (noteForVoice (v), 100);

    return engine;
}

void render (KorvaneSynth& engine, float* out, int n)
{
    engine.render (out, n);
}

void SoundingVoices (benchmark::State& state)
{
    const int voices = (int) state.range (0);
    const bool echo = state.range (1) != 0;
    runScenario (state, defaultBlockSize, [=] { return makeEngine (voices, echo, true); }, render);
}

void Idle (benchmark::State& state)
{
    runScenario (state, defaultBlockSize, [] { return makeEngine (0, false, false); }, render);
}

} // namespace

BENCHMARK (SoundingVoices)->Name ("Engine")->ArgNames ({ "voices", "echo" })
    ->ArgsProduct ({ { 1, 8, 16 }, { 0, 1 } });
BENCHMARK (Idle)->Name ("Engine/Idle");

} // namespace korvane::bench
