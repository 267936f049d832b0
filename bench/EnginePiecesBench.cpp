// Each piece of the engine alone, fed as the engine feeds it.

#include "BenchSupport.h"

#include <cmath>
#include <memory>

#include "engine/ClassicFilter.h"
#include "engine/Envelope.h"
#include "engine/VoiceOscillators.h"
#include "engine/Lfo.h"
#include "engine/OutputStage.h"
#include "engine/RandomSource.h"
#include "engine/WavePlayer.h"
#include "engine/WaveTables.h"
#include "engine/ZdfFilter.h"

namespace korvane::bench
{

namespace
{

// Builds the wave tables once, on first call, and returns that same instance to every fixture, so
// each oscillator and noise instance reads shared tables instead of building its own.
const WaveTables& tables()
{
    static const WaveTables t;
    return t;
}

/** A sawtooth near 220 Hz with a slow level swell, the kind of signal a voice feeds its filter. */
LoopedSignal voiceSignal()
{
    // The table holds one second of signal (44100 values) and then repeats from its start. At i =
    // 100 the phase is 100 × 220 / 44100 ≈ 0.499, so the ramp sits near zero. The level factor 0.6
    // + 0.3 sin(0.0007 i) swings between 0.3 and 0.9 over about 8976 samples.
    return LoopedSignal (44100, [] (int i)
    {
        const double phase = std::fmod (i * 220.0 / sampleRate, 1.0);
        return (2.0 * phase - 1.0) * (0.6 + 0.3 * std::sin (i * 0.0007));
    });
}

/** A cutoff control sweeping 0.1..0.9 twice a second, as the LFO sweeps it. */
LoopedSignal cutoffSweep()
{
    // 22050 values played at 44100 Hz repeat every half second, hence twice a second. At i = 5512
    // (a quarter of the table) the value reaches 0.5 + 0.4 = 0.9, and at three quarters it falls
    // to 0.1.
    return LoopedSignal (22050, [] (int i) { return 0.5 + 0.4 * std::sin (2.0 * 3.141592653589793 * i / 22050.0); });
}

//==============================================================================
// Oscillator pair: a sawtooth and a swept square, four times oversampled and decimated.
struct OscillatorPairFixture
{
    VoiceOscillators oscillators;
    // Passed unchanged to every nextSample call, so between calls only the oscillators' own state
    // changes.
    OscillatorMix mix { true, true, 0.7f, 0.5f };

    // Preparing, choosing the tables and starting note 57 all happen in the constructor. Both the
    // hashed instance and the timed one therefore start from the same state, and the timed loop
    // measures sample generation alone.
    OscillatorPairFixture()
    {
        oscillators.prepare ((float) sampleRate);
        oscillators.osc1.prepare (false, (float) sampleRate);
        oscillators.osc2.prepare (false, (float) sampleRate);
        oscillators.osc1.selectTable (tables().sawtooth(), waveLayout::sawtoothUsedLength,
                                      waveLayout::oscillatorLoopLength, waveLayout::sawtoothTuning);
        oscillators.osc2.selectTable (tables().square(), waveLayout::squareUsedLength,
                                      waveLayout::oscillatorLoopLength, waveLayout::squareTuning);
        oscillators.osc2.setPulsePosition (0.3f);
        oscillators.osc2.setDetuneAmount (0.2f);
        oscillators.osc1.startNote (57);
        oscillators.osc2.startNote (57);
    }
};

void OscillatorPair (benchmark::State& state)
{
    runScenario (state, defaultBlockSize,
                 [] { return std::make_unique<OscillatorPairFixture>(); },
                 [] (OscillatorPairFixture& f, float* out, int n)
                 {
                     // Each output sample costs one nextSample call. Its first argument stays 1.0f
                     // throughout.
                     for (int i = 0; i < n; ++i)
                         out[i] = f.oscillators.nextSample (1.0f, f.mix);
                 });
}

//==============================================================================
struct NoiseFixture
{
    WavePlayer noise;

    NoiseFixture()
    {
        noise.prepare (true, (float) sampleRate);
        noise.selectNoise (tables().noise(), waveLayout::noiseUsedLength, waveLayout::noiseLoopLength);
        // Started in the constructor like the oscillators, so every instance plays the noise from
        // the same starting state.
        noise.startNote (60);
    }
};

void Noise (benchmark::State& state)
{
    runScenario (state, defaultBlockSize,
                 [] { return std::make_unique<NoiseFixture>(); },
                 [] (NoiseFixture& f, float* out, int n)
                 {
                     for (int i = 0; i < n; ++i)
                         out[i] = f.noise.nextSample() * 0.5f;
                 });
}

//==============================================================================
// An envelope looping attack and decay (repeat mode), so every stage keeps running.
void EnvelopeRepeating (benchmark::State& state)
{
    runScenario (state, defaultBlockSize,
                 []
                 {
                     // The note-on happens in the factory, so each fresh instance starts at the
                     // same trigger. With repeat on, attack (0.01) and decay (0.2) keep cycling,
                     // and the timed loop never settles on a constant stage.
                     auto e = std::make_unique<Envelope> (Envelope::Role::filter);
                     e->prepare (sampleRate);
                     e->setAttack (0.01f);
                     e->setDecay (0.2f);
                     e->setRepeat (true);
                     e->trigger (60, 100);
                     return e;
                 },
                 [] (Envelope& e, float* out, int n)
                 {
                     for (int i = 0; i < n; ++i)
                         out[i] = e.tick();
                 });
}

//==============================================================================
// Each filter quality with its cutoff recomputed every third sample, as in a voice.
template <int quality>
struct FilterFixture
{
    ClassicFilter classic;
    ZdfFilter zdf;
    LoopedSignal input = voiceSignal();
    LoopedSignal sweep = cutoffSweep();
    // Cycles 0, 1, 2. New coefficients are computed only when it is 0, so on samples 0, 3, 6 and
    // so on.
    int counter = 0;

