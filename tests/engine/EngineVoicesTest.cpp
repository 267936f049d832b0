/*
 * Checks the whole engine through EngineHarness, one behaviour per test: output that stays at
 * exact zero before any note, pitch measured on the rendered signal, pulse-width loop starts,
 * envelope timing, voice allocation and stealing, switching between poly and mono, glide, the
 * sustain pedal and the LFO. Each test builds its own harness, sets parameters with its chainable
 * set, plays notes through engine.noteOn and noteOff, and then advances time with skip, render or
 * nextSample. It then reads the engine's state through its getters, such as getAllocator,
 * getAmpEnvelope, getOscillator and getLfo. Expected pitches are worked out in table hertz and
 * converted with hertzPerTableUnit.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Velocity.h"
#include "support/CaseName.h"
#include "support/EngineHarness.h"
#include "support/SignalAnalysis.h"

using namespace korvane;
using korvane::test::EngineHarness;
using korvane::test::measureFrequency;
using State = Envelope::State;

namespace
{

// Table frequencies play at f × 4045.476 / (12 × 733) hertz: the speed constant
// of the players against their 733-sample loop.
constexpr double hertzPerTableUnit = 4045.476 / (12.0 * 733.0);

// Any state other than idle and release counts as sounding, so attack, decay, sustain and a
// retrigger fade all pass.
bool sounding (const Envelope& e)
{
    return e.getState() != State::idle && e.getState() != State::release;
}

} // namespace

//==============================================================================
TEST (EngineOutput, ExactlySilentUntilTheFirstNote)
{
    EngineHarness h;

    // Compares against exact 0.0f, not a tolerance, so even denormal-sized leftovers would fail.
    for (float s : h.render (44100))
        ASSERT_EQ (s, 0.0f);
}

// Hosts deactivate a new instance before it plays, or not: a release of a new
// engine's resources must change nothing, so its construction leaves nothing to clear.
TEST (EngineOutput, ANewEnginePlaysTheSameWhetherReleasedFirstOrNot)
{
    for (float rate : { 44100.0f, 48000.0f })
    {
        // Both engines are built the same way. Only the second one has its resources released
        // before it plays.
        EngineHarness fresh (rate), released (rate);
        released.engine.releaseResources();

        for (auto* h : { &fresh, &released })
        {
            h->set (param::voltype, 127); // the echo makes any leftover audible for long
            h->engine.noteOn (57, 100);
        }

        // One second at each rate, compared sample by sample with exact equality below.
        const auto a = fresh.render ((int) rate);
        const auto b = released.render ((int) rate);
        ASSERT_EQ (a.size(), b.size());

        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ (a[i], b[i]) << "sample " << i << " at " << rate << " Hz";
    }
}

namespace
{

struct PitchCase
{
    const char* name;
    int oscillator;     // which oscillator sounds alone
    int fine2;          // "Tune Fine2"
    float bend;         // pitch bend amount
    double expectedHz;  // worked out from the note table in the comment of each row
    // 64 is the default used by every row except the two master-pitch rows, which set 0 and 127.
    int masterpitch = 64;
};

void PrintTo (const PitchCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class EnginePitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (EnginePitch, MeasuredOnTheRenderedOutput)
{
    const auto c = GetParam();
    EngineHarness h;
    // plainOscillator1 returns the harness, so the master pitch can be chained onto it.
    h.plainOscillator1().set (param::masterpitch, c.masterpitch);

    // Waveform 0 turns oscillator 1 off (see SwitchingAWaveformOffSilencesAndBackRestarts), so
    // only oscillator 2 is measured, at full volume and with the row's fine tune.
    if (c.oscillator == 2)
        h.set (param::waveform1, 0).set (param::waveform2, 1).set (param::vol2, 127).set (param::fine2, c.fine2);

    h.engine.noteOn (69, 100);
    h.engine.setPitchBend (c.bend);
    // Measurement starts 4410 samples after the note, then covers 44100 samples read as one second
    // at 44100 Hz. The tolerance is 0.3 Hz.
    h.skip (4410);
    const double hz = measureFrequency (h.render (44100), 44100.0);
    EXPECT_NEAR (hz, c.expectedHz, 0.3) << c.name;
}

// t[70] = 466.1638, t[72] = 523.2511, t[12] = 16.3516; note 69 at 8' reads t[70]:
// f = 466.1638 × (1 + 0.438 / t[12]) × (1 + (128/127 − 1) / t[12]) = 478.88.
INSTANTIATE_TEST_SUITE_P (Table, EnginePitch, ::testing::Values (
    PitchCase { "note 69 at 8'", 1, 0, 0.0f, 478.88 * hertzPerTableUnit },
    // bend adds b × (t[72] − t[70]) = ±57.09 table hertz
    PitchCase { "bend up", 1, 0, 0.99994f, (478.88 + 0.99994 * 57.0873) * hertzPerTableUnit },
    PitchCase { "bend down", 1, 0, -1.00006f, (478.88 - 1.00006 * 57.0873) * hertzPerTableUnit },
    // "Tune Fine2" 64: x³ = 0.128 → 2 steps of (1 + 0.029 × 0.504) × (t[72] − t[70])
    PitchCase { "detune 64", 2, 64, 0.0f, (478.88 + 1.014614 * 57.0873) * hertzPerTableUnit },
    // master pitch at its ends: 478.65 × (1 ∓ 1 / t[12]) in place of 478.65 × (1 + (128/127 − 1) / t[12])
    PitchCase { "master pitch 0", 1, 0, 0.0f, 449.378 * hertzPerTableUnit, 0 },
    PitchCase { "master pitch 127", 1, 0, 0.0f, 507.923 * hertzPerTableUnit, 127 }),
    korvane::test::CaseName());

// The converted values land about a whole tone either side of 220.25 Hz. For example, 478.88 ×
// 4045.476 / 8796 = 220.25, and the bend-up value is 535.96 × 0.45992 = 246.50.
TEST (EnginePitch, BendAndDetuneMatchTheirMusicalIntervals)
{
    EXPECT_NEAR (478.88 * hertzPerTableUnit, 220.25, 0.05);
    EXPECT_NEAR ((478.88 + 0.99994 * 57.0873) * hertzPerTableUnit, 246.5, 0.1);
    EXPECT_NEAR ((478.88 - 1.00006 * 57.0873) * hertzPerTableUnit, 194.0, 0.1);
}

TEST (EnginePitch, PulseWidthEndsChooseTheTableEnds)
{
    EngineHarness h;
    h.set (param::waveform1, 2);
    h.engine.noteOn (60, 100);

    h.set (param::pw1, 127);
    // Each new pulse width is read back only after one rendered sample.
    h.skip (1);
    EXPECT_EQ (h.engine.getOscillator (0, 1).getLoopStart(), 0);

    h.set (param::pw1, 0);
    h.skip (1);
    // At pw1 0 the loop starts 733 samples (one loop) before 188347, at 187614.
    EXPECT_EQ (h.engine.getOscillator (0, 1).getLoopStart(), 188347 - 733);

    // Oscillator 2's square stays symmetric whatever "PW1" says.
    h.set (param::waveform2, 2);
    h.skip (1);
    EXPECT_EQ (h.engine.getOscillator (0, 2).getLoopStart(), 0);
}

TEST (EnginePitch, SwitchingAWaveformOffSilencesAndBackRestarts)
{
    EngineHarness h;
    h.plainOscillator1();
    h.engine.noteOn (60, 100);
    h.skip (2000);

    // Waveform 0 switches the oscillator off. The first 2000 samples let the sound die away, and
    // the next 2000 are checked to stay below 1e-3.
    h.set (param::waveform1, 0);
    h.skip (2000);
    EXPECT_LT (korvane::test::peakOf (h.render (2000)), 1.0e-3f);

    h.set (param::waveform1, 1);
    // Switching the waveform back on resets the oscillator's position to 0 at once, before any
    // sample is rendered.
    EXPECT_EQ (h.engine.getOscillator (0, 1).getPosition(), 0.0);
    EXPECT_GT (korvane::test::peakOf (h.render (2000)), 0.01f);
}

//==============================================================================
TEST (EngineEnvelopes, Envelope2StartsExactlyOneSecondLateAtDelay127)
{
    EngineHarness h;
    h.set (param::delay2, 127);
    h.engine.noteOn (60, 100);

    // At delay 127 the filter envelope stays at exactly 0 for 44100 samples and rises on the
    // 44101st.
    h.skip (44100);
    EXPECT_EQ (h.engine.getFilterEnvelope (0).getLevel(), 0.0f);
    h.skip (1);
    EXPECT_GT (h.engine.getFilterEnvelope (0).getLevel(), 0.0f);
}

TEST (EngineEnvelopes, Sustain1AtZeroPulsesWhileHeld)
{
    EngineHarness h;
    h.set (param::sustain1, 0).set (param::attack1, 10).set (param::decay1, 30);
    h.engine.noteOn (60, 100);

    // Counts entries into attack over two seconds. At least three restarts means the held note
    // keeps pulsing.
    int restarts = 0;
    auto previous = h.engine.getAmpEnvelope (0).getState();

    for (int i = 0; i < 2 * 44100; ++i)
    {
        h.engine.nextSample();
        const auto now = h.engine.getAmpEnvelope (0).getState();

        if (previous != State::attack && now == State::attack)
            ++restarts;

        previous = now;
    }

    EXPECT_GE (restarts, 3);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (0)));
}

//==============================================================================
TEST (VoiceAllocation, ThirdNoteStealsTheOldestOfTwoVoices)
{
    EngineHarness h; // "Max Voices" 2 by default
    ASSERT_EQ (h.engine.getActiveVoiceCount(), 2);

    // Notes 10 samples apart give each voice a distinct age, so the oldest one can be told apart
    // when a voice is stolen.
    for (int note : { 60, 64, 67 })
    {
        h.engine.noteOn (note, 100);
        h.skip (10);
    }

    const auto& a = h.engine.getAllocator();
    EXPECT_EQ (a.note[0], 67); // took A's slot, assigned longest ago
    EXPECT_EQ (a.note[1], 64);

    // A is no longer held: its note-off changes nothing.
    h.engine.noteOff (60);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (0)));
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (1)));

    // Slots above the two active voices are never touched.
    for (int v = 2; v < KorvaneSynth::numVoiceSlots; ++v)
        EXPECT_EQ (h.engine.getAmpEnvelope (v).getState(), State::idle) << v;
}

TEST (VoiceAllocation, SameKeyRetriggersItsVoiceWithTheNewVelocity)
{
    EngineHarness h;
    h.engine.noteOn (60, 120);
    h.skip (100);
    h.engine.noteOn (60, 20);

    const auto& a = h.engine.getAllocator();
    EXPECT_EQ (a.note[0], 60);
    // The velocity is stored after mapVelocity, so 20 is compared in its mapped form.
    EXPECT_EQ (a.velocity[0], mapVelocity (20));
    // Slot 1 stays free, which shows the repeated key did not take a second voice.
    EXPECT_EQ (a.note[1], VoiceAllocator::freeSlot);
    EXPECT_EQ (h.engine.getAmpEnvelope (1).getState(), State::idle);
}

TEST (VoiceAllocation, ReleasedVoiceIsPreferredOverStealing)
{
    EngineHarness h;
    h.set (param::maxvoices, 4);
    h.engine.noteOn (60, 100);
    h.engine.noteOn (62, 100);
    h.skip (100);
    h.engine.noteOff (60);
    h.skip (100);
    h.engine.noteOn (64, 100);

    // Voice 2 was idle, so the new note did not take the releasing voice 0.
    EXPECT_EQ (h.engine.getAllocator().note[2], 64);
    // Voice 0 is still in its release, untouched by the new note.
    EXPECT_EQ (h.engine.getAmpEnvelope (0).getState(), State::release);
}

TEST (VoiceAllocation, NoteZeroIsAnOrdinaryNote)
{
    EngineHarness h;
    // Note 0 gets a voice like any other, and its note-off below releases only that voice.
    h.engine.noteOn (0, 100);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (0)));
    h.engine.noteOn (5, 100);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (1)));
    h.skip (100);

    h.engine.noteOff (0);
    EXPECT_EQ (h.engine.getAmpEnvelope (0).getState(), State::release);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (1)));
}

TEST (VoiceAllocation, OutOfRangeNotesAreIgnored)
{
    EngineHarness h;

    // Each note below 0 or above 127 is dropped on both note-on and note-off, so every slot stays
    // idle.
    for (int note : { -1, 128, 1000 })
    {
        h.engine.noteOn (note, 100);
        h.engine.noteOff (note);
    }

    for (int v = 0; v < KorvaneSynth::numVoiceSlots; ++v)
        EXPECT_EQ (h.engine.getAmpEnvelope (v).getState(), State::idle);
}

//==============================================================================
TEST (VoiceMode, PolyphonyFollowsMaxVoices)
{
    // The count is indexed by Max Voices 0..16. 0 and 1 give 2, odd values round up to the next
    // even number, and 40 clamps to 16.
    const int expected[] = { 2, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14, 16, 16 };
    EngineHarness h;

    for (int v = 0; v <= 16; ++v)
    {
        h.set (param::maxvoices, v);
        EXPECT_EQ (h.engine.getActiveVoiceCount(), expected[v]) << v;
    }

    h.set (param::maxvoices, 40);
    EXPECT_EQ (h.engine.getActiveVoiceCount(), 16);
}

TEST (VoiceMode, ReturningToPolyphonySilencesEveryVoiceAtOnce)
{
    EngineHarness h;
    h.set (param::maxvoices, 8);
    h.engine.noteOn (60, 100);
    h.engine.noteOn (64, 100);

    // Into mono: the sounding voices keep their envelopes.
    h.set (param::glide, 1);
    // A nonzero glide turns on mono, which leaves a single active voice.
    EXPECT_EQ (h.engine.getActiveVoiceCount(), 1);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (0)));

    // Back to poly: everything stops.
    h.set (param::glide, 0);

    for (int v = 0; v < KorvaneSynth::numVoiceSlots; ++v)
        EXPECT_EQ (h.engine.getAmpEnvelope (v).getState(), State::idle);

    h.engine.noteOn (60, 100);
    h.set (param::maxvoices, 4);
    // Changing Max Voices also silences a voice that was just triggered.
    EXPECT_EQ (h.engine.getAmpEnvelope (0).getState(), State::idle);
}

//==============================================================================
class MonoGlide : public ::testing::Test
{
protected:
    // Each MonoGlide test starts with oscillator 1 alone and Glide Amt at 127.
    MonoGlide()
    {
        h.plainOscillator1();
        h.set (param::glide, 127);
    }

    const WavePlayer& osc() const { return h.engine.getOscillator (0, 1); }
    // The oscillator counts as still gliding while more than one glide step separates its current
    // pitch from its target.
    bool gliding() const { return std::abs (osc().getGlideCurrent() - osc().getGlideTarget()) > osc().getGlideStep(); }

    // Steps the engine one sample at a time and returns how many samples passed before the glide
    // arrived. It returns the limit if the glide never arrives.
    int samplesUntilArrival (int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (! gliding())
                return i;

            h.engine.nextSample();
        }

        return limit;
    }

    EngineHarness h;
};

TEST_F (MonoGlide, LegatoGlidesUpAndBackWhileEnvelopesRunOn)
{
    h.engine.noteOn (60, 100);
    h.skip (2000);
    const float low = osc().getGlideTarget();
    const auto stateBefore = h.engine.getAmpEnvelope (0).getState();

    h.engine.noteOn (64, 100);
    // A legato note-on moves only the glide target and leaves the envelope running.
    const float high = osc().getGlideTarget();
    EXPECT_GT (high, low);
    EXPECT_EQ (h.engine.getAmpEnvelope (0).getState(), stateBefore); // not retriggered

    // A glide at "Glide Amt" 127 lasts R × g / 9 output samples: 176400 / 9 = 19600.
    // The glide pitch is a float: near 277 Hz a step of 0.0004 Hz is rounded to a
    // whole number of float steps, which stretches this short interval by about 3 %.
    const int up = samplesUntilArrival (40000);
    // A 5 % tolerance covers the roughly 3 % stretch caused by float rounding.
    EXPECT_NEAR (up, 19600, 19600 * 0.05);

    h.engine.noteOff (64);
    // Releasing the upper key of a held pair sends the glide back toward the lower note that is
    // still held.
    EXPECT_FLOAT_EQ (osc().getGlideTarget(), low);
    // After 5000 samples, well short of a full glide, the pitch is between the two notes.
    h.skip (5000);
    EXPECT_GT (osc().getGlideCurrent(), low);
    EXPECT_LT (osc().getGlideCurrent(), high);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (0)));

    h.engine.noteOff (60);
    EXPECT_EQ (h.engine.getAmpEnvelope (0).getState(), State::release);
}

TEST_F (MonoGlide, GlideTimeScalesWithTheSquareOfTheAmount)
{
    h.set (param::glide, 64); // g = (64/127)² = 0.254 → 176400 × 0.254 / 9 = 4977 samples
    h.engine.noteOn (48, 100);
    h.skip (100);
    h.engine.noteOn (72, 100);
    // 176400 × 0.25396 / 9 = 4977.6 samples, with a tolerance of 60.
    EXPECT_NEAR (samplesUntilArrival (20000), 176400.0 * 0.25396 / 9.0, 60);
}

TEST_F (MonoGlide, GlideAutoGlidesOnlyOnLegatoNotes)
{
    // Without it, a detached note glides from the previous one.
    h.engine.noteOn (48, 100);
    // 30000 samples is longer than the 19600-sample glide at 127, so the first note has settled
    // before the detached note arrives.
    h.skip (30000);
    h.engine.noteOff (48);
    h.engine.noteOn (72, 100);
    h.skip (1);
    EXPECT_TRUE (gliding());

    // A second harness is set up the same way but with Glide Auto on, so both behaviours are
    // compared from identical starts.
    EngineHarness a;
    a.plainOscillator1();
    a.set (param::glide, 127).set (param::glideauto, 1);
    const auto& o = a.engine.getOscillator (0, 1);

    a.engine.noteOn (48, 100);
    a.skip (30000);
    a.engine.noteOff (48);
    a.engine.noteOn (72, 100);
    a.skip (1);
    EXPECT_FLOAT_EQ (o.getGlideCurrent(), o.getGlideTarget()); // detached: starts in tune

    a.engine.noteOn (48, 100);
    a.skip (1);
    // Note 48 is two octaves below 72. One sample into a legato glide down, the pitch is still
    // well above 1.5 times its target.
    EXPECT_GT (o.getGlideCurrent(), o.getGlideTarget() * 1.5f); // legato: glides down
}

TEST_F (MonoGlide, AFullNoteStackKeepsTheNewestNote)
{
    // 300 note-ons cycle through keys 0..127, so keys repeat. The note counter stops at capacity −
    // 1.
    for (int i = 0; i < 300; ++i)
        h.engine.noteOn (i % 128, 100);

    EXPECT_EQ (h.engine.getAllocator().noteCounter, VoiceAllocator::capacity - 1);
    // The newest note, 299 % 128 = 43, is the one that sounds.
    EXPECT_EQ (h.engine.getOscillator (0, 1).getNote(), 299 % 128);
    h.skip (100);

    for (int i = 0; i < 300; ++i)
        h.engine.noteOff (i % 128);

    // After every key is lifted, the single mono voice is releasing.
    EXPECT_EQ (h.engine.getAmpEnvelope (0).getState(), State::release);
}

//==============================================================================
class SustainPedal : public ::testing::TestWithParam<int>
{
};

TEST_P (SustainPedal, HoldsReleasedKeysAndReleasesThemAllWhenLifted)
{
    EngineHarness h;
    // Decay 127 with sustain 64 keeps the voice in a long decay, so the pedal can be lifted before
    // it reaches sustain.
    h.set (param::glide, GetParam()).set (param::decay1, 127).set (param::sustain1, 64);

    h.engine.noteOn (60, 100);
    h.skip (1000);
    h.engine.setSustainPedal (true);
    h.engine.noteOff (60);
    h.skip (1000);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (0)));

    // Still in its ten-second decay when the pedal comes up: released all the same.
    ASSERT_EQ (h.engine.getAmpEnvelope (0).getState(), State::decay);
    // Lifting the pedal releases every key that was let go under it, whatever envelope stage the
    // key is in.
    h.engine.setSustainPedal (false);
    EXPECT_EQ (h.engine.getAmpEnvelope (0).getState(), State::release);
}

// Glide 0 runs the test in poly and glide 20 runs it in mono.
INSTANTIATE_TEST_SUITE_P (PolyAndMono, SustainPedal, ::testing::Values (0, 20));

TEST (SustainPedalPoly, AKeyPlayedAgainUnderThePedalStaysHeld)
{
    EngineHarness h;
    h.engine.noteOn (60, 100);
    h.engine.setSustainPedal (true);
    h.engine.noteOff (60);
    // Pressing the key again while the pedal is down marks it as held again, so lifting the pedal
    // does not release it.
    h.engine.noteOn (60, 100);
    h.engine.setSustainPedal (false);
    EXPECT_TRUE (sounding (h.engine.getAmpEnvelope (0)));
}

//==============================================================================
namespace
{

// Records the LFO output after each rendered sample, so its frequency can be measured the same way
// as audio.
std::vector<float> lfoTrace (EngineHarness& h, int numSamples)
{
    std::vector<float> out ((size_t) numSamples);

    for (auto& s : out)
    {
        h.engine.nextSample();
        s = h.engine.getLfo().getOutput();
    }

    return out;
}

} // namespace

TEST (EngineLfo, SyncedRateFollowsTheHostTempo)
{
    struct Case { float bpm; int rate; double hz; };

    // "LFO Rate" 80 → fraction 60: one cycle per beat; 127 → 1/9 beat; 70 → 2 beats.
    const Case cases[] = { { 120.0f, 80, 2.0 }, { 60.0f, 80, 1.0 }, { 120.0f, 127, 18.0 }, { 150.0f, 70, 1.25 } };

    for (const auto& c : cases)
    {
        EngineHarness h;
        h.set (param::lfowave, 1).set (param::synclfo, 1).set (param::lforate, c.rate);
        h.engine.setTempo (c.bpm);
        // Four seconds of trace with a 0.2 % tolerance. For example, 150 bpm is 2.5 beats a
        // second, and one cycle per 2 beats gives 1.25 Hz.
        EXPECT_NEAR (measureFrequency (lfoTrace (h, 4 * 44100), 44100.0), c.hz, c.hz * 0.002)
            << c.bpm << " bpm, rate " << c.rate;
    }
}

TEST (EngineLfo, SyncedLfoRestartsOnEveryTriggeredNote)
{
    EngineHarness h;
    h.set (param::lfowave, 1).set (param::synclfo, 1).set (param::lforate, 40);
    h.skip (10000);
    // The check needs the ramp to be clearly away from its bottom first, so that a restart is
    // visible.
    ASSERT_GT (h.engine.getLfo().getOutput(), -0.9f);

    h.engine.noteOn (60, 100);
    h.skip (1);
    EXPECT_LT (h.engine.getLfo().getOutput(), -0.99f); // the ramp starts again from the bottom

    // Free-running, a note leaves the LFO alone.
    EngineHarness f;
    f.set (param::lfowave, 1).set (param::lforate, 40);
    f.skip (10000);
    const float before = f.engine.getLfo().getPhase();
    f.engine.noteOn (60, 100);
    f.skip (1);
    // Without sync, the phase moves on by exactly one increment across the note-on, as if no note
    // had arrived.
    EXPECT_NEAR (f.engine.getLfo().getPhase(), before + f.engine.getLfo().getIncrement(), 1.0e-5f);
}

TEST (EngineLfo, PitchModulationFollowsTheLfo)
{
    EngineHarness h;
    h.plainOscillator1();
    h.set (param::lfowave, 3).set (param::lforate, 60).set (param::lfopitch, 127);
    h.engine.noteOn (69, 100);

    // Tracks the oscillator's lowest and highest frequency over one second, which spans whole LFO
    // cycles.
    float lowest = 1.0e9f, highest = 0.0f;

    for (int i = 0; i < 44100; ++i)
    {
        h.engine.nextSample();
        const float f = h.engine.getOscillator (0, 1).getFrequency();
        lowest = std::min (lowest, f);
        highest = std::max (highest, f);
    }

    // A square LFO at full depth: factor 1 ± 2 / t[12] around 478.88 table hertz.
    EXPECT_NEAR (highest, 478.88f * (1.0f + 2.0f / 16.3516f), 0.5f);
    EXPECT_NEAR (lowest, 478.88f * (1.0f - 2.0f / 16.3516f), 0.5f);
}
