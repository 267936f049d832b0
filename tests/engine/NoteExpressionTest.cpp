/*
 * Checks per-channel note expression (bend, pressure, slide) and key pressure. It looks at the
 * voice oscillators' frequencies and at the amplitudes of partials in rendered output. voiceOf
 * finds the voice that a key on a given channel took, and TwoChannelChord sets expression amounts
 * before starting a chord on channels 2 and 3. Each test then compares the chord, or a harness
 * render, against the same setup without expression. Neutral expression must render the same bits
 * as plain notes, and channels or values out of range must be limited or ignored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "support/CaseName.h"
#include "support/EngineHarness.h"
#include "support/SignalAnalysis.h"

using namespace korvane;
using korvane::test::EngineHarness;
using korvane::test::componentAmplitude;
using korvane::test::measureFrequency;

namespace
{

bool held (const Envelope& e)
{
    // The note counts as still held in any state except idle and release, so a note-off is seen
    // once the envelope enters release.
    return e.getState() != Envelope::State::idle && e.getState() != Envelope::State::release;
}

int voiceOf (const KorvaneSynth& engine, int note, int channel)
{
    // Scans every allocator slot up to voiceCount and returns the first slot whose key and channel
    // both match. It returns -1 when no slot matches, which tests use to tell that a note took no
    // voice.
    const auto& a = engine.getAllocator();

    for (int i = 0; i < a.voiceCount; ++i)
        if (a.note[i] == note && a.channel[i] == channel)
            return i;

    return -1;
}

/** Two notes on their own channels, 60 on channel 2 and 66 on channel 3 (a tritone,
    so that no harmonic of one lies on the other's lower harmonics). */
struct TwoChannelChord
{
    EngineHarness h;

    explicit TwoChannelChord (int filterFrequency = 127)
    {
        // The cutoff is a parameter so ExpressionDestinations can lower it to 60, where filter
        // moves show in the seventh harmonic; filter smoothing is set to 0.
        h.plainOscillator1().set (param::filterfreq, filterFrequency).set (param::filtersmooth, 0);
        // The amounts are set before the notes start, so both voices begin under them.
        h.engine.setExpressionAmounts ({ 1.0f, 0.3f, 0.3f });
        h.engine.noteOn (60, 100, 2);
        h.engine.noteOn (66, 100, 3);
    }

    double frequencyOf (int note, int channel) const
    {
        const int voice = voiceOf (h.engine, note, channel);
        EXPECT_GE (voice, 0);
        // Scales the oscillator's value by a fixed factor into the Hz that componentAmplitude is
        // given. When the note has no voice, the failed EXPECT above is recorded and 0 is returned
        // so the test can go on.
        return voice < 0 ? 0.0 : h.engine.getOscillator (voice, 1).getFrequency() * 4045.476 / (12.0 * 733.0);
    }
};

} // namespace

//==============================================================================
TEST (NoteExpression, AMemberBendMovesItsOwnVoiceByEqualTemperedSemitones)
{
    TwoChannelChord chord;
    const double a = chord.frequencyOf (60, 2), b = chord.frequencyOf (66, 3);

    chord.h.engine.setChannelExpression (2, { 12.0f, 0.0f, 0.5f });
    // A 12-semitone bend must give exactly 2 times the frequency, and the voice on channel 3 must
    // not move at all.
    EXPECT_DOUBLE_EQ (chord.frequencyOf (60, 2), 2.0 * a);
    EXPECT_DOUBLE_EQ (chord.frequencyOf (66, 3), b);

    chord.h.engine.setChannelExpression (2, { -7.0f, 0.0f, 0.5f });
    EXPECT_NEAR (chord.frequencyOf (60, 2) / a, std::pow (2.0, -7.0 / 12.0), 1e-6);

    // Back to neutral, the pitch is the unbent one to the bit.
    chord.h.engine.setChannelExpression (2, {});
    // A default ChannelExpression is neutral, and returning to it must restore the unbent value
    // exactly, not just closely.
    EXPECT_EQ (chord.frequencyOf (60, 2), a);
}

TEST (NoteExpression, ABentNoteSoundsAtItsBentPitch)
{
    EngineHarness h;
    h.plainOscillator1();
    h.engine.setChannelExpression (5, { 12.0f, 0.0f, 0.5f });
    h.engine.noteOn (57, 100, 5);
    // Skips 0.1 s at 44100 Hz so the onset stays out of the one-second measurement.
    h.skip (4410);
    const double bent = measureFrequency (h.render (44100), 44100.0);

    EngineHarness plain;
    plain.plainOscillator1();
    plain.engine.noteOn (57, 100);
    plain.skip (4410);
    const double unbent = measureFrequency (plain.render (44100), 44100.0);

    EXPECT_NEAR (bent / unbent, 2.0, 0.002);
}

