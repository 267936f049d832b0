/*
 * Tests Envelope on its own by ticking it one sample at a time at 44.1 kHz, then comparing tick
 * counts with the stage times it was given. It covers attack, decay and release timing, the
 * construction defaults of both roles, how key and velocity scale the peak, the fade before a
 * retrigger, legato, repeat mode, deferred sustain changes and release from silence. ticksIn
 * measures how long a state lasts, and makeUnitEnvelope builds an envelope whose peak is 1 at note
 * 24, so levels can be checked as plain fractions. The last test checks the mapVelocity table and
 * its clamping.
 */
#include "engine/Envelope.h"
#include "engine/Velocity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using korvane::Envelope;
using State = korvane::Envelope::State;

namespace
{
// Every envelope here is prepared at this rate, and expected tick counts are seconds × kRate.
constexpr double kRate = 44100.0;

/** Ticks until the envelope leaves the given state (limit + 1 if it never does). */
int ticksIn (Envelope& env, State state, int limit)
{
    int n = 0;

    // The test n <= limit lets the count reach limit + 1 when the state never ends, which is the
    // value callers see as a timeout.
    while (env.getState() == state && n <= limit)
    {
        env.tick();
        ++n;
    }

    return n;
}

/** An envelope at 44.1 kHz with a fixed, velocity-independent peak of 1 at note 24. */
Envelope makeUnitEnvelope (float attack, float decay, float sustain, float release)
{
    Envelope env;
    env.prepare (kRate);
    env.setVelocitySensitivity (1.0f);
    // The sustain is set before the stage times. A new sustain only takes effect when a later
    // setter recomputes the stages (see NewSustainWaitsForTheNextRecompute).
    env.setSustain (sustain);
    env.setAttack (attack);
    env.setDecay (decay);
    env.setRelease (release);
    return env;
}
} // namespace

//==============================================================================
TEST (EnvelopeTiming, AttackTimesMeasuredByTicking)
{
    // Attack1 at 127 and at 0: 10 (c^2 + 0.009)^2 seconds.
    for (const double seconds : { 10.0 * 1.009 * 1.009, 10.0 * 0.009 * 0.009 })
    {
        Envelope env = makeUnitEnvelope ((float) seconds, 1.0f, 0.5f, 1.0f);
        // Sensitivity 0.999 with velocity 126 puts the effective peak at about 1. It stays below 1
        // only by the small amount the 1 % tolerance absorbs.
        env.setVelocitySensitivity (0.999f);
        env.trigger (24, 126);

        const double expected = seconds * kRate;
        // At Attack1 0, 10 × 0.009² = 0.00081 s, about 36 ticks. At 127 it is about 10.18 s, or
        // 449000 ticks.
        const int ticks = ticksIn (env, State::attack, (int) (2 * expected) + 10);

        // The level sums single-precision steps, which runs a long attack about 0.4 % short.
        EXPECT_NEAR (ticks, expected, std::max (1.0, expected * 0.01)) << seconds << " s";
        // The attack ends exactly on the effective peak, with no overshoot.
        EXPECT_EQ (env.getLevel(), env.getEffectivePeak());
    }
}

TEST (EnvelopeTiming, DecayAndReleaseLastSustainShares)
{
    struct Case { float decay; float sustain; float release; };

    for (const auto& c : { Case { 1.0f, 0.25f, 2.0f }, Case { 0.5f, 0.8f, 1.0f } })
    {
        Envelope env = makeUnitEnvelope (0.0f, c.decay, c.sustain, c.release);
        env.trigger (24, 127);
        env.tick();  // zero attack: at the peak in one sample
        ASSERT_EQ (env.getState(), State::decay);

        // Decay covers only the distance from 1 down to the sustain level. For example, decay 1 s
        // with sustain 0.25 gives 0.75 × 44100 = 33075 ticks.
        const double decayTicks = (1.0 - c.sustain) * c.decay * kRate;
        EXPECT_NEAR (ticksIn (env, State::decay, 1000000), decayTicks, decayTicks * 0.002 + 2) << c.sustain;
        EXPECT_FLOAT_EQ (env.getLevel(), c.sustain);

        // Held: the level stays at the sustain level.
        for (int i = 0; i < 1000; ++i)
            ASSERT_FLOAT_EQ (env.tick(), c.sustain);

        env.release();
        // Release falls from the sustain level to 0. For example, sustain 0.25 with release 2 s
        // gives 0.5 × 44100 = 22050 ticks.
        const double releaseTicks = c.sustain * c.release * kRate;
        EXPECT_NEAR (ticksIn (env, State::release, 1000000), releaseTicks, releaseTicks * 0.002 + 2) << c.sustain;
        EXPECT_EQ (env.getState(), State::idle);
        EXPECT_EQ (env.getLevel(), 0.0f);
    }
}

