#pragma once

#include <cstdint>

namespace korvane
{

/** Which notes the voices hold.

    Polyphonic (voiceCount 2..16): one slot per voice, with the note it holds
    (freeSlot when none), the clock value of its assignment and its velocity.
    Monophonic (voiceCount 1): the same arrays hold a stack of the held notes,
    noteCounter being the index of the top entry (-1 when empty).
    A note is its key and its expression channel (0 unless MPE gives it one). */
struct VoiceAllocator
{
    static constexpr int capacity = 128;
    static constexpr std::int64_t freeSlot = -1;

    std::int64_t age[capacity];
    std::int64_t note[capacity];
    std::int64_t velocity[capacity];
    int channel[capacity];
    bool pedalHeld[capacity];
    std::int64_t noteCounter;
    std::int64_t usedSlots;
    int voiceCount;
    bool pedalDown;
    bool monoHeld;

    explicit VoiceAllocator (int voices = 16) noexcept : voiceCount (voices), pedalDown (false) { clear(); }

    /** Frees every slot and empties the stack. Keeps the voice count, and the pedal
        state, which follows the player's pedal rather than the allocation. */
    void clear() noexcept
    {
        for (int i = 0; i < capacity; ++i)
        {
            age[i] = 0;
            note[i] = freeSlot;
            velocity[i] = 0;
            channel[i] = 0;
            pedalHeld[i] = false;
        }

        noteCounter = -1;
        usedSlots = 0;
        monoHeld = false;
    }

    /** First slot among 0..voiceCount-1 holding the note of that channel, or -1. */
    int findSlot (int n, int ch = 0) const noexcept
    {
        for (int i = 0; i < voiceCount; ++i)
            if (note[i] == n && channel[i] == ch)
                return i;

        return -1;
    }

    /** Highest stack entry holding the note of that channel, or -1. */
    int findStackEntry (int n, int ch = 0) const noexcept
    {
        for (std::int64_t i = noteCounter; i >= 0; --i)
            if (note[i] == n && channel[i] == ch)
                return (int) i;

        return -1;
    }
};

} // namespace korvane
