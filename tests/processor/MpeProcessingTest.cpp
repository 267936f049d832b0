/*
 * Tests the processor's MPE handling from MIDI in to voices and samples out. RPN messages on
 * channel 1 (the manager) configure a zone of member channels. Each member note gets its own
 * voice, and that channel's bend, pressure and slide reach only that voice. The helpers build the
 * configuring RPN and look a voice up by note and channel in the engine's allocator. MpeChord sets
 * up a two-note chord that single messages are then sent to. Other tests compare rendered samples
 * or the stored settings, for expression on and off and for out-of-range RPN input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "support/CaseName.h"
#include "support/ProcessorHarness.h"
#include "support/SignalAnalysis.h"

using korvane::test::ProcessorHarness;
using Msg = juce::MidiMessage;

namespace
{

/** The three controllers that set a registered parameter (MSB 0) on a channel. */
void addRpn (juce::MidiBuffer& midi, int channel, int rpn, int value, int at = 0)
{
    // Controllers 101 and 100 select the registered parameter (MSB 0, LSB rpn), and data entry 6
    // then sets it, so the selection must come before the value it applies to.
    midi.addEvent (Msg::controllerEvent (channel, 101, 0), at);
    midi.addEvent (Msg::controllerEvent (channel, 100, rpn), at);
    midi.addEvent (Msg::controllerEvent (channel, 6, value), at);
}

// RPN 6 on channel 1 sets how many member channels follow it: 15 makes channels 2 to 16 members, 3
// makes only 2 to 4 members, and 0 switches MPE off, as the bad-input cases below check.
juce::MidiBuffer mpeConfiguration (int members)
{
    juce::MidiBuffer midi;
    addRpn (midi, 1, 6, members);
    return midi;
}

// Linear scan of the allocator's slots; returns the first voice whose note and channel both match,
// or -1 when none does.
int voiceOf (const korvane::KorvaneSynth& engine, int note, int channel)
{
    const auto& a = engine.getAllocator();

    for (int i = 0; i < a.voiceCount; ++i)
        if (a.note[i] == note && a.channel[i] == channel)
            return i;

    return -1;
}

// A voice counts as held in every envelope state except idle and release, so a released note is no
// longer held even while it still fades out.
bool held (const korvane::KorvaneSynth& engine, int voice)
{
    const auto s = engine.getAmpEnvelope (voice).getState();
    return s != korvane::Envelope::State::idle && s != korvane::Envelope::State::release;
}

/** A processor with MPE configured by the message, playing 60 on channel 2 and 64 on channel 3. */
struct MpeChord
{
    ProcessorHarness h;
    korvane::KorvaneSynth& engine;
    int voiceA = -1, voiceB = -1;
    double a0 = 0.0, b0 = 0.0;

    // Both notes start at sample 1 of one 256-sample block after the configuration, and their
    // starting frequencies are kept as a0 and b0 for the ratio checks.
    explicit MpeChord (int members = 15) : engine (h.processor->getEngine())
    {
        auto midi = mpeConfiguration (members);
        midi.addEvent (Msg::noteOn (2, 60, (juce::uint8) 100), 1);
        midi.addEvent (Msg::noteOn (3, 64, (juce::uint8) 100), 1);
        h.process (midi, 256);
        voiceA = voiceOf (engine, 60, 2);
        voiceB = voiceOf (engine, 64, 3);
        a0 = frequency (voiceA);
        b0 = frequency (voiceB);
    }

    // A voice index of -1 yields 0.0 instead of indexing the engine, so a missing voice fails the
    // ASSERTs rather than reading out of range.
    double frequency (int voice) const { return voice < 0 ? 0.0 : engine.getOscillator (voice, 0).getFrequency(); }

    // Each message is processed alone in a 64-sample block, so its effect is visible before the
    // next call.
    void send (const Msg& m) { h.process (ProcessorHarness::single (m), 64); }
};

} // namespace

//==============================================================================
TEST (MpeProcessing, AMemberBendOfTwelveSemitonesDoublesOnlyItsVoice)
{
    MpeChord chord;
    ASSERT_GE (chord.voiceA, 0);
    ASSERT_GE (chord.voiceB, 0);

    // 10240 is 2048 above the centre 8192, a quarter of the half-span, and at the default member
    // range of 48 that is +12 semitones, exactly a doubling; voice B on channel 3 must not move.
    chord.send (Msg::pitchWheel (2, 10240));    // +12 of 48 semitones
    EXPECT_DOUBLE_EQ (chord.frequency (chord.voiceA), 2.0 * chord.a0);
    EXPECT_DOUBLE_EQ (chord.frequency (chord.voiceB), chord.b0);

    // Back at centre the frequency must equal the start exactly, not just nearly, so the bend
    // leaves no residue.
    chord.send (Msg::pitchWheel (2, 8192));
    EXPECT_EQ (chord.frequency (chord.voiceA), chord.a0);
}

