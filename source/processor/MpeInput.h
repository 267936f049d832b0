#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

#include "engine/KorvaneSynth.h"
#include "library/MpeSettings.h"

namespace korvane
{

/** The instance's MPE settings as the audio thread reads them; the window and the
    state write them, and so does a controller's MPE Configuration Message. */
class SharedMpeSettings
{
public:
    MpeSettings load() const noexcept;
    void store (const MpeSettings& settings) noexcept;

    /** What the configuration message sets: the member count (0 off) and, with it,
        the member bend range back to its default. */
    void configureZone (int memberChannels) noexcept;
    void setMemberBendRange (int semitones) noexcept;

private:
    std::atomic<int> memberChannels { 0 }, memberBendRange { MpeSettings::defaultBendRange },
        pressureToLevel { MpeSettings().pressureToLevel }, pressureToCutoff { MpeSettings().pressureToCutoff },
        slideToCutoff { MpeSettings().slideToCutoff }, polyAftertouch { 0 }, channelPressure { 0 };
};

/** Turns the MIDI of per-note expression into the engine's calls, on the audio thread.

    A lower MPE zone: channel 1 is the manager, channels 2 .. 1 + members the member
    channels. The zone is set by the MPE Configuration Message (RPN 6 on channel 1,
    count limited to 15, 0 switches MPE off; it also puts the member bend range back
    to 48) or by the settings. RPN 0 on a member channel sets the bend range of every
    member channel (limited to 96 semitones). Each member channel's pitch bend, channel
    pressure and controller 74 (slide) move the notes of that channel; other messages of
    member channels are ignored. The manager channel and the channels outside the zone
    play as without MPE. With MPE off, polyphonic aftertouch and channel pressure drive
    the voices' pressure, each scaled by its amount (0 by default: no change). */
class MpeInput
{
public:
    enum class Route
    {
        member,     // a member channel's message, handled here
        manager,    // the zone's manager channel: ordinary handling, whatever the channel setting
        ordinary    // not part of a zone: ordinary handling
    };

    /** At the start of a block: takes over settings changed by the window or the state. */
    void beginBlock (KorvaneSynth& engine, SharedMpeSettings& shared) noexcept;

    /** Follows RPN selection and data entry on every channel and applies RPN 6 and
        RPN 0, then tells where the message belongs. */
    Route route (const juce::MidiMessage& message, KorvaneSynth& engine, SharedMpeSettings& shared) noexcept;

    /** A member channel's bend, pressure or slide. */
    void handleMemberMessage (const juce::MidiMessage& message, KorvaneSynth& engine) noexcept;

    /** Channel pressure and polyphonic aftertouch outside the zone's member channels. */
    void handlePressure (const juce::MidiMessage& message, KorvaneSynth& engine) noexcept;

    /** The engine's expression channel for a note message: its MIDI channel while it
        is in the zone, else 0. A note-off finds the channel its note-on was given. */
    int noteOnChannel (int midiChannel, int note) noexcept;
    int noteOffChannel (int midiChannel, int note) const noexcept;

    bool isOn() const noexcept { return applied.memberChannels > 0; }

private:
    bool isMember (int channel) const noexcept
    {
        return isOn() && channel >= 2 && channel <= 1 + applied.memberChannels;
    }

    void applyData (int channel, KorvaneSynth& engine, SharedMpeSettings& shared) noexcept;
    void resetChannels (KorvaneSynth& engine) noexcept;
    void sendChannel (int channel, KorvaneSynth& engine) const noexcept;
    void applyAmounts (KorvaneSynth& engine) const noexcept;

    MpeSettings applied;
    const KorvaneSynth* appliedTo = nullptr;

    // Per MIDI channel 1..16 (index 0 unused): the RPN selected, and the last bend,
    // pressure and slide of a member channel.
    int rpnMsb[17], rpnLsb[17];
    int bend[17], pressure[17], slide[17];
    std::uint8_t noteChannel[17][128] {};

public:
    MpeInput() noexcept
    {
        for (int c = 0; c < 17; ++c)
        {
            rpnMsb[c] = rpnLsb[c] = 127;
            bend[c] = 8192;
            pressure[c] = 0;
            slide[c] = 64;
        }
    }
};

} // namespace korvane