TEST (EnvelopeTiming, ConstructionValuesOfBothRoles)
{
    struct Case { Envelope::Role role; double decayTicks; double releaseTicks; };
    const Case cases[] = {
        { Envelope::Role::amplitude, 1.0,             3.5 * kRate },   // sustain 1: no decay
        { Envelope::Role::filter,    2.5 * kRate,     0.0 },           // sustain 0: nothing to release
    };

    for (const auto& c : cases)
    {
        Envelope env (c.role);
        env.prepare (kRate);
        EXPECT_EQ (env.getState(), State::idle);
        EXPECT_EQ (env.getLevel(), 0.0f);
        EXPECT_FLOAT_EQ (env.getPeakBase(), 1.27f);

        env.trigger (60, 126);
        // Both roles attack in 0.1 s, which is 4410 ticks.
        EXPECT_NEAR (ticksIn (env, State::attack, 100000), 0.1 * kRate, 2.0);
        EXPECT_NEAR (ticksIn (env, State::decay, 1000000), c.decayTicks, c.decayTicks * 0.002 + 1);

        env.release();
        EXPECT_NEAR (ticksIn (env, State::release, 1000000), c.releaseTicks, c.releaseTicks * 0.002 + 1);
        EXPECT_EQ (env.getState(), State::idle);
    }

    // The filter role's release of 0.56 s, measured from the peak.
    Envelope env2 (Envelope::Role::filter);
    env2.prepare (kRate);
    env2.trigger (60, 126);
    ticksIn (env2, State::attack, 100000);
    env2.release();
    // Released straight from the peak, the filter role falls for its whole 0.56 s.
    EXPECT_NEAR (ticksIn (env2, State::release, 100000), 0.56 * kRate, 0.56 * kRate * 0.002 + 1);
}

//==============================================================================
TEST (EnvelopeLevels, KeyFactorScalesThePeak)
{
    struct Case { int note; float keyFactorSquared; };

    // The key factors are 1, 0.75 and 0.5 at notes 24, 60 and 96, which square to the listed
    // peaks.
    for (const auto& c : { Case { 24, 1.0f }, Case { 60, 0.5625f }, Case { 96, 0.25f } })
    {
        Envelope env = makeUnitEnvelope (0.0f, 1.0f, 1.0f, 1.0f);
        env.trigger (c.note, 127);
        EXPECT_FLOAT_EQ (env.tick(), c.keyFactorSquared) << "note " << c.note;
    }
}

TEST (EnvelopeLevels, VelocitySensitivitySetsThePeakBase)
{
    // Full sensitivity (the control at 9): the hardest note peaks at (126/127)^2.
    Envelope env = makeUnitEnvelope (0.0f, 1.0f, 1.0f, 1.0f);
    env.setVelocitySensitivity (0.999f);
    env.trigger (24, korvane::mapVelocity (127));
    // mapVelocity (127) is 126, and (126 / 127)² = 0.9843.
    EXPECT_NEAR (env.tick(), 0.984f, 0.0005f);

    // Least sensitivity (the control at 0): every velocity peaks within 0.999..1.0,
    // and a softer note never peaks above a harder one.
    float previous = 0.0f;

    for (int v = 1; v <= 127; ++v)
    {
        Envelope e = makeUnitEnvelope (0.0f, 1.0f, 1.0f, 1.0f);
        e.setVelocitySensitivity (0.001f);
        e.trigger (24, korvane::mapVelocity (v));
        const float peak = e.tick();

        ASSERT_GE (peak, 0.999f) << "velocity " << v;
        ASSERT_LE (peak, 1.0f) << "velocity " << v;
        // The peaks are checked across every velocity, so they must never fall as the velocity
        // rises.
        ASSERT_GE (peak, previous) << "velocity " << v;
        previous = peak;
    }
}

