// Note handling of the engine: voice allocation, the monophonic note stack,
// the sustain pedal and the voice mode.

#include "KorvaneSynth.h"

#include <algorithm>

#include "Velocity.h"

namespace korvane
{

namespace
{
    /** Voices for a "Max Voices" value: even counts from 2 to 16. */
    int polyphonyFor (int maxVoicesValue) noexcept
    {
        const int v = std::min (16, std::max (0, maxVoicesValue));
        // Clamped to 0..16, odd counts rounded up, at least 2: 0 gives 2, 5 gives 6, 20 gives 16.
        return std::max (2, v + (v & 1));
    }
}

void KorvaneSynth::noteOn (int note, int velocity, int channel) noexcept
{
    // Velocity 0 is ignored rather than treated as a note-off; values above 127 are capped at 638.
    if (note < 0 || note > 127 || velocity <= 0 || channel < 0 || channel >= numExpressionChannels)
        return;

    // A key the tuning leaves unmapped takes no voice; its note-off then finds
    // none to release.
    if (! keyTuning.plays (note))
        return;

    rescanVoices = true;
    const int mapped = mapVelocity (std::min (127, velocity));

    // A voice count of 1 is the monophonic mode that evaluateVoiceMode sets when glide is on.
    if (allocator.voiceCount > 1)
        noteOnPoly (note, channel, mapped);
    else
        noteOnMono (note, channel, mapped);
}

void KorvaneSynth::noteOff (int note, int channel) noexcept
{
    if (note < 0 || note > 127 || channel < 0 || channel >= numExpressionChannels)
        return;

    rescanVoices = true;

    if (allocator.voiceCount > 1)
        noteOffPoly (note, channel);
    else
        noteOffMono (note, channel);
}

void KorvaneSynth::triggerEnvelopes (Voice& v, int note, int mappedVelocity) noexcept
{
    v.env1.trigger (note, mappedVelocity);
    v.env2.trigger (note, mappedVelocity);

    // A synced LFO restarts on every envelope trigger, so in polyphonic mode each new note
    // restarts the shared LFO.
    if (lfoSynced)
        lfo.noteReset (random);

    v.filterUpdateCounter = 0;
}

float KorvaneSynth::keyFactor (int note) const noexcept
{
    // A held note that a newer tuning unmapped keeps the standard pitch rather
    // than a frequency of 0.
    return keyTuning.plays (note) ? keyTuning.factors[(size_t) note] : 1.0f;
}

void KorvaneSynth::startVoiceNote (Voice& v, int note) noexcept
{
    v.oscillators.osc1.startNote (note, keyFactor (note));
    v.oscillators.osc2.startNote (note, keyFactor (note));
    v.filter.setNote (note);
    v.zdf.setNote (note);
    v.delayCounter = 0;
    v.filterUpdateCounter = 0;
}

void KorvaneSynth::noteOnPoly (int note, int channel, int mapped) noexcept
{
    auto& a = allocator;
    const int count = a.voiceCount;
    int slot = a.findSlot (note, channel);

    if (slot >= 0)
    {
        // The same key again: retrigger its voice with the new velocity.
        a.pedalHeld[slot] = false;
        a.velocity[slot] = mapped;
    }
    else
    {
        // Capped at count, so a stolen voice does not push usedSlots past the polyphony.
        a.usedSlots = std::min<std::int64_t> (a.usedSlots + 1, count);

        // First choice: the lowest slot whose envelope 1 is fully idle.
        for (int i = 0; i < count && slot < 0; ++i)
            if (voices[i].env1.getState() == Envelope::State::idle)
                slot = i;

        // Otherwise, while slots remain unused, the highest-numbered free allocator slot, even if
        // its voice is still in release.
        if (slot < 0 && a.usedSlots < count)
            for (int i = count - 1; i >= 0 && slot < 0; --i)
                if (a.note[i] == VoiceAllocator::freeSlot)
                    slot = i;

        // Last resort steals the slot with the smallest age, the one whose note started earliest.
        if (slot < 0)
        {
            slot = 0;

            for (int i = 1; i < count; ++i)
                if (a.age[i] < a.age[slot])
                    slot = i;
        }

        a.note[slot] = note;
        a.channel[slot] = channel;
        a.velocity[slot] = mapped;
        a.age[slot] = a.noteCounter;
        a.noteCounter += 1;
        a.pedalHeld[slot] = false;
    }

    auto& v = voices[slot];
    v.channel = channel;
    v.keyPressure = 0.0f;
    applyExpression (v);
    // a.velocity[slot] holds the new velocity in both branches, including a retriggered key.
    triggerEnvelopes (v, note, (int) a.velocity[slot]);
    startVoiceNote (v, note);
}

void KorvaneSynth::noteOnMono (int note, int channel, int mapped) noexcept
{
    auto& a = allocator;

    // A full stack drops its oldest entry: the newest note always has priority.
    if (a.noteCounter >= VoiceAllocator::capacity - 1)
    {
        for (int i = 0; i < VoiceAllocator::capacity - 1; ++i)
        {
            a.note[i] = a.note[i + 1];
            a.velocity[i] = a.velocity[i + 1];
            a.channel[i] = a.channel[i + 1];
            a.pedalHeld[i] = a.pedalHeld[i + 1];
        }

        a.noteCounter = VoiceAllocator::capacity - 2;
    }

    a.noteCounter += 1;
    const auto top = a.noteCounter;
    a.note[top] = note;
    a.channel[top] = channel;
    a.velocity[top] = mapped;
    a.pedalHeld[top] = false;
    a.monoHeld = true;

    // The newest note's channel decides the one voice's expression.
    auto& v = voices[0];
    v.channel = channel;
    v.keyPressure = 0.0f;
    applyExpression (v);

    // Other keys are still held, so this is legato and only the pitch changes.
    if (top > 0)
    {
        // Legato: only the pitch moves; envelopes and LFO run on.
        startVoiceNote (v, note);
        return;
    }

    triggerEnvelopes (v, note, mapped);

    // Only a note started with no other key held resets the glide; legato notes returned above.
    if (glideAuto)
    {
        v.oscillators.osc1.resetGlide();
        v.oscillators.osc2.resetGlide();
    }

    startVoiceNote (v, note);
}

void KorvaneSynth::noteOffPoly (int note, int channel) noexcept
{
    auto& a = allocator;
    const int slot = a.findSlot (note, channel);

    if (slot < 0)
        return;

    // While the pedal is down, every slot of this key and channel is marked and keeps sounding
    // until the pedal lifts.
    if (a.pedalDown)
    {
        for (int i = 0; i < a.voiceCount; ++i)
            if (a.note[i] == note && a.channel[i] == channel)
                a.pedalHeld[i] = true;

        return;
    }

    // freeSlot makes the slot eligible for the allocator's free-slot scan.
    a.note[slot] = VoiceAllocator::freeSlot;
    a.pedalHeld[slot] = false;
    a.usedSlots = std::max<std::int64_t> (0, a.usedSlots - 1);
    voices[slot].env1.release();
    voices[slot].env2.release();
}

void KorvaneSynth::noteOffMono (int note, int channel) noexcept
{
    auto& a = allocator;
    const int entry = a.findStackEntry (note, channel);

    if (entry < 0)
        return;

    auto& v = voices[0];

    if (a.pedalDown)
    {
        // Entries stay on the stack with the pedal down; the pitch is still re-set from the top
        // below.
        for (std::int64_t i = 0; i <= a.noteCounter; ++i)
            if (a.note[i] == note && a.channel[i] == channel)
                a.pedalHeld[i] = true;
    }
    else
    {
        const auto oldTop = a.noteCounter;
        // -1 means an empty stack; only then are the envelopes released.
        a.noteCounter = std::max<std::int64_t> (-1, a.noteCounter - 1);

        if (a.noteCounter < 0)
        {
            a.monoHeld = false;
            v.env1.release();
            v.env2.release();
        }
        else
        {
            // Entries above the removed one move down: for 60, 64, 67 with 64 removed, 67 moves to
            // entry 1 and the top becomes 1.
            for (std::int64_t i = entry; i < oldTop; ++i)
            {
                a.note[i] = a.note[i + 1];
                a.velocity[i] = a.velocity[i + 1];
                a.channel[i] = a.channel[i + 1];
                a.pedalHeld[i] = a.pedalHeld[i + 1];
            }
        }
    }

    // Back to the note now on top of the stack (a glide back while legato).
    const auto topEntry = std::max<std::int64_t> (a.noteCounter, 0);
    const auto topNote = (int) a.note[topEntry];

    if (topNote >= 0)
    {
        // Expression is recomputed only when the top note's channel differs from the voice's.
        if (v.channel != a.channel[topEntry])
        {
            v.channel = a.channel[topEntry];
            applyExpression (v);
        }

        // Unlike startVoiceNote, no envelope or counter restarts, so returning to a held note
        // glides without a new attack.
        v.oscillators.osc1.startNote (topNote, keyFactor (topNote));
        v.oscillators.osc2.startNote (topNote, keyFactor (topNote));
        v.filter.setNote (topNote);
        v.zdf.setNote (topNote);
    }
}

void KorvaneSynth::setSustainPedal (bool down) noexcept
{
    rescanVoices = true;
    // Stored before the release below, so noteOffMono sees the pedal up and takes its release
    // path.
    allocator.pedalDown = down;

    if (! down)
        releasePedalHeldNotes();
}

void KorvaneSynth::releasePedalHeldNotes() noexcept
{
    auto& a = allocator;

    // Every key let go while the pedal was down is released now, whatever stage
    // its envelope has reached, exactly as if its note-off arrived at this moment.
    if (a.voiceCount > 1)
    {
        for (int i = 0; i < a.voiceCount; ++i)
        {
            if (a.pedalHeld[i])
            {
                // Same effect as noteOffPoly with the pedal up: slot freed and both envelopes
                // released.
                a.pedalHeld[i] = false;
                a.note[i] = VoiceAllocator::freeSlot;
                a.usedSlots = std::max<std::int64_t> (0, a.usedSlots - 1);
                voices[i].env1.release();
                voices[i].env2.release();
            }
        }

        return;
    }

    // Held notes are collected first because each noteOffMono call shifts the stack this loop
    // would be walking.
    int held[VoiceAllocator::capacity];
    int heldChannel[VoiceAllocator::capacity];
    int numHeld = 0;

    for (std::int64_t i = 0; i <= a.noteCounter; ++i)
    {
        if (a.pedalHeld[i])
        {
            a.pedalHeld[i] = false;
            heldChannel[numHeld] = a.channel[i];
            held[numHeld++] = (int) a.note[i];
        }
    }

    for (int i = 0; i < numHeld; ++i)
        noteOffMono (held[i], heldChannel[i]);
}

//==============================================================================
void KorvaneSynth::evaluateVoiceMode() noexcept
{
    // Any glide of at least 0.0001 selects monophonic mode.
    if (glideValue >= 0.0001f)
    {
        // Switching from polyphonic clears voice 0's glide and the allocator once; later calls in
        // mono mode keep the stack.
        if (lastModeWasPoly)
        {
            zeroVoice0Glide();
            allocator.clear();
            lastModeWasPoly = false;
        }

        activeVoiceCount = 1;

        if (allocator.voiceCount != 1)
        {
            allocator.clear();
            allocator.voiceCount = 1;
        }

        // Glide time is the square of the value: 0.5 gives 0.25.
        const float glideTime = glideValue * glideValue;

        for (int i = 0; i < numVoiceSlots; ++i)
        {
            auto& v = voices[i];
            v.oscillators.osc1.setGlideTime (glideTime);
            v.oscillators.osc2.setGlideTime (glideTime);
            v.env1.setLegato (true);
            v.env2.setLegato (true);
        }

        return;
    }

    // Every call in polyphonic mode clears the allocator and forces every envelope idle, cutting
    // off sounding notes.
    zeroVoice0Glide();
    allocator.clear();
    activeVoiceCount = polyphonyFor (maxVoicesValue);

    if (allocator.voiceCount != activeVoiceCount)
    {
        allocator.clear();
        // The allocator takes the new count only after a clear, so no slot keeps a note beyond the
        // new polyphony.
        allocator.voiceCount = std::max (1, activeVoiceCount);
    }

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        auto& v = voices[i];
        v.oscillators.osc1.setGlideTime (0.0f);
        v.oscillators.osc1.resetGlide();
        v.oscillators.osc2.setGlideTime (0.0f);
        v.oscillators.osc2.resetGlide();
        v.env1.forceIdle();
        v.env1.setLegato (false);
        v.env2.forceIdle();
        v.env2.setLegato (false);
    }

    lastModeWasPoly = true;
}

} // namespace korvane