TEST (MpeProcessing, TheManagerBendMovesEveryVoiceByTheWheelsRange)
{
    MpeChord chord;
    // Channel 1 is the manager, so its full bend applies to both member voices alike.
    chord.send (Msg::pitchWheel (1, 16383));

    // The wheel's span of two table steps, about 1.95 semitones up at full bend.
    for (const auto& [voice, before] : { std::pair { chord.voiceA, chord.a0 }, std::pair { chord.voiceB, chord.b0 } })
        EXPECT_NEAR (12.0 * std::log2 (chord.frequency (voice) / before), 1.95, 0.03);
}

TEST (MpeProcessing, RpnZeroOnAMemberChannelSetsTheMemberRange)
{
    MpeChord chord;
    juce::MidiBuffer midi;
    // RPN 0 (bend range) is sent on member channel 5, which has no note, yet the range is shared
    // by every member: channel 2 then bends 2048/8192 × 24 = 6 semitones, a ratio of 2^(6/12).
    addRpn (midi, 5, 0, 24);
    midi.addEvent (Msg::pitchWheel (2, 10240), 0);  // a quarter of 24 semitones
    chord.h.process (midi, 64);

    EXPECT_EQ (chord.h.processor->mpeSettings.load().memberBendRange, 24);
    EXPECT_NEAR (chord.frequency (chord.voiceA) / chord.a0, std::pow (2.0, 6.0 / 12.0), 1e-6);

    // The manager channel keeps the wheel's own range.
    juce::MidiBuffer manager;
    // The same RPN on the manager channel must leave the member range at 24.
    addRpn (manager, 1, 0, 12);
    chord.h.process (manager, 64);
    EXPECT_EQ (chord.h.processor->mpeSettings.load().memberBendRange, 24);
}

TEST (MpeProcessing, PressureAndSlideReachOnlyTheirChannel)
{
    MpeChord chord;
    // Pressure 127 maps to 1.0 on channel 2 only; slide 0 on channel 3 maps to 0.0, while channel
    // 2's untouched slide reads 0.5 and channel 3's untouched pressure reads 0.0.
    chord.send (Msg::channelPressureChange (2, 127));
    chord.send (Msg::controllerEvent (3, 74, 0));

    EXPECT_EQ (chord.engine.getChannelExpression (2).pressure, 1.0f);
    EXPECT_EQ (chord.engine.getChannelExpression (2).slide, 0.5f);
    EXPECT_EQ (chord.engine.getChannelExpression (3).pressure, 0.0f);
    EXPECT_EQ (chord.engine.getChannelExpression (3).slide, 0.0f);

    // Slide 127 gives exactly 1.0 and 64 exactly 0.5, so the mapping is not a plain division by
    // 127 (64/127 is about 0.504).
    chord.send (Msg::controllerEvent (3, 74, 127));
    EXPECT_EQ (chord.engine.getChannelExpression (3).slide, 1.0f);
    chord.send (Msg::controllerEvent (3, 74, 64));
    EXPECT_EQ (chord.engine.getChannelExpression (3).slide, 0.5f);
}

