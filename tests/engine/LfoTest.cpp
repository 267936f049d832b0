#include "engine/Lfo.h"

#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <vector>

using korvane::Lfo;
using korvane::RandomSource;

namespace
{
/** Output of an LFO over a number of steps. */
std::vector<float> run (Lfo& lfo, RandomSource& random, int steps)
{
    std::vector<float> out ((size_t) steps);

    for (auto& v : out)
        v = lfo.step (random);

    return out;
}

/** Cycles per second of a periodic LFO output, from its upward zero crossings. */
double measuredRate (int waveValue, float increment, float sampleRate, double seconds)
{
    Lfo lfo;
    RandomSource random;
    lfo.setShape (Lfo::shapeForWaveValue (waveValue));
    lfo.setIncrement (increment);
    return signal_measure::crossingFrequency (run (lfo, random, (int) (seconds * sampleRate)), sampleRate);
}
} // namespace

//==============================================================================
struct RateCase
{
    float c;
    double expectedHz;
};

void PrintTo (const RateCase& c, std::ostream* os)
{
    *os << "rate control " << c.c;
}

class LfoFreeRate : public ::testing::TestWithParam<RateCase> {};

TEST_P (LfoFreeRate, CountedCyclesMatchTheRateCurve)
{
    const auto& c = GetParam();
    constexpr float rate = 44100.0f;
    const float increment = Lfo::freeIncrement (c.c, rate);
    const double seconds = 6.0 / c.expectedHz;  // about six cycles

    // The sine (wave 0) and ramp up (wave 1) both complete 4 units of phase per cycle.
    for (const int wave : { 0, 1 })
        EXPECT_NEAR (measuredRate (wave, increment, rate, seconds), c.expectedHz, 0.01 * c.expectedHz)
            << "wave " << wave;
}

INSTANTIATE_TEST_SUITE_P (Rates, LfoFreeRate, ::testing::Values (
    RateCase { 0.0f, 0.5 / 6.0 },               // 0.0833 Hz
    RateCase { 25.0f / 127.0f, 0.8455 },        // the default "LFO Rate" 25
    RateCase { 1.0f, 100.0 }));

TEST (LfoFreeRate, BelowTheBaseRateRunsSlower)
{
    // Coefficients use max (22050, rate): at 16 kHz the LFO runs 16000/22050 as fast.
    const double hz = measuredRate (1, Lfo::freeIncrement (1.0f, 16000.0f), 16000.0f, 0.2);
    EXPECT_NEAR (hz, 100.0 * 16000.0 / 22050.0, 1.0);
}

//==============================================================================
TEST (LfoSyncedRate, OneCyclePerBeatAtFraction10)
{
    const float c = 80.0f / 127.0f;  // 17 * c = 10.7
    ASSERT_EQ (Lfo::syncedFractionIndex (c), 10);

    for (const float rate : { 44100.0f, 96000.0f })
    {
        // 120 bpm: a beat is 0.5 s, so 2 Hz.
        const double hz = measuredRate (1, Lfo::syncedIncrement (c, 120.0f, rate), rate, 4.0);
        EXPECT_NEAR (hz, 2.0, 0.01) << rate << " Hz";
    }

    // At 90 bpm the same setting follows the tempo: 1.5 Hz.
    EXPECT_NEAR (measuredRate (1, Lfo::syncedIncrement (c, 90.0f, 44100.0f), 44100.0f, 4.0), 1.5, 0.01);
}

TEST (LfoSyncedRate, FractionTableEnds)
{
    EXPECT_EQ (Lfo::syncedFractionIndex (0.0f), 0);
    EXPECT_EQ (Lfo::syncedFractionIndex (1.0f), 17);
    EXPECT_EQ (Lfo::syncedFractionIndex (2.0f), 17);

    // Index 0 is 32 beats per cycle, index 17 a ninth of a beat: at 120 bpm and
    // R = 44100, 1/16 Hz and 18 Hz.
    const float slowest = Lfo::syncedIncrement (0.0f, 120.0f, 44100.0f);
    const float fastest = Lfo::syncedIncrement (1.0f, 120.0f, 44100.0f);
    EXPECT_NEAR (slowest * 44100.0f / 4.0f, 1.0 / 16.0, 1e-4);
    EXPECT_NEAR (fastest * 44100.0f / 4.0f, 18.0, 1e-3);

    // Tempo 0 stops the LFO without dividing by zero.
    const float stopped = Lfo::syncedIncrement (0.5f, 0.0f, 44100.0f);
    EXPECT_TRUE (std::isfinite (stopped));
    EXPECT_LT (stopped, 1e-20f);
}