TEST (NoteExpression, TheSameKeyOnTwoChannelsIsTwoVoicesAndAnOffReleasesOnlyItsOwn)
{
    EngineHarness h;
    h.plainOscillator1();
    h.engine.noteOn (60, 100, 2);
    h.engine.noteOn (60, 100, 3);

    // The same key on two channels must take two different slots, which the ASSERT_NE below
    // checks.
    const int first = voiceOf (h.engine, 60, 2), second = voiceOf (h.engine, 60, 3);
    ASSERT_GE (first, 0);
    ASSERT_GE (second, 0);
    ASSERT_NE (first, second);

    h.engine.noteOff (60, 2);
    h.skip (100);
    EXPECT_FALSE (held (h.engine.getAmpEnvelope (first)));
    EXPECT_TRUE (held (h.engine.getAmpEnvelope (second)));

    // A note-off on a third channel, or without a channel, finds nothing to release.
    h.engine.noteOff (60, 4);
    h.engine.noteOff (60);
    h.skip (100);
    EXPECT_TRUE (held (h.engine.getAmpEnvelope (second)));
}

TEST (NoteExpression, MonophonicVoiceFollowsTheChannelOfTheNoteOnTop)
{
    EngineHarness h;
    // Both notes use key 60, so any change in note factor can only come from channel 3's
    // 12-semitone bend.
    h.plainOscillator1().set (param::glide, 1);
    h.engine.setChannelExpression (3, { 12.0f, 0.0f, 0.5f });
    h.engine.noteOn (60, 100, 2);
    h.skip (2000);
    const float unbent = h.engine.getOscillator (0, 1).getNoteFactor();
    h.engine.noteOn (60, 100, 3);
    const float bent = h.engine.getOscillator (0, 1).getNoteFactor();
    // Releasing the top note hands the voice back to the channel-2 note, whose factor is 1 again.
    h.engine.noteOff (60, 3);
    const float back = h.engine.getOscillator (0, 1).getNoteFactor();

    EXPECT_EQ (unbent, 1.0f);
    EXPECT_EQ (bent, 2.0f);
    EXPECT_EQ (back, 1.0f);
    EXPECT_EQ (h.engine.getVoiceChannel (0), 2);
}

//==============================================================================
struct PressureCase
{
    const char* name;
    ChannelExpression expression;
    double fundamentalRatio;    // of the expressive voice (0: not checked); the other stays at 1
    int brighterSign;           // its 7th harmonic against the fundamental: -1 down, 0 same, +1 up
};

void PrintTo (const PressureCase& c, std::ostream* os) { *os << c.name; }

class ExpressionDestinations : public ::testing::TestWithParam<PressureCase> {};

// The voice on channel 2 takes the expression; the voice on channel 3 must not move.
// Measured in the output: each voice's fundamental and seventh harmonic.
TEST_P (ExpressionDestinations, MoveOnlyTheirOwnVoice)
{
    const auto& c = GetParam();
    // Each call builds a fresh chord with cutoff 60 and applies the expression to channel 2 only
    // when expressive. It skips 0.2 s, renders one second, and returns the fundamental and
    // seventh-harmonic amplitudes of both voices.
    const auto measure = [&c] (bool expressive)
    {
        TwoChannelChord chord (60);

        if (expressive)
            chord.h.engine.setChannelExpression (2, c.expression);

        const double fa = chord.frequencyOf (60, 2), fb = chord.frequencyOf (66, 3);
        chord.h.skip (8820);
        const auto x = chord.h.render (44100);
        return std::vector<double> { componentAmplitude (x, fa, 44100.0), componentAmplitude (x, 7 * fa, 44100.0),
                                     componentAmplitude (x, fb, 44100.0), componentAmplitude (x, 7 * fb, 44100.0) };
    };

    const auto plain = measure (false), moved = measure (true);
    const double fundamentalA = moved[0] / plain[0];
    // This is the ratio of seventh harmonic to fundamental, moved against plain, so a pure level
    // change cancels out. For example, if full pressure doubles both partials, only the filter's
    // extra lift of the harmonic remains above 1.
    const double brightnessA = (moved[1] / moved[0]) / (plain[1] / plain[0]);

    if (c.fundamentalRatio > 0.0)
    {
        // A fundamentalRatio of 0 skips the level check, as for slide, where the cutoff near the
        // fundamental moves its level by an amount not fixed here.
        EXPECT_NEAR (fundamentalA, c.fundamentalRatio, 0.06 * c.fundamentalRatio);
    }

    if (c.brighterSign > 0)
        EXPECT_GT (brightnessA, 1.1);
    else if (c.brighterSign < 0)
        EXPECT_LT (brightnessA, 1.0 / 1.1);
    else
        EXPECT_NEAR (brightnessA, 1.0, 0.02);

    // The channel-3 voice's fundamental and seventh harmonic must stay within 2% of the plain
    // render.
    EXPECT_NEAR (moved[2] / plain[2], 1.0, 0.02);
    EXPECT_NEAR (moved[3] / plain[3], 1.0, 0.02);
}

