/*
 * The constructor prepares each of the 17 voice slots (envelopes, both table oscillators, the
 * noise player and both filters) for the clamped sample rate, then builds the shared cutoff
 * control, output stage and chunk buffers. It then plays and releases a run of keys to pay
 * first-use costs, and wipes the resulting state with silenceAndReset() and a fresh allocator, so
 * a new engine starts silent. The other methods pass control changes to every slot: envelope
 * release, pitch bend and tuning, and two strengths of reset.
 */
#include "KorvaneSynth.h"

#include <algorithm>
#include <cmath>

#include "DspUtil.h"
#include "NoteTable.h"

namespace korvane
{

KorvaneSynth::KorvaneSynth (float rate)
    : sampleRate (rate),
      voices (new Voice[numVoiceSlots]),
      allocator (16)
{
    // Rates below 16000 are raised, so 8000 becomes 16000; every prepare() below and the output
    // stage receive the clamped value.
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
        // startVoiceNote leaves the noise player alone, so it keeps this note whatever key the
        // voice plays.
        v.noise.startNote (60);

        v.filter.prepare (sampleRate);
        v.zdf.prepare (sampleRate);
    }

    cutoff.prepare (sampleRate);
    output = std::make_unique<OutputStage> (sampleRate);
    chunk = std::make_unique<ChunkBuffers>();

    // -1 marks each parameter as never applied, so a first setParameter with any non-negative
    // value is not taken for a repeat.
    std::fill (std::begin (lastApplied), std::end (lastApplied), -1);
    activeVoiceCount = 16;
    allocator = VoiceAllocator (16);

    // Run every voice once so that first-use costs are paid here rather than on
    // the first notes the player hears.
    for (int note = 35; note <= 51; ++note)
    {
        // Keys 35 to 51 are 17 notes at full velocity, each followed by one rendered sample.
        noteOn (note, 127);
        nextSample();
    }

    for (int note = 35; note <= 51; ++note)
    {
        noteOff (note);
        nextSample();
    }

    // The warm-up must leave nothing behind: its released notes would sound on
    // through their release into the echo, so a new engine would play differently
    // depending on whether and when a host released it before the first note.
    silenceAndReset();
    // Rebuilt rather than relying on the clear() inside silenceAndReset, so the allocator ends
    // exactly as in the initializer list.
    allocator = VoiceAllocator (16);
}

KorvaneSynth::~KorvaneSynth() = default;

int KorvaneSynth::getLastAppliedValue (int index) const noexcept
{
    // An out-of-range index reads as -1, the same as a parameter never applied.
    return (index >= 0 && index < numParameters) ? lastApplied[index] : -1;
}

const WavePlayer& KorvaneSynth::getOscillator (int voice, int which) const noexcept
{
    // Any value other than 1 selects osc2; voice must already be a slot index 0..16.
    return which == 1 ? voices[voice].oscillators.osc1 : voices[voice].oscillators.osc2;
}

//==============================================================================
void KorvaneSynth::allNotesOff() noexcept
{
    // Allocator entries are kept, so a later note-off of a released key still finds its slot.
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
        // Idle slots are set too, so a voice started later already carries the current bend.
        voices[i].oscillators.osc1.setBend (bend, 2);
        voices[i].oscillators.osc2.setBend (bend, 2);
    }
}

void KorvaneSynth::setKeyTuning (const KeyTuning& tuning) noexcept
{
    keyTuning = tuning;

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        auto& o = voices[i].oscillators;
        // Each oscillator is retuned for the note it currently holds; keyFactor gives 1 for keys
        // the new tuning leaves unmapped.
        o.osc1.setKeyFactor (keyFactor (o.osc1.getNote()));
        o.osc2.setKeyFactor (keyFactor (o.osc2.getNote()));
    }
}

// Envelopes are released rather than forced idle, while filter, cutoff and echo states are cleared
// at once.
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

// Unlike allNotesOff, envelopes go straight to idle with no release tail.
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

void KorvaneSynth::settleOutputGains() noexcept
{
    output->settleGains();
}

// Only slot 0 is cleared because it is the one voice the monophonic note path plays.
void KorvaneSynth::zeroVoice0Glide() noexcept
{
    voices[0].oscillators.osc1.resetGlide();
    voices[0].oscillators.osc2.resetGlide();
}

} // namespace korvane