//==============================================================================
struct ShapeCase
{
    int waveValue;
    float expectedMin, expectedMax;
    bool onlyPlusMinusOne;
};

void PrintTo (const ShapeCase& c, std::ostream* os)
{
    *os << "wave value " << c.waveValue;
}

class LfoShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (LfoShapes, OutputSpansItsRange)
{
    const auto& c = GetParam();
    Lfo lfo;
    RandomSource random (17);
    lfo.setShape (Lfo::shapeForWaveValue (c.waveValue));
    lfo.setIncrement (Lfo::freeIncrement (1.0f, 44100.0f));

    const auto out = run (lfo, random, 44100);
    const auto [lo, hi] = std::minmax_element (out.begin(), out.end());

    EXPECT_NEAR (*lo, c.expectedMin, 0.02f);
    EXPECT_NEAR (*hi, c.expectedMax, 0.02f);
    EXPECT_GE (*lo, -1.0f);
    EXPECT_LE (*hi, 1.0f);

    if (c.onlyPlusMinusOne)
    {
        for (const float v : out)
            ASSERT_TRUE (v == 1.0f || v == -1.0f) << v;
    }
}

INSTANTIATE_TEST_SUITE_P (AllWaves, LfoShapes, ::testing::Values (
    ShapeCase { 0, -0.8415f, 0.8415f, false },  // sine of a -1..1 phase: sin 1 = 0.841
    ShapeCase { 1, -1.0f, 1.0f, false },        // ramp up
    ShapeCase { 2, -1.0f, 1.0f, false },        // ramp down
    ShapeCase { 3, -1.0f, 1.0f, true },         // square
    ShapeCase { 4, -1.0f, 1.0f, false },        // noise
    ShapeCase { 5, -1.0f, 1.0f, false }));      // sample-and-hold

TEST (LfoShapes, RampsRunTheirWayNoiseChangesEveryStepSampleAndHoldHolds)
{
    RandomSource random (23);
    const float increment = Lfo::freeIncrement (1.0f, 44100.0f);  // 441 steps per cycle

    const auto countSteps = [&] (int wave, auto predicate)
    {
        Lfo lfo;
        lfo.setShape (Lfo::shapeForWaveValue (wave));
        lfo.setIncrement (increment);
        const auto out = run (lfo, random, 4410);
        int count = 0;

        for (size_t n = 1; n < out.size(); ++n)
            count += predicate (out[n - 1], out[n]) ? 1 : 0;

        return count;
    };

    const auto rises = [] (float a, float b) { return b > a; };
    const auto falls = [] (float a, float b) { return b < a; };
    const auto changes = [] (float a, float b) { return b != a; };

    // Ten cycles each: the ramp up falls only at its ten wraps, the ramp down rises only there.
    EXPECT_NEAR (countSteps (1, falls), 10, 1);
    EXPECT_NEAR (countSteps (2, rises), 10, 1);
    EXPECT_GT (countSteps (4, changes), 4400);
    EXPECT_NEAR (countSteps (5, changes), 10, 1);
}

TEST (LfoShapes, UnknownWaveValuesAreRejected)
{
    EXPECT_EQ (Lfo::shapeForWaveValue (-1), -1);
    EXPECT_EQ (Lfo::shapeForWaveValue (6), -1);

    Lfo lfo;
    lfo.setShape (Lfo::square);
    lfo.setShape (7);
    lfo.setShape (-1);
    EXPECT_EQ (lfo.getShape(), Lfo::square);
}

//==============================================================================
struct ResetCase
{
    int internalShape;
    float expectedFirstOutput;  // the step right after the reset, with increment 0.01
};

void PrintTo (const ResetCase& c, std::ostream* os)
{
    *os << "shape " << c.internalShape;
}

class LfoNoteReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P (LfoNoteReset, RestartsEachShapeAtItsCycleStart)
{
    const auto& c = GetParam();
    Lfo lfo;
    RandomSource random (29);
    lfo.setShape (c.internalShape);
    lfo.setIncrement (0.01f);

    // Run to the middle of a falling stretch, so a missing reset would show.
    run (lfo, random, 250);
    lfo.noteReset (random);