// Full pressure doubles the level (amount 1) and opens the filter by 0.3 of the
// knob's range; slide moves the cutoff (which near the fundamental moves its level too),
// down below 64 and up above.
INSTANTIATE_TEST_SUITE_P (NoteExpression, ExpressionDestinations, ::testing::Values (
    PressureCase { "full pressure", { 0.0f, 1.0f, 0.5f }, 2.0, +1 },
    PressureCase { "slide down", { 0.0f, 0.0f, 0.0f }, 0.0, -1 },
    PressureCase { "slide up", { 0.0f, 0.0f, 1.0f }, 0.0, +1 }),
    korvane::test::CaseName());

TEST (NoteExpression, KeyPressureMovesOnlyItsKey)
{
    const auto render = [] (float pressure)
    {
        EngineHarness h;
        h.plainOscillator1();
        // Only the level amount is set, so key pressure should change level alone.
        h.engine.setExpressionAmounts ({ 1.0f, 0.0f, 0.0f });
        h.engine.noteOn (60, 100);
        h.engine.noteOn (66, 100);
        // Pressure goes to key 66 only, on channel 0, the channel the two notes were started on by
        // default.
        h.engine.setKeyPressure (0, 66, pressure);
        h.skip (4410);
        return h.render (44100);
    };

    const auto plain = render (0.0f), pressed = render (1.0f);
    // These are the equal-tempered frequencies in Hz of keys 60 and 66.
    const double fa = 261.6256, fb = 369.9944;
    // An amount of 1 at full pressure doubles key 66's fundamental, within 6%, while key 60's
    // stays within 2%.
    EXPECT_NEAR (componentAmplitude (pressed, fb, 44100.0) / componentAmplitude (plain, fb, 44100.0), 2.0, 0.12);
    EXPECT_NEAR (componentAmplitude (pressed, fa, 44100.0) / componentAmplitude (plain, fa, 44100.0), 1.0, 0.02);
}

//==============================================================================
// Notes on channels of their own, with amounts set but no expression (or expression
// that came back to neutral before the notes), give the samples of plain notes.
TEST (NoteExpression, NeutralExpressionRendersBitIdentical)
{
    const auto render = [] (bool withChannels)
    {
        EngineHarness h;
        h.set (param::filterfreq, 70);

        if (withChannels)
        {
            h.engine.setExpressionAmounts ({ 1.0f, 0.5f, 0.5f });
            // Channel 4 is moved away from neutral and then back before any note, so any leftover
            // state would show in the samples.
            h.engine.setChannelExpression (4, { 3.0f, 0.7f, 0.1f });
            h.engine.setChannelExpression (4, {});
        }

        std::vector<float> out;
        const int notes[] = { 48, 55, 60, 64, 67, 72 };

        for (int i = 0; i < 6; ++i)
        {
            // Notes cycle through channels 2, 3 and 4 with rising velocities from 40 to 115;
            // without channels every note uses channel 0.
            h.engine.noteOn (notes[i], 40 + 15 * i, withChannels ? 2 + i % 3 : 0);
            const auto x = h.render (1500);
            out.insert (out.end(), x.begin(), x.end());
        }

        for (int i = 0; i < 6; ++i)
        {
            h.engine.noteOff (notes[i], withChannels ? 2 + i % 3 : 0);
            const auto x = h.render (900);
            out.insert (out.end(), x.begin(), x.end());
        }

        return out;
    };

    const auto plain = render (false), channelled = render (true);
    ASSERT_EQ (plain.size(), channelled.size());

    // Compares with exact float equality, because neutral expression must change no bit.
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ (plain[i], channelled[i]) << "sample " << i;
}

TEST (NoteExpression, OutOfRangeInputIsLimitedOrIgnored)
{
    EngineHarness h;
    h.plainOscillator1();
    // A NaN bend is stored as -96 semitones, pressure 5 is limited to 1, and slide -3 is limited
    // to 0.
    h.engine.setChannelExpression (2, { NAN, 5.0f, -3.0f });
    EXPECT_EQ (h.engine.getChannelExpression (2).bendSemitones, -96.0f);
    EXPECT_EQ (h.engine.getChannelExpression (2).pressure, 1.0f);
    EXPECT_EQ (h.engine.getChannelExpression (2).slide, 0.0f);

    // Expression on channels 17 and -1 is ignored. Notes on those channels take no voice, and key
    // pressure on channel 40 changes nothing, so the render stays at exactly 0.
    h.engine.setChannelExpression (17, { 12.0f, 1.0f, 1.0f });
    h.engine.setChannelExpression (-1, { 12.0f, 1.0f, 1.0f });
    h.engine.noteOn (60, 100, 17);
    h.engine.noteOn (60, 100, -1);
    h.engine.setKeyPressure (40, 60, 1.0f);

    for (float s : h.render (4410))
        ASSERT_EQ (s, 0.0f);
}
