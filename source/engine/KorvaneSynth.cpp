#include "KorvaneSynth.h"

#include <algorithm>
#include <cmath>

#include "DspUtil.h"
#include "NoteTable.h"
#include "TargetClones.h"

namespace korvane
{

void VoiceOscillators::prepare (float sampleRate) noexcept
{
    // The two one-pole stages that bring the 4x oversampled oscillators back to
    // the output rate.
    double ratio = std::min (0.5, 19500.0 / (4.0 * (double) sampleRate));

    if (ratio < 1.0e-6)
        ratio = 1.0e-6;

    coefficient = std::exp (-kTwoPi * ratio);
}

void VoiceOscillators::nextSampleTwo (VoiceOscillators& a, VoiceOscillators& b, float lfoFactor,
                                      const OscillatorMix& mix, float& outA, float& outB) noexcept
{
    a.osc1.applyLfoFactor (lfoFactor);
    a.osc2.applyLfoFactor (lfoFactor);
    b.osc1.applyLfoFactor (lfoFactor);
    b.osc2.applyLfoFactor (lfoFactor);

    double xa[4], xb[4];
    a.mixFour (mix, xa);
    b.mixFour (mix, xb);

   #if KORVANE_PAIRED_OSCILLATORS
    // Lane 0 is section a, lane 1 section b, each with decimate()'s operations.
    const __m128d coefficient = _mm_setr_pd (a.coefficient, b.coefficient);
    const __m128d complement = _mm_sub_pd (_mm_set1_pd (1.0), coefficient);
    const __m128d absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    const __m128d tiny = _mm_set1_pd ((double) kTinyThreshold);

    __m128d y1 = _mm_setr_pd (a.decimation1, b.decimation1);
    __m128d y2 = _mm_setr_pd (a.decimation2, b.decimation2);
    __m128d smallest = tiny;
    __m128d first = y2;

    #pragma GCC unroll 4
    for (int sub = 0; sub < 4; ++sub)
    {
        y1 = _mm_add_pd (_mm_mul_pd (complement, _mm_setr_pd (xa[sub], xb[sub])), _mm_mul_pd (coefficient, y1));
        y2 = _mm_add_pd (_mm_mul_pd (complement, y1), _mm_mul_pd (coefficient, y2));

        // A NaN magnitude leaves the smallest as it is, as in decimate().
        smallest = _mm_min_pd (_mm_and_pd (y1, absMask), smallest);
        smallest = _mm_min_pd (_mm_and_pd (y2, absMask), smallest);

        if (sub == 0)
            first = y2;
    }

    const int tinyLanes = _mm_movemask_pd (_mm_cmplt_pd (smallest, tiny));

    if (tinyLanes & 1)
    {
        outA = a.decimateFlushing (xa);
    }
    else
    {
        a.decimation1 = _mm_cvtsd_f64 (y1);
        a.decimation2 = _mm_cvtsd_f64 (y2);
        outA = (float) _mm_cvtsd_f64 (first);
    }

    if (tinyLanes & 2)
    {
        outB = b.decimateFlushing (xb);
    }
    else
    {
        b.decimation1 = _mm_cvtsd_f64 (_mm_unpackhi_pd (y1, y1));
        b.decimation2 = _mm_cvtsd_f64 (_mm_unpackhi_pd (y2, y2));
        outB = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (first, first));
    }
   #else
    outA = a.decimate (xa);
    outB = b.decimate (xb);
   #endif
}

#if KORVANE_PAIRED_OSCILLATORS
namespace
{
    /** The mix of mixFour() for one sub-sample of both players (lanes 0 and 1):
        (0 + osc 1) + osc 2. */
    KORVANE_FORCE_INLINE double mixPair (__m128 samples, __m128 levels) noexcept
    {
        const __m128 s = _mm_mul_ps (samples, levels);
        return (double) ((0.0f + _mm_cvtss_f32 (s)) + _mm_cvtss_f32 (_mm_shuffle_ps (s, s, 1)));
    }
}