    EXPECT_NEAR (lfo.step (random), c.expectedFirstOutput, 1e-5f);

    // After the reset the bouncing shapes and the ramp up rise, the ramp down falls.
    const float next = lfo.step (random);

    if (c.internalShape == Lfo::rampDown)
    {
        EXPECT_LT (next, c.expectedFirstOutput);
    }
    else if (c.internalShape != Lfo::square)
    {
        EXPECT_GT (next, c.expectedFirstOutput);
    }
}

INSTANTIATE_TEST_SUITE_P (BouncingAndRamps, LfoNoteReset, ::testing::Values (
    ResetCase { Lfo::triangle, -0.99f },
    ResetCase { Lfo::sine, std::sin (-0.99f) },
    ResetCase { Lfo::square, -1.0f },
    ResetCase { Lfo::rampUp, -0.995f },
    ResetCase { Lfo::rampDown, 0.995f }));

TEST (LfoNoteReset, SampleAndHoldTakesANewValueNoiseIsUntouched)
{
    // Sample-and-hold: the reset draws the next random value and holds it.
    {
        Lfo lfo;
        RandomSource random (31);
        lfo.setShape (Lfo::sampleAndHold);
        lfo.setIncrement (0.01f);
        run (lfo, random, 250);

        RandomSource predicted = random;
        lfo.noteReset (random);
        const float expected = predicted.nextBipolar();
        EXPECT_EQ (lfo.step (random), expected);
        EXPECT_FLOAT_EQ (lfo.getPhase(), -1.99f);
    }

    // Noise: the reset draws nothing and changes nothing.
    {
        Lfo lfo, untouched;
        RandomSource random (37), twin (37);
        lfo.setShape (Lfo::noise);
        untouched.setShape (Lfo::noise);
        lfo.noteReset (random);

        for (int n = 0; n < 10; ++n)
            EXPECT_EQ (lfo.step (random), untouched.step (twin));
    }
}

TEST (LfoDeferredSine, GivesTheOutputsOfStepAndKeepsThemAcrossANoteReset)
{
    // advance() leaves the sine to be worked out when read; reading it late, or after
    // a note reset moved the phase, must still give the step's own output.
    Lfo stepped, deferred;
    RandomSource a (3), b (3);

    for (Lfo* lfo : { &stepped, &deferred })
    {
        lfo->setShape (Lfo::sine);
        lfo->setIncrement (0.013f);
    }

    for (int n = 0; n < 1000; ++n)
    {
        const float expected = stepped.step (a);
        deferred.advance (b);

        if (n % 7 == 3)
        {
            stepped.noteReset (a);
            deferred.noteReset (b);
        }

        EXPECT_EQ (deferred.getOutput(), expected) << "step " << n;
        ASSERT_EQ (deferred.currentOutput(), expected) << "step " << n;
    }
}

TEST (LfoSyncReset, StartsFromTheMiddleRising)
{
    Lfo lfo;
    RandomSource random (41);
    lfo.setShape (Lfo::sine);
    lfo.setIncrement (0.01f);
    run (lfo, random, 300);

    lfo.syncReset();
    EXPECT_EQ (lfo.getOutput(), 0.0f);
    EXPECT_NEAR (lfo.step (random), std::sin (0.01f), 1e-6f);

    // Sample-and-hold restarts from a held 0 until its phase first wraps.
    Lfo sh;
    sh.setShape (Lfo::sampleAndHold);
    sh.setIncrement (0.5f);
    run (sh, random, 20);
    ASSERT_NE (sh.getHeld(), 0.0f);
    sh.syncReset();
    EXPECT_EQ (sh.step (random), 0.0f);  // phase 0 -> 0.5
}

TEST (LfoInitialState, TriangleFromMinusOneUntilConfigured)
{
    Lfo lfo;
    RandomSource random;
    EXPECT_EQ (lfo.getPhase(), -1.0f);
    EXPECT_TRUE (lfo.isRising());
    EXPECT_EQ (lfo.getOutput(), 0.0f);
    EXPECT_EQ (lfo.step (random), -1.0f);  // increment 0: stays at the bottom

    lfo.setIncrement (0.5f);
    const auto out = run (lfo, random, 8);
    const std::vector<float> expected { -0.5f, 0.0f, 0.5f, 0.5f, 0.0f, -0.5f, -0.5f, 0.0f };
    EXPECT_EQ (out, expected);  // bouncing: the step over an end is undone
}
