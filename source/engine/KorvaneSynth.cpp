#include "KorvaneSynth.h"

#include <algorithm>
#include <cmath>

#include "DspUtil.h"
#include "NoteTable.h"

namespace korvane
{

namespace
{
    /** Coefficient of the two one-pole stages that bring the 4x oversampled
        oscillators back to the output rate. */
    double decimationCoefficient (float sampleRate)
    {
        double ratio = std::min (0.5, 19500.0 / (4.0 * (double) sampleRate));

        if (ratio < 1.0e-6)
            ratio = 1.0e-6;

        return std::exp (-kTwoPi * ratio);
    }
}

KorvaneSynth::KorvaneSynth (float rate)
    : sampleRate (rate),
      voices (new Voice[numVoiceSlots]),
      allocator (16)
{
    sampleRate = std::max (16000.0f, sampleRate);

    const double coefficient = decimationCoefficient (sampleRate);

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        auto& v = voices[i];

        v.env1.prepare (sampleRate);
        v.env2.prepare (sampleRate);

        v.osc1.prepare (false, sampleRate);
        v.osc2.prepare (false, sampleRate);
        v.osc1.selectTable (waveTables.sawtooth(), sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
        v.osc2.selectTable (waveTables.sawtooth(), sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
        v.decimationCoefficient = coefficient;

        v.noise.prepare (true, sampleRate);
        v.noise.selectNoise (waveTables.noise(), noiseUsedLength, noiseLoopLength);
        v.noise.startNote (60);

        v.filter.prepare (sampleRate);
        v.zdf.prepare (sampleRate);
    }

    cutoff.prepare (sampleRate);
    output = std::make_unique<OutputStage> (sampleRate);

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
    return which == 1 ? voices[voice].osc1 : voices[voice].osc2;
}

//==============================================================================
float KorvaneSynth::nextSample() noexcept
{
    if (lfoSynced)
        lfo.setIncrement (Lfo::syncedIncrement (lfoRate, tempo, sampleRate));

    float sum = 0.0f;
    const float lfoOut = lfo.step (random);

    for (int i = 0; i < activeVoiceCount; ++i)
        sum += procVoice (voices[i], lfoOut);

    return output->process (sum, random);
}

float KorvaneSynth::procVoice (Voice& v, float lfoOut) noexcept
{
    if (v.env1.getState() == Envelope::State::idle)
    {
        v.env2.forceIdle();
        return 0.0f;
    }

    const float lfoFactor = 1.0f + lfoPitchDepth * lfoOut / NoteTable::get()[12];
    v.osc1.setLfoFactor (lfoFactor);
    v.osc1.recomputePitch();
    v.osc2.setLfoFactor (lfoFactor);
    v.osc2.recomputePitch();

    // Four oscillator sub-samples through the two decimation stages; the output
    // rate takes the second stage after the first sub-sample.
    const double b = v.decimationCoefficient;
    double y1 = v.decimation1, y2 = v.decimation2;
    float signal = 0.0f;

    for (int sub = 0; sub < 4; ++sub)
    {
        float x = 0.0f;

        if (! osc1Off)
            x += v.osc1.nextSample() * osc1Level;

        if (! osc2Off)
            x += v.osc2.nextSample() * osc2Level;

        y1 = flushTiny ((1.0 - b) * (double) x + b * y1);
        y2 = flushTiny ((1.0 - b) * y1 + b * y2);

        if (sub == 0)
            signal = (float) y2;
    }

    v.decimation1 = y1;
    v.decimation2 = y2;

    if (noiseLevel > 0.0f)
        signal += v.noise.nextSample() * noiseLevel;

    float envelope2 = 0.0f;

    if (delay2On)
    {
        // The counter stops once past the delay, so it can never overflow.
        if ((float) v.delayCounter <= delay2Samples)
            ++v.delayCounter;

        if ((float) v.delayCounter > delay2Samples)
            envelope2 = v.env2.tick();
    }
    else
    {
        envelope2 = v.env2.tick();
    }

    envelope2 *= 1.4f;

    if (v.filterUpdateCounter == 0)
    {
        const float s = cutoff.update (envelope2, lfoOut);

        if (filterQuality < 2)
            v.filter.updateCutoff (s);
        else
            v.zdf.updateCoefficients (s, resonance);
    }

    if (++v.filterUpdateCounter >= 3)
        v.filterUpdateCounter = 0;

    const float amplitude = v.env1.tick();
    const float filtered = filterQuality < 2 ? v.filter.process (signal)
                                             : v.zdf.process (signal, filterMode);
    return filtered * amplitude;
}

//==============================================================================
void KorvaneSynth::allNotesOff() noexcept
{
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
        voices[i].osc1.setBend (bend, 2);
        voices[i].osc2.setBend (bend, 2);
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

void KorvaneSynth::zeroVoice0Glide() noexcept
{
    voices[0].osc1.resetGlide();
    voices[0].osc2.resetGlide();
}

} // namespace korvane