KORVANE_FORCE_INLINE bool VoiceOscillators::renderPairSkewed (const OscillatorMix& mix, int length, float* out,
                                                             int stride) noexcept
{
    // The two stages side by side in one vector, the second a sub-sample behind:
    // lanes (a1[n], a2[n - 1]) step to (a1[n + 1], a2[n]) with the inputs
    // (x[n + 1], a1[n]), each lane with decimateChain()'s operations. The flushes
    // are left out; the smallest magnitude met tells whether they would have acted,
    // and then the stretch is left to the caller.
    if (length <= 0)
        return true;

    WavePlayer::PairReader reader (osc1, osc2);
    const __m128 levels = _mm_setr_ps (mix.level1, mix.level2, 0.0f, 0.0f);
    const __m128d b = _mm_set1_pd (coefficient);
    const __m128d complement = _mm_set1_pd (1.0 - coefficient);
    const __m128d absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    const __m128d tiny = _mm_set1_pd ((double) kTinyThreshold);
    __m128d smallest = tiny;
    __m128d stages = _mm_setr_pd (decimation1, decimation2);

    const auto readFour = [&] (double* x) __attribute__ ((always_inline))
    {
        __m128 samples[4];
        reader.readFour (samples);

        #pragma GCC unroll 4
        for (int sub = 0; sub < 4; ++sub)
            x[sub] = mixPair (samples[sub], levels);
    };

    const auto stepped = [&] (double x) __attribute__ ((always_inline))
    {
        const __m128d in = _mm_unpacklo_pd (_mm_set_sd (x), stages);
        return _mm_add_pd (_mm_mul_pd (complement, in), _mm_mul_pd (b, stages));
    };

    // A NaN magnitude leaves the smallest as it is, as in decimateChain().
    const auto step = [&] (double x) __attribute__ ((always_inline))
    {
        stages = stepped (x);
        smallest = _mm_min_pd (_mm_and_pd (stages, absMask), smallest);
    };

    // The output of sample k is stage 2 after its first sub-sample, which the step
    // with its second sub-sample works out.
    const auto finishSample = [&] (const double* x, int k) __attribute__ ((always_inline))
    {
        step (x[1]);
        out[k * stride] = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (stages, stages));
        step (x[2]);
        step (x[3]);
    };

    // The first step leaves stage 2 where it starts: (a1[0], a2[-1]).
    double x[4];
    readFour (x);
    stages = _mm_move_sd (stages, stepped (x[0]));
    smallest = _mm_min_pd (_mm_and_pd (stages, absMask), smallest);
    finishSample (x, 0);

    for (int k = 1; k < length; ++k)
    {
        readFour (x);
        step (x[0]);
        finishSample (x, k);
    }

    // Stage 2 catches up with the last sub-sample.
    const double lastStage1 = _mm_cvtsd_f64 (stages);
    step (0.0);

    if (_mm_movemask_pd (_mm_cmplt_pd (smallest, tiny)) != 0)
        return false;

    reader.storePositions (osc1, osc2);
    decimation1 = lastStage1;
    decimation2 = _mm_cvtsd_f64 (_mm_unpackhi_pd (stages, stages));
    return true;
}
#endif

KORVANE_TARGET_CLONES
void VoiceOscillators::renderSteady (const OscillatorMix& mix, int length, float* out, int stride) noexcept
{
   #if KORVANE_PAIRED_OSCILLATORS
    if (mix.osc1On && mix.osc2On)
    {
        if (renderPairSkewed (mix, length, out, stride))
            return;

        // nextFourPair() and decimate() with the read positions and the decimation
        // states kept in registers through the stretch.
        WavePlayer::PairReader reader (osc1, osc2);
        const __m128 levels = _mm_setr_ps (mix.level1, mix.level2, 0.0f, 0.0f);
        double y1 = decimation1, y2 = decimation2;

        for (int k = 0; k < length; ++k)
        {
            double x[4];

            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
                x[sub] = mixPair (reader.read(), levels);

            out[k * stride] = decimateChain (x, coefficient, y1, y2);
        }

        reader.storePositions (osc1, osc2);
        decimation1 = y1;
        decimation2 = y2;
        return;
    }
   #endif

    for (int k = 0; k < length; ++k)
        out[k * stride] = nextSample (osc1.lfoFactor, mix);
}