    FilterFixture()
    {
        classic.prepare ((float) sampleRate);
        // Only ClassicFilter takes the quality. Qualities 0 and 1 run through it, and 2 runs
        // through ZdfFilter, as next() chooses.
        classic.setQuality (quality);
        classic.setResonance (0.5f);
        zdf.prepare ((float) sampleRate);
        classic.setNote (57);
        zdf.setNote (57);
    }

    float next() noexcept
    {
        // The sweep advances on every sample, even when no update follows. Updates therefore take
        // every third sweep value, and the sweep keeps its half-second period.
        const float s = sweep.next();

        if (counter == 0)
        {
            if (quality < 2)
                classic.updateCutoff (s);
            else
                zdf.updateCoefficients (s, 0.5f);
        }

        if (++counter >= 3)
            counter = 0;

        // quality is a template argument, so both of these choices are fixed at compile time. Each
        // instantiation still holds and prepares both filters.
        return quality < 2 ? classic.process (input.next()) : zdf.process (input.next(), 0);
    }
};

template <int quality>
void Filter (benchmark::State& state)
{
    runScenario (state, defaultBlockSize,
                 [] { return std::make_unique<FilterFixture<quality>>(); },
                 [] (FilterFixture<quality>& f, float* out, int n)
                 {
                     for (int i = 0; i < n; ++i)
                         out[i] = f.next();
                 });
}

//==============================================================================
struct LfoFixture
{
    Lfo lfo;
    RandomSource random;

    LfoFixture()
    {
        lfo.setShape (Lfo::sine);
        // 0.4 is passed with the sample rate to derive the per-sample increment. The increment is
        // set once, and every step call then advances by that amount.
        lfo.setIncrement (Lfo::freeIncrement (0.4f, (float) sampleRate));
    }
};

void LfoSine (benchmark::State& state)
{
    runScenario (state, defaultBlockSize,
                 [] { return std::make_unique<LfoFixture>(); },
                 [] (LfoFixture& f, float* out, int n)
                 {
                     for (int i = 0; i < n; ++i)
                         out[i] = f.lfo.step (f.random);
                 });
}

//==============================================================================
// The output stage at its defaults (volume only), and with echo, boost and presence.
template <bool everything>
struct OutputFixture
{
    OutputStage stage { (float) sampleRate };
    RandomSource random;
    LoopedSignal input = voiceSignal();

    OutputFixture()
    {
        // 64/127 ≈ 0.504, the same in both variants, so the variant with everything differs only
        // by echo, boost and presence.
        stage.setVolume (64.0f / 127.0f);

        // With everything false, echo, boost and presence keep whatever the stage was constructed
        // with.
        if (everything)
        {
            stage.setEcho (0.6f);
            stage.setBoost (0.5f);
            stage.setPresence (true);
        }
    }
};

template <bool everything>
void OutputStageBench (benchmark::State& state)
{
    runScenario (state, defaultBlockSize,
                 [] { return std::make_unique<OutputFixture<everything>>(); },
                 [] (OutputFixture<everything>& f, float* out, int n)
                 {
                     for (int i = 0; i < n; ++i)
                         out[i] = f.stage.process (f.input.next(), f.random);
                 });
}

} // namespace

BENCHMARK (OscillatorPair)->Name ("Piece/OscillatorPair4x");
BENCHMARK (Noise)->Name ("Piece/Noise");
BENCHMARK (EnvelopeRepeating)->Name ("Piece/Envelope");
// The template argument is the filter quality: 0 and 1 take the ClassicFilter path, 2 the
// ZdfFilter one.
BENCHMARK (Filter<0>)->Name ("Piece/Filter/GoodOld");
BENCHMARK (Filter<1>)->Name ("Piece/Filter/Crunchy");
BENCHMARK (Filter<2>)->Name ("Piece/Filter/HighResoZdf");
BENCHMARK (LfoSine)->Name ("Piece/LfoSine");
BENCHMARK (OutputStageBench<false>)->Name ("Piece/OutputStage/Defaults");
BENCHMARK (OutputStageBench<true>)->Name ("Piece/OutputStage/EchoBoostPresence");

} // namespace korvane::bench