//==============================================================================
class EnvelopeRetrigger : public ::testing::Test
{
protected:
    /** Sounding at the sustain level 0.5, then given a slow attack of 1 s. */
    void SetUp() override
    {
        // A decay of 0.001 s reaches the 0.5 sustain within a few dozen ticks.
        env = makeUnitEnvelope (0.0f, 0.001f, 0.5f, 1.0f);
        env.trigger (24, 127);
        ticksIn (env, State::attack, 10);
        ticksIn (env, State::decay, 1000);
        ASSERT_EQ (env.getState(), State::sustain);
        ASSERT_FLOAT_EQ (env.getLevel(), 0.5f);
        // The slow attack is set only after the sustain is reached, so it applies just to the
        // retrigger under test.
        env.setAttack (1.0f);
    }

    Envelope env;
};

TEST_F (EnvelopeRetrigger, FadesFromHalfInFiftySamplesThenAttacks)
{
    env.trigger (24, 127);
    ASSERT_EQ (env.getState(), State::fade);

    float previous = env.getLevel();
    int n = 0;

    while (env.getState() == State::fade && n < 1000)
    {
        const float level = env.tick();
        ++n;

        if (env.getState() == State::fade)
        {
            EXPECT_NEAR (previous - level, 0.01f, 1.0e-5f);
        }

        previous = level;
    }

    // The fade drops 0.01 a tick from 0.5, so it reaches 0 in 50 ticks before the attack starts.
    EXPECT_EQ (n, 50);
    EXPECT_EQ (env.getLevel(), 0.0f);
    ASSERT_EQ (env.getState(), State::attack);
    // A 1 s attack to a peak of 1 climbs by 1 / 44100 each tick.
    EXPECT_NEAR (env.tick(), 1.0f / kRate, 1.0e-7);
}

TEST_F (EnvelopeRetrigger, FastAttackRetriggersWithoutFade)
{
    env.setAttack (0.0f);
    // With a zero attack the retrigger skips the fade and goes straight to the peak.
    env.trigger (24, 127);
    EXPECT_EQ (env.getState(), State::attack);
    EXPECT_FLOAT_EQ (env.tick(), 1.0f);
}

TEST_F (EnvelopeRetrigger, LegatoKeepsClimbingFromTheCurrentLevel)
{
    // Climb part of the way with the slow attack.
    env.setLegato (true);
    env.forceIdle();
    env.trigger (24, 127);

    for (int i = 0; i < 10000; ++i)
        env.tick();

    const float level = env.getLevel();
    const float peak = env.getEffectivePeak();
    ASSERT_GT (level, 0.2f);
    // 10000 ticks of a 1 s attack reach about 10000 / 44100 = 0.227.
    ASSERT_LT (level, 0.25f);

    // A softer, higher legato note: no fade, same peak, same step.
    env.trigger (60, 30);
    EXPECT_EQ (env.getState(), State::attack);
    EXPECT_EQ (env.getEffectivePeak(), peak);
    EXPECT_NEAR (env.tick() - level, 1.0f / kRate, 1.0e-6f);

    // From silence a legato trigger takes the new note's peak.
    env.forceIdle();
    env.trigger (60, 127);
    // From idle, a legato trigger takes the new note's own peak, 0.75² at note 60.
    EXPECT_FLOAT_EQ (env.getEffectivePeak(), 0.5625f);
}