// Full pressure on a lone member note doubles its level at the default amount.
TEST (MpeProcessing, FullPressureRaisesTheLevelOfItsNote)
{
    // The pressure goes ahead of the note-on on member channel 4, so the note starts under it.
    // Twenty 512-sample blocks are skipped before the left channel's RMS is taken over forty more.
    const auto render = [] (int pressure)
    {
        ProcessorHarness h;
        auto midi = mpeConfiguration (15);
        midi.addEvent (Msg::channelPressureChange (4, pressure), 0);
        midi.addEvent (Msg::noteOn (4, 57, (juce::uint8) 100), 0);
        h.process (midi, 512);

        for (int i = 0; i < 20; ++i)
            h.process (512);

        std::vector<float> x;

        for (int i = 0; i < 40; ++i)
        {
            const auto& out = h.process (512);
            x.insert (x.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
        }

        return korvane::test::rmsOf (x);
    };

    EXPECT_NEAR (render (127) / render (0), 2.0, 0.1);
}

// Two voices for the same key must be told apart by channel, otherwise the note-off on channel 3
// would end the wrong one or both.
TEST (MpeProcessing, TheSameKeyOnTwoMemberChannelsIsTwoVoices)
{
    ProcessorHarness h;
    auto midi = mpeConfiguration (15);
    midi.addEvent (Msg::noteOn (2, 60, (juce::uint8) 100), 0);
    midi.addEvent (Msg::noteOn (3, 60, (juce::uint8) 100), 0);
    h.process (midi, 256);

    const auto& engine = h.processor->getEngine();
    const int first = voiceOf (engine, 60, 2), second = voiceOf (engine, 60, 3);
    ASSERT_GE (first, 0);
    ASSERT_GE (second, 0);
    ASSERT_NE (first, second);

    // The 4096-sample block after the note-off lets the second voice enter release; the first
    // voice, on channel 2, must still be held.
    h.process (ProcessorHarness::single (Msg::noteOff (3, 60)), 4096);
    EXPECT_TRUE (held (engine, first));
    EXPECT_FALSE (held (engine, second));
}

TEST (MpeProcessing, PolyphonicAftertouchMovesItsKeyOnlyOnceAnAmountIsSet)
{
    // With MPE left off, only the settings' polyAftertouch amount decides whether aftertouch on
    // key 66 at sample 10 changes anything; it is stored before any MIDI is processed.
    const auto render = [] (int amount)
    {
        ProcessorHarness h;
        auto s = h.processor->mpeSettings.load();
        s.polyAftertouch = amount;
        h.processor->mpeSettings.store (s);

        juce::MidiBuffer midi;
        midi.addEvent (Msg::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (Msg::noteOn (1, 66, (juce::uint8) 100), 0);
        midi.addEvent (Msg::aftertouchChange (1, 66, 127), 10);
        h.process (midi, 512);

        std::vector<float> x;

        for (int i = 0; i < 30; ++i)
        {
            const auto& out = h.process (512);
            x.insert (x.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
        }

        return x;
    };

    // The reference plays the same two notes with no aftertouch message, so with an amount of 0
    // the aftertouch must leave every sample identical.
    const auto untouched = render (0), reference = [] {
        ProcessorHarness h;
        juce::MidiBuffer midi;
        midi.addEvent (Msg::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (Msg::noteOn (1, 66, (juce::uint8) 100), 0);
        h.process (midi, 512);
        std::vector<float> x;

        for (int i = 0; i < 30; ++i)
        {
            const auto& out = h.process (512);
            x.insert (x.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
        }

        return x;
    }();

    EXPECT_EQ (untouched, reference);

    // At amount 100, full aftertouch on one of the two keys must raise the whole mix's RMS by more
    // than 20 %.
    const auto pressed = render (100);
    EXPECT_GT (korvane::test::rmsOf (pressed), 1.2f * korvane::test::rmsOf (reference));
}

//==============================================================================
// Notes, the wheel, the pedal and controllers, but no member-channel expression:
// the same samples with MPE off, switched on by the settings, and on by the message.
TEST (MpeProcessing, AStreamWithoutExpressionRendersBitIdentical)
{
    enum class Mode { off, bySettings, byMessage };

    const auto render = [] (Mode mode)
    {
        ProcessorHarness h;

        if (mode == Mode::bySettings)
        {
            auto s = h.processor->mpeSettings.load();
            s.memberChannels = 15;
            h.processor->mpeSettings.store (s);
        }

        std::vector<float> x;
        // Eight notes are spread over channels 1 to 4, with velocities 50 + 9·b and offsets 17·b
        // within their blocks.
        const int notes[] = { 48, 52, 55, 60, 64, 67, 71, 74 };

        for (int b = 0; b < 40; ++b)
        {
            juce::MidiBuffer midi;

            if (b == 0 && mode == Mode::byMessage)
                midi = mpeConfiguration (15);

            if (b < 8)
                midi.addEvent (Msg::noteOn (1 + b % 4, notes[b], (juce::uint8) (50 + 9 * b)), 17 * b);

            // With MPE on, channel 1 is the manager, so this bend must move every voice just as
            // the plain wheel does with MPE off.
            if (b == 10)
                midi.addEvent (Msg::pitchWheel (1, 12000), 100);

            // The pedal goes down at block 12, the eight note-offs come while it is held (blocks
            // 14 to 21), and it comes up at block 25, so the sustained release path is covered
            // too.
            if (b == 12)
                midi.addEvent (Msg::controllerEvent (1, 64, 127), 3);

            if (b >= 14 && b < 22)
                midi.addEvent (Msg::noteOff (1 + (b - 14) % 4, notes[b - 14]), 40);

            if (b == 25)
                midi.addEvent (Msg::controllerEvent (1, 64, 0), 5);

            const auto& out = h.process (midi, 512);
            x.insert (x.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
        }

        return x;
    };

    const auto off = render (Mode::off);
    // This guard keeps the equality checks from passing on two silent renders.
    EXPECT_GT (korvane::test::peakOf (off), 0.01f);
    EXPECT_EQ (render (Mode::bySettings), off);
    EXPECT_EQ (render (Mode::byMessage), off);
}

//==============================================================================
struct BadInputCase
{
    const char* name;
    int members;            // configured first by RPN 6 (0: MPE left off)
    // The second RPN under test, and the channel it is sent on.
    int rpnChannel, rpn, value;
    // The member count and member bend range expected in the stored settings afterwards; 48 is the
    // range when nothing set it.
    int expectedMembers, expectedRange;
};

// Prints only the case name, so gtest's failure messages show it.
void PrintTo (const BadInputCase& c, std::ostream* os) { *os << c.name; }

class MpeBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P (MpeBadInput, IsLimitedOrIgnored)
{
    const auto& c = GetParam();
    ProcessorHarness h;
    juce::MidiBuffer midi;

    if (c.members > 0)
        addRpn (midi, 1, 6, c.members);

    addRpn (midi, c.rpnChannel, c.rpn, c.value);
    h.process (midi, 64);

    const auto s = h.processor->mpeSettings.load();
    EXPECT_EQ (s.memberChannels, c.expectedMembers);
    EXPECT_EQ (s.memberBendRange, c.expectedRange);
}

// Cases: a count of 40 clamps to 15; a count sent on channel 2 is ignored; a range of 127 clamps
// to 96; a range from channel 9 outside a 3-member zone, or with MPE off, is ignored; a count of 0
// turns MPE off.
INSTANTIATE_TEST_SUITE_P (MpeProcessing, MpeBadInput, ::testing::Values (
    BadInputCase { "count above fifteen", 0, 1, 6, 40, 15, 48 },
    BadInputCase { "configuration outside the manager channel", 0, 2, 6, 8, 0, 48 },
    BadInputCase { "bend range above 96", 15, 2, 0, 127, 15, 96 },
    BadInputCase { "range on a channel outside the zone", 3, 9, 0, 12, 3, 48 },
    BadInputCase { "range with MPE off", 0, 2, 0, 12, 0, 48 },
    BadInputCase { "zero members switch it off", 15, 1, 6, 0, 0, 48 }),
    korvane::test::CaseName());

// Outside the zone, or with MPE switched off again, a channel's bend is the wheel of
// every voice as without MPE.
TEST (MpeProcessing, ChannelsOutsideTheZoneBendEveryVoiceAsTheWheel)
{
    for (const int members : { 3, 0 })
    {
        ProcessorHarness h;
        auto midi = mpeConfiguration (15);
        // The second configuration replaces the first, leaving channel 9 outside the zone (3
        // members) or MPE off (0).
        addRpn (midi, 1, 6, members);
        midi.addEvent (Msg::noteOn (9, 60, (juce::uint8) 100), 1);
        h.process (midi, 64);

        const auto& engine = h.processor->getEngine();
        // The note is looked up under channel 0, since a note played outside the zone is filed
        // without a channel in the allocator.
        const int voice = voiceOf (engine, 60, 0);
        ASSERT_GE (voice, 0) << members;
        const double before = engine.getOscillator (voice, 0).getFrequency();
        // Full bend on channel 9 must move its voice by the wheel's range, as the manager bend
        // does.
        h.process (ProcessorHarness::single (Msg::pitchWheel (9, 16383)), 64);
        EXPECT_NEAR (12.0 * std::log2 (engine.getOscillator (voice, 0).getFrequency() / before), 1.95, 0.03) << members;
    }
}

// A note started on a member channel is released by its note-off even after MPE was
// switched off in between (by the message or the settings).
TEST (MpeProcessing, NoNoteHangsWhenTheZoneChangesUnderIt)
{
    for (const bool bySettings : { false, true })
    {
        ProcessorHarness h;
        auto midi = mpeConfiguration (15);
        midi.addEvent (Msg::noteOn (5, 62, (juce::uint8) 100), 1);
        h.process (midi, 64);

        if (bySettings)
            h.processor->mpeSettings.store ({});
        else
            h.process (mpeConfiguration (0), 64);

        // The note-off still arrives on channel 5 and must find the voice started there. The
        // 8192-sample block then lets its release run out.
        h.process (ProcessorHarness::single (Msg::noteOff (5, 62)), 64);
        h.process (8192);
        EXPECT_FALSE (korvane::test::anyVoiceSounding (h.processor->getEngine())) << bySettings;
    }
}