KorvaneSynth::KorvaneSynth (float rate)
    : sampleRate (rate),
      voices (new Voice[numVoiceSlots]),
      allocator (16)
{
    sampleRate = std::max (16000.0f, sampleRate);

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        auto& v = voices[i];

        v.env1.prepare (sampleRate);
        v.env2.prepare (sampleRate);

        v.oscillators.osc1.prepare (false, sampleRate);
        v.oscillators.osc2.prepare (false, sampleRate);
        v.oscillators.osc1.selectTable (waveTables.sawtooth(), waveLayout::sawtoothUsedLength,
                                        waveLayout::oscillatorLoopLength, waveLayout::sawtoothTuning);
        v.oscillators.osc2.selectTable (waveTables.sawtooth(), waveLayout::sawtoothUsedLength,
                                        waveLayout::oscillatorLoopLength, waveLayout::sawtoothTuning);
        v.oscillators.prepare (sampleRate);

        v.noise.prepare (true, sampleRate);
        v.noise.selectNoise (waveTables.noise(), waveLayout::noiseUsedLength, waveLayout::noiseLoopLength);
        v.noise.startNote (60);

        v.filter.prepare (sampleRate);
        v.zdf.prepare (sampleRate);
    }

    cutoff.prepare (sampleRate);
    output = std::make_unique<OutputStage> (sampleRate);
    chunk = std::make_unique<ChunkBuffers>();

    std::fill (std::begin (lastApplied), std::end (lastApplied), -1);
    activeVoiceCount = 16;
    allocator = VoiceAllocator (16);

    // Run every voice once so that first-use costs are paid here rather than on
    // the first notes the player hears.
    for (int note = 35; note <= 51; ++note)
    {
        noteOn (note, 127);
        nextSample();
    }

    for (int note = 35; note <= 51; ++note)
    {
        noteOff (note);
        nextSample();
    }

    allocator = VoiceAllocator (16);
}

KorvaneSynth::~KorvaneSynth() = default;

int KorvaneSynth::getLastAppliedValue (int index) const noexcept
{
    return (index >= 0 && index < numParameters) ? lastApplied[index] : -1;
}

const WavePlayer& KorvaneSynth::getOscillator (int voice, int which) const noexcept
{
    return which == 1 ? voices[voice].oscillators.osc1 : voices[voice].oscillators.osc2;
}

//==============================================================================
void KorvaneSynth::allNotesOff() noexcept
{
    rescanVoices = true;

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        voices[i].env1.release();
        voices[i].env2.release();
    }
}

void KorvaneSynth::setPitchBend (float bend) noexcept
{
    for (int i = 0; i < numVoiceSlots; ++i)
    {
        voices[i].oscillators.osc1.setBend (bend, 2);
        voices[i].oscillators.osc2.setBend (bend, 2);
    }
}

void KorvaneSynth::releaseResources() noexcept
{
    allNotesOff();
    zeroVoice0Glide();
    allocator.clear();

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        voices[i].filter.reset();
        voices[i].zdf.reset();
    }

    cutoff.reset();
    output->clearEcho();
}

void KorvaneSynth::silenceAndReset() noexcept
{
    for (int i = 0; i < numVoiceSlots; ++i)
    {
        auto& voice = voices[i];
        voice.env1.forceIdle();
        voice.env2.forceIdle();
        voice.oscillators.osc1.resetGlide();
        voice.oscillators.osc2.resetGlide();
        voice.oscillators.clearDecimation();
        voice.filter.reset();
        voice.zdf.reset();
    }

    allocator.clear();
    rescanVoices = true;
    cutoff.reset();
    lfo.syncReset();
    output->clearStates();
}

void KorvaneSynth::zeroVoice0Glide() noexcept
{
    voices[0].oscillators.osc1.resetGlide();
    voices[0].oscillators.osc2.resetGlide();
}

} // namespace korvane