//==============================================================================
TEST (EnvelopeRepeat, PulsesWhileHeldOnlyInRepeatMode)
{
    for (const bool repeat : { true, false })
    {
        // Attack 10 ms plus a full decay of 20 ms to sustain 0 gives a 30 ms cycle, about 33
        // restarts a second.
        Envelope env = makeUnitEnvelope (0.01f, 0.02f, 0.0f, 1.0f);
        env.setRepeat (repeat);
        env.trigger (24, 127);

        int restarts = 0;
        float low = 1.0f, high = 0.0f;
        State previous = env.getState();

        for (int i = 0; i < (int) kRate; ++i)
        {
            const float level = env.tick();

            if (previous != State::attack && env.getState() == State::attack)
                ++restarts;

            previous = env.getState();

            // The first 0.1 s is left out of the low and high readings so that only the settled
            // behaviour is measured.
            if (i > (int) (0.1 * kRate))
            {
                low = std::min (low, level);
                high = std::max (high, level);
            }
        }

        if (repeat)
        {
            // One attack-decay cycle every 30 ms.
            EXPECT_NEAR (restarts, 1.0 / 0.03, 1.0);
            EXPECT_EQ (low, 0.0f);
            EXPECT_FLOAT_EQ (high, 1.0f);
        }
        else
        {
            EXPECT_EQ (restarts, 0);
            EXPECT_EQ (env.getState(), State::sustain);
            // Without repeat, the envelope sits at sustain 0 long before the 0.1 s mark.
            EXPECT_EQ (high, 0.0f);
        }
    }
}

//==============================================================================
TEST (EnvelopeSustain, NewSustainWaitsForTheNextRecompute)
{
    Envelope env = makeUnitEnvelope (0.0f, 0.001f, 0.5f, 1.0f);
    env.trigger (24, 127);
    ticksIn (env, State::attack, 10);
    ticksIn (env, State::decay, 1000);
    ASSERT_EQ (env.getState(), State::sustain);

    env.setSustain (0.2f);
    EXPECT_EQ (env.getSustain(), 0.2f);

    // The new sustain of 0.2 is stored but not used, so the level holds at 0.5.
    for (int i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ (env.tick(), 0.5f);

    env.setDecay (0.001f);
    // setDecay recomputes the stages, and the very next tick reads the new sustain.
    EXPECT_FLOAT_EQ (env.tick(), 0.2f);
}

TEST (EnvelopeSustain, ReleaseOfASilentEnvelopeGoesIdleAtOnce)
{
    Envelope env = makeUnitEnvelope (1.0f, 1.0f, 1.0f, 1.0f);
    env.trigger (24, 127);
    // Released before any tick, the level is still 0, so the envelope goes straight to idle
    // instead of into release.
    env.release();  // no tick yet: level 0
    EXPECT_EQ (env.getState(), State::idle);

    env.trigger (24, 127);
    // One tick of the 1 s attack gives a nonzero level, so this release is a real one.
    env.tick();
    env.release();
    EXPECT_EQ (env.getState(), State::release);

    env.forceIdle();
    EXPECT_EQ (env.getState(), State::idle);
    EXPECT_EQ (env.getLevel(), 0.0f);
    EXPECT_EQ (env.tick(), 0.0f);
}

//==============================================================================
TEST (VelocityMapping, MapsMidiVelocityAndClampsOutOfRange)
{
    // Velocity 0 and negative values map like 1, to 3. Values above 127 map like 127, to 126.
    const std::pair<int, int> cases[] = { { 1, 3 }, { 32, 35 }, { 64, 60 }, { 100, 92 }, { 127, 126 },
                                          { 0, 3 }, { -5, 3 }, { 128, 126 }, { 1000, 126 } };

    for (const auto& [velocity, mapped] : cases)
        EXPECT_EQ (korvane::mapVelocity (velocity), mapped) << "velocity " << velocity;

    // The mapping never decreases across 1..127.
    for (int v = 2; v <= 127; ++v)
        ASSERT_GE (korvane::mapVelocity (v), korvane::mapVelocity (v - 1)) << "velocity " << v;
}
