#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/KeyTuning.h"
#include "engine/NoteTable.h"
#include "support/CaseName.h"
#include "support/EngineHarness.h"
#include "support/SignalAnalysis.h"

using namespace korvane;
using korvane::test::EngineHarness;
using korvane::test::measureFrequency;

namespace
{

/** A quarter tone above key 60's equal-tempered pitch, every other key standard. */
KeyTuning quarterToneUpOn60()
{
    KeyTuning tuning;
    tuning.factors[60] = (float) std::exp2 (50.0 / 1200.0);
    return tuning;
}

struct TunedPitchCase
{
    const char* name;
    int range1;         // "Range1": 0 is 32', 2 is 8', 4 is 2'
    float bend;
    int oscillator;     // 2: oscillator 2 alone, with "Tune Fine2" at fine2
    int fine2;
};

void PrintTo (const TunedPitchCase& c, std::ostream* os)
{
    *os << c.name;
}

/** The frequency oscillator c.oscillator of voice 0 plays for key 60 under tuning. */
float frequencyUnder (const KeyTuning& tuning, const TunedPitchCase& c)
{
    EngineHarness h;
    h.plainOscillator1().set (param::range1, c.range1);

    if (c.oscillator == 2)
        h.set (param::waveform2, 1).set (param::vol2, 127).set (param::fine2, c.fine2);

    h.engine.setKeyTuning (tuning);
    h.engine.setPitchBend (c.bend);
    h.engine.noteOn (60, 100);
    h.skip (16);
    return h.engine.getOscillator (0, c.oscillator).getFrequency();
}

} // namespace

// The choice for the pitch controls under a tuning: the octave switches, the bend
// and the detune keep their equal-tempered sizes in frequency, around the tuned
// pitch, so the whole sound moves by the key's factor.
class TunedPitch : public ::testing::TestWithParam<TunedPitchCase>
{
};

TEST_P (TunedPitch, EveryPitchControlMovesWithTheKeysFactor)
{
    const auto c = GetParam();
    const float standard = frequencyUnder (KeyTuning {}, c);
    const float tuned = frequencyUnder (quarterToneUpOn60(), c);

    ASSERT_GT (standard, 1.0f);
    EXPECT_NEAR (tuned / standard, std::exp2 (50.0 / 1200.0), 2e-6) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Table, TunedPitch, ::testing::Values (
    TunedPitchCase { "8 foot", 2, 0.0f, 1, 0 },
    TunedPitchCase { "32 foot", 0, 0.0f, 1, 0 },
    TunedPitchCase { "2 foot", 4, 0.0f, 1, 0 },
    TunedPitchCase { "full bend up", 2, 0.99994f, 1, 0 },
    TunedPitchCase { "full bend down", 2, -1.00006f, 1, 0 },
    TunedPitchCase { "detune in steps", 2, 0.0f, 2, 64 },
    TunedPitchCase { "detune below a step", 2, 0.0f, 2, 30 }),
    korvane::test::CaseName());

TEST (TunedPitch, TheRenderedSoundMovesByTheFactor)
{
    const auto render = [] (const KeyTuning& tuning)
    {
        EngineHarness h;
        h.plainOscillator1();
        h.engine.setKeyTuning (tuning);
        h.engine.noteOn (60, 100);
        h.skip (4410);
        return measureFrequency (h.render (44100), 44100.0);
    };

    EXPECT_NEAR (render (quarterToneUpOn60()) / render (KeyTuning {}), std::exp2 (50.0 / 1200.0), 2e-4);
}

// Glide runs between the tuned pitches of the two keys.
TEST (TunedPitch, GlideRunsBetweenTheTunedPitches)
{
    KeyTuning tuning;
    tuning.factors[60] = 1.01f;
    tuning.factors[64] = 0.98f;
    const auto& t = NoteTable::get();

    EngineHarness h;
    h.plainOscillator1().set (param::glide, 60);
    h.engine.setKeyTuning (tuning);

    h.engine.noteOn (60, 100);
    h.skip (8);
    const auto& osc = h.engine.getOscillator (0, 1);
    EXPECT_EQ (osc.getGlideCurrent(), t[61] * 1.01f);   // 8' reads the table a step above the key

    h.engine.noteOn (64, 100);
    EXPECT_EQ (osc.getGlideTarget(), t[65] * 0.98f);
    h.skip (2);
    EXPECT_GT (osc.getGlideCurrent(), t[61] * 1.01f);
    EXPECT_LT (osc.getGlideCurrent(), t[65] * 0.98f);

    h.skip (44100);
    EXPECT_NEAR (osc.getGlideCurrent(), t[65] * 0.98f, osc.getGlideStep());
}

TEST (KeyTuningVoices, AnUnmappedKeyTakesNoVoiceAndIsSilent)
{
    KeyTuning tuning;
    tuning.factors[61] = 0.0f;

    EngineHarness h;
    h.plainOscillator1();
    h.engine.setKeyTuning (tuning);

    h.engine.noteOn (61, 127);
    EXPECT_EQ (korvane::test::peakOf (h.render (4410)), 0.0f);
    EXPECT_EQ (h.engine.getAllocator().findSlot (61), -1);

    h.engine.noteOn (62, 127);
    EXPECT_GT (korvane::test::peakOf (h.render (4410)), 0.1f);
}

// A tuning loaded while notes sound retunes them at once; a key it unmaps still
// hears its note-off, and keeps its standard pitch until then.
TEST (KeyTuningVoices, ANewTuningRetunesSoundingNotesAndTheyStillRelease)
{
    EngineHarness h;
    h.plainOscillator1();
    h.engine.noteOn (60, 100);
    h.engine.noteOn (61, 100);
    h.skip (16);

    const auto voiceOf = [&h] (int key) { return h.engine.getAllocator().findSlot (key); };
    const int voice60 = voiceOf (60), voice61 = voiceOf (61);
    ASSERT_GE (voice60, 0);
    ASSERT_GE (voice61, 0);
    const float before60 = h.engine.getOscillator (voice60, 1).getFrequency();
    const float before61 = h.engine.getOscillator (voice61, 1).getFrequency();

    auto tuning = quarterToneUpOn60();
    tuning.factors[61] = 0.0f;
    h.engine.setKeyTuning (tuning);
    h.skip (1);

    EXPECT_NEAR (h.engine.getOscillator (voice60, 1).getFrequency() / before60, std::exp2 (50.0 / 1200.0), 2e-6);
    EXPECT_EQ (h.engine.getOscillator (voice61, 1).getFrequency(), before61);

    h.engine.noteOff (61);
    EXPECT_EQ (h.engine.getAmpEnvelope (voice61).getState(), Envelope::State::release);
}
