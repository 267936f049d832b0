#include "engine/OutputStage.h"

#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using korvane::OutputStage;
using korvane::RandomSource;

namespace
{
constexpr float kRate = 44100.0f;

/** An output stage with the given controls, its gain ramp already settled. */
struct Stage
{
    explicit Stage (float volume = 1.0f, float boost = 0.0f, float echo = 0.0f, bool presence = false,
                    float sampleRate = kRate)
        : stage (sampleRate), rate (sampleRate)
    {
        stage.setVolume (volume);
        stage.setBoost (boost);
        stage.setEcho (echo);
        stage.setPresence (presence);

        // Settle the 10 ms gain and 100 ms echo ramps on silence.
        for (int n = 0; n < (int) (0.2f * sampleRate); ++n)
            stage.process (0.0f, random);
    }

    float process (float x) { return stage.process (x, random); }

    std::vector<float> render (const std::vector<float>& input)
    {
        std::vector<float> out (input.size());

        for (size_t n = 0; n < input.size(); ++n)
            out[n] = process (input[n]);

        return out;
    }

    double gainAt (double hz) { return signal_measure::sineGain ([this] (float x) { return process (x); }, hz, rate, 0.1); }

    OutputStage stage;
    RandomSource random;
    float rate;
};

/** A sine one sample past its upward zero crossing, so it starts positive. */
std::vector<float> sine (double hz, double amplitude, int samples, float rate = kRate)
{
    std::vector<float> out ((size_t) samples);

    for (size_t n = 0; n < out.size(); ++n)
        out[n] = (float) (amplitude * std::sin (2.0 * signal_measure::kPi * hz * (double) (n + 1) / rate));

    return out;
}

std::vector<float> noiseBurst (int burstSamples, int totalSamples, float amplitude, std::uint64_t seed)
{
    RandomSource random (seed);
    std::vector<float> out ((size_t) totalSamples, 0.0f);

    for (int n = 0; n < burstSamples; ++n)
        out[(size_t) n] = amplitude * random.nextBipolar();

    return out;
}
} // namespace

//==============================================================================
struct GainCase
{
    int volume;
    float sampleRate;
    float expectedGain;
};

void PrintTo (const GainCase& c, std::ostream* os)
{
    *os << "volume " << c.volume << " at " << c.sampleRate << " Hz";
}

class OutputStageMasterGain : public ::testing::TestWithParam<GainCase> {};

TEST_P (OutputStageMasterGain, ReachesItsTargetAfterTenMilliseconds)
{
    const auto& c = GetParam();
    OutputStage stage (c.sampleRate);
    RandomSource random;
    stage.setVolume ((float) c.volume / 127.0f);

    const int steps = (int) std::floor (c.sampleRate * 0.01f);

    for (int n = 0; n < steps / 2; ++n)
        stage.process (0.0f, random);

    EXPECT_NEAR (stage.getMasterGain(), 0.5f * c.expectedGain, 0.01f * c.expectedGain) << "a straight ramp";

    for (int n = steps / 2; n < steps - 1; ++n)
        stage.process (0.0f, random);

    EXPECT_LT (stage.getMasterGain(), c.expectedGain);
    stage.process (0.0f, random);
    EXPECT_NEAR (stage.getMasterGain(), c.expectedGain, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P (Volumes, OutputStageMasterGain, ::testing::Values (
    GainCase { 127, 44100.0f, 0.628f },
    GainCase { 64, 44100.0f, 0.15948f },   // 0.628 * (64/127)^2
    GainCase { 127, 48000.0f, 0.628f },
    GainCase { 64, 96000.0f, 0.15948f }));

TEST (OutputStageMasterGainSignal, Volume64IsAQuarterOf127)
{
    // The gain follows the square of the control: (64/127)^2 = 0.254.
    Stage full (1.0f), half (64.0f / 127.0f);
    EXPECT_NEAR (half.gainAt (1000.0) / full.gainAt (1000.0), 0.25395, 0.0025);
}

//==============================================================================
TEST (OutputStageBoost, StaysOffAtOnePercentAndBelow)
{
    Stage boosted (1.0f, 1.0f / 127.0f), plain (1.0f, 0.0f);
    const auto input = sine (200.0, 0.5, (int) kRate);

    EXPECT_EQ (boosted.render (input), plain.render (input));
    EXPECT_FALSE (boosted.stage.isBoostActive());
}

struct SwitchCase
{
    const char* name;
    float boost;
    bool presence;
};

void PrintTo (const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutputStageSwitching : public ::testing::TestWithParam<SwitchCase> {};

TEST_P (OutputStageSwitching, WaitsForAFallingZeroCrossing)
{
    const auto& c = GetParam();
    Stage switched, plain;

    // A positive DC level never crosses zero downwards: the change stays pending.
    const std::vector<float> dc ((size_t) kRate / 10, 0.3f);
    switched.stage.setBoost (c.boost);
    switched.stage.setPresence (c.presence);
    EXPECT_EQ (switched.render (dc), plain.render (dc));

    // A 200 Hz sine that starts rising: the first falling crossing is half a period in
    // (110.25 samples after its own start, one sample before the input's first sample).
    const auto input = sine (200.0, 0.5, 2000);
    const auto a = switched.render (input), b = plain.render (input);

    size_t firstDifference = 0;

    while (firstDifference < a.size() && a[firstDifference] == b[firstDifference])
        ++firstDifference;

    ASSERT_LT (firstDifference, a.size()) << "the stage never switched on";
    ASSERT_GT (firstDifference, 0u);
    EXPECT_LE (input[firstDifference], 0.0f);
    EXPECT_GT (input[firstDifference - 1], 0.0f);
    EXPECT_NEAR ((double) firstDifference, 44100.0 / 400.0 - 1.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P (Stages, OutputStageSwitching, ::testing::Values (
    SwitchCase { "Boost", 2.0f / 127.0f, false },
    SwitchCase { "Presence", 0.0f, true }),
    [] (const ::testing::TestParamInfo<SwitchCase>& p) { return std::string (p.param.name); });

TEST (OutputStageBoost, SwitchesOffAtAFallingZeroCrossingToo)
{
    Stage stage (1.0f, 1.0f);
    stage.render (sine (200.0, 0.5, 2000));
    ASSERT_TRUE (stage.stage.isBoostActive());

    stage.stage.setBoost (0.0f);
    stage.render (std::vector<float> (1000, 0.3f));
    EXPECT_TRUE (stage.stage.isBoostActive());

    stage.process (0.3f);
    stage.process (-0.1f);
    EXPECT_FALSE (stage.stage.isBoostActive());
}

//==============================================================================
TEST (OutputStageEcho, TapsAt60100And140Milliseconds)
{
    Stage stage (1.0f, 0.0f, 1.0f);

    std::vector<float> input ((size_t) (0.15f * kRate), 0.0f);
    input[0] = 1.0f;
    const auto out = stage.render (input);

    // Each tap starts a new echo with a sharp edge; between taps the filtered echo is
    // smooth, so the second difference shows where taps land.
    std::vector<double> curvature (out.size(), 0.0);
    const size_t skip = (size_t) (0.005f * kRate);  // past the dry impulse
    double largest = 0.0;

    for (size_t n = skip; n < out.size(); ++n)
    {
        curvature[n] = std::abs ((double) out[n] - 2.0 * out[n - 1] + out[n - 2]);
        largest = std::max (largest, curvature[n]);
    }

    std::vector<size_t> onsets;

    for (size_t n = skip; n < out.size(); ++n)
        if (curvature[n] > 0.3 * largest && (onsets.empty() || n - onsets.back() > (size_t) (0.002f * kRate)))
            onsets.push_back (n);

    ASSERT_EQ (onsets.size(), 3u);

    const double expectedMs[] = { 60.0, 100.0, 140.0 };
    const double polarity[] = { -1.0, 1.0, 1.0 };  // A + B - C

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (onsets[i] * 1000.0 / kRate, expectedMs[i], 0.1);
        // Each echo starts with a short spike (a few samples) in the direction of its tap.
        const size_t n = onsets[i];
        const double spike = (double) out[n] + out[n + 1] + out[n + 2] - 3.0 * out[n - 2];
        EXPECT_GT (spike * polarity[i], 0.0) << "tap " << i;
    }
}

TEST (OutputStageEcho, DecaysWithSilentInput)
{
    for (const float rate : { 22050.0f, 44100.0f, 192000.0f })
    {
        Stage stage (1.0f, 0.0f, 1.0f, false, rate);
        const int window = (int) rate / 2;
        stage.render (noiseBurst (window, window, 0.5f, 1));

        std::vector<double> rms;

        for (int w = 0; w < 20; ++w)
        {
            double energy = 0.0;

            for (int n = 0; n < window; ++n)
            {
                const double y = stage.process (0.0f);
                energy += y * y;
            }

            rms.push_back (std::sqrt (energy / window));
        }

        ASSERT_GT (rms[0], 1e-3) << "no echo at " << rate << " Hz";

        for (size_t w = 1; w < rms.size(); ++w)
            EXPECT_LT (rms[w], rms[w - 1]) << rate << " Hz, window " << w;

        EXPECT_LT (rms[10], 1e-3 * rms[0]) << rate << " Hz";
    }
}

TEST (OutputStageEcho, ClearingEmptiesTheLines)
{
    Stage cleared (1.0f, 0.0f, 1.0f), kept (1.0f, 0.0f, 1.0f);
    const auto burst = noiseBurst ((int) kRate / 2, (int) kRate / 2, 0.5f, 2);
    cleared.render (burst);
    kept.render (burst);

    cleared.stage.clearEcho();

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (cleared.stage.getEcho().getLine (i).isSilent());

    // Only the output filters' short tails remain.
    const std::vector<float> silence ((size_t) kRate);
    const auto a = cleared.render (silence), b = kept.render (silence);
    EXPECT_EQ (a.back(), 0.0f);
    EXPECT_NE (b.back(), 0.0f);
}

TEST (OutputStageEcho, EveryClearEmptiesWhatWasWrittenSinceTheLast)
{
    // A clear zeroes only the span written since the previous one. The third burst
    // carries the lines' write index past their end, the last outlasts the lines.
    Stage stage (1.0f, 0.0f, 1.0f);

    for (const float seconds : { 0.5f, 2.2f, 0.2f, 3.5f })
    {
        const int n = (int) (seconds * kRate);
        stage.render (noiseBurst (n, n, 0.5f, 3));
        stage.stage.clearEcho();

        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (stage.stage.getEcho().getLine (i).isSilent()) << seconds << " s, line " << i;
    }
}

//==============================================================================
TEST (OutputStageSilence, ZeroInStaysExactlyZero)
{
    // Everything on: boost cannot switch on without a falling crossing, the echo lines
    // hold zeros and every filter is at rest.
    Stage stage (1.0f, 1.0f, 1.0f, true);

    for (const float y : stage.render (std::vector<float> ((size_t) kRate, 0.0f)))
        ASSERT_EQ (y, 0.0f);
}

TEST (OutputStageSilence, SettlesToExactZeroAfterEchoAndPresence)
{
    Stage stage (1.0f, 0.0f, 1.0f, true);
    stage.render (noiseBurst ((int) kRate / 2, (int) kRate / 2, 0.5f, 3));

    // The echo falls by about 1/e every half second; from full scale to the flush level
    // (some 70 times 1/e) takes under half a minute.
    int lastNonZero = -1;

    for (int n = 0; n < (int) kRate * 60; ++n)
        if (stage.process (0.0f) != 0.0f)
            lastNonZero = n;

    EXPECT_GE (lastNonZero, 0);
    EXPECT_LT (lastNonZero, (int) kRate * 45);
}

TEST (OutputStageSilence, SettledStageIsExactlyAFreshOne)
{
    // Once silence has cleared every state, the stage stops running its chain; what it
    // then does with a new sound must be exactly what a fresh stage does with it.
    // (Presence stays off: a fresh stage's presence switch waits for its first crossing.)
    const auto burst = noiseBurst ((int) kRate / 4, (int) kRate / 4, 0.5f, 7);
    Stage used (0.8f);
    used.render (burst);
    EXPECT_FALSE (used.stage.isSettled());

    const auto silence = used.render (std::vector<float> ((size_t) kRate * 20, 0.0f));
    ASSERT_TRUE (used.stage.isSettled());
    EXPECT_EQ (std::signbit (silence.back()), false);

    Stage fresh (0.8f);
    const auto expected = fresh.render (burst);
    const auto actual = used.render (burst);

    for (size_t n = 0; n < burst.size(); ++n)
        ASSERT_EQ (std::memcmp (&expected[n], &actual[n], sizeof (float)), 0) << "sample " << n;
}

TEST (OutputStageSilence, EveryControlChangeAndActiveBoostKeepTheChainRunning)
{
    Stage stage;
    ASSERT_TRUE (stage.stage.isSettled());

    const std::function<void (OutputStage&)> changes[] = {
        [] (OutputStage& s) { s.setVolume (0.5f); },
        [] (OutputStage& s) { s.setEcho (0.5f); },
        [] (OutputStage& s) { s.setPresence (true); },
        [] (OutputStage& s) { s.setBoost (0.5f); },
        [] (OutputStage& s) { s.clearEcho(); },
        [] (OutputStage& s) { s.setEcho (0.0f); },
    };

    for (const auto& change : changes)
    {
        change (stage.stage);
        EXPECT_FALSE (stage.stage.isSettled());
        stage.render (std::vector<float> ((size_t) kRate * 30, 0.0f));
    }

    // Settled again once the echo is off and its tail gone, with presence on and the
    // boost wanted but not yet switched in.
    EXPECT_TRUE (stage.stage.isSettled());

    // A sound wakes it; an active boost feeds its band-pass an offset, so the stage
    // keeps running through any silence that follows.
    stage.render (sine (200.0, 0.5, 300));
    ASSERT_TRUE (stage.stage.isBoostActive());
    stage.render (std::vector<float> ((size_t) kRate * 5, 0.0f));
    EXPECT_FALSE (stage.stage.isSettled());
}

TEST (OutputStageSilence, BoostOffsetTransientDiesAway)
{
    // Switching the boost on feeds its band-pass a -0.5 step; what remains after it has
    // rung out is float rounding, far below anything audible.
    Stage stage (1.0f, 1.0f);
    stage.render (sine (200.0, 0.5, 300));
    ASSERT_TRUE (stage.stage.isBoostActive());

    const auto out = stage.render (std::vector<float> ((size_t) kRate * 5, 0.0f));
    EXPECT_GT (std::abs (out[100]), 1e-3f);

    for (size_t n = (size_t) kRate * 4; n < out.size(); ++n)
        ASSERT_LT (std::abs (out[n]), 1e-6f);
}

TEST (OutputStageSilence, QuietDcIsRemovedNotPassed)
{
    // The 25 Hz high-pass must block DC at any level; snapping its small states to
    // zero while a quiet signal flows would let a DC below about 4e-6 through.
    for (const float level : { 1e-6f, 1e-3f })
    {
        Stage stage;
        const auto out = stage.render (std::vector<float> ((size_t) kRate * 2, level));
        EXPECT_LT (std::abs (out.back()), 1e-3f * level) << level;
    }
}

//==============================================================================
struct ResponseCase
{
    double hz;
    double low, high;  // accepted range of the measured ratio
};

void PrintTo (const ResponseCase& c, std::ostream* os)
{
    *os << c.hz << " Hz";
}

class OutputStageFilters : public ::testing::TestWithParam<ResponseCase> {};

TEST_P (OutputStageFilters, OutputChainGainRelativeToTheMasterGain)
{
    // Output filters: 18 kHz low-pass, +4 dB shelf from 5 kHz, 25 Hz high-pass.
    const auto& c = GetParam();
    const double ratio = Stage().gainAt (c.hz) / 0.628;
    EXPECT_GE (ratio, c.low) << c.hz << " Hz";
    EXPECT_LE (ratio, c.high) << c.hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (At44k, OutputStageFilters, ::testing::Values (
    ResponseCase { 20.0, 0.51, 0.57 },       // second-order 25 Hz high-pass: 0.54
    ResponseCase { 1000.0, 0.97, 1.03 },     // flat
    ResponseCase { 10000.0, 1.50, 1.62 },    // most of the +4 dB (1.58) shelf
    ResponseCase { 20000.0, 0.0, 0.5 }));    // past the 18 kHz low-pass

class OutputStagePresence : public ::testing::TestWithParam<ResponseCase> {};

TEST_P (OutputStagePresence, GainRelativeToPresenceOff)
{
    // Presence: +6 dB bell at 8 kHz (Q 0.1), -4 dB bell at 120 Hz (Q 0.9), 40 Hz high-pass.
    const auto& c = GetParam();
    const double ratio = Stage (1.0f, 0.0f, 0.0f, true).gainAt (c.hz) / Stage().gainAt (c.hz);
    EXPECT_GE (ratio, c.low) << c.hz << " Hz";
    EXPECT_LE (ratio, c.high) << c.hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P (At44k, OutputStagePresence, ::testing::Values (
    ResponseCase { 20.0, 0.0, 0.3 },         // below the 40 Hz high-pass
    ResponseCase { 120.0, 0.60, 0.67 },      // -4 dB = 0.63
    ResponseCase { 8000.0, 1.90, 2.10 }));   // +6 dB = 2.0

//==============================================================================
TEST (OutputStageBlocks, GiveExactlyTheSamplesOfSingleCalls)
{
    // Plain stretches (with and without presence), a presence change waiting for its
    // zero crossing, a volume ramp, echo and boost, and silence settling in between.
    struct Change
    {
        int atBlock;
        std::function<void (OutputStage&)> apply;
    };

    const Change changes[] = {
        { 4, [] (OutputStage& s) { s.setPresence (true); } },
        { 9, [] (OutputStage& s) { s.setVolume (0.4f); } },
        { 14, [] (OutputStage& s) { s.setEcho (0.6f); } },
        { 20, [] (OutputStage& s) { s.setBoost (0.8f); } },
        { 26, [] (OutputStage& s) { s.setBoost (0.0f); s.setEcho (0.0f); s.setPresence (false); } },
    };

    Stage single, blocks;
    const auto input = noiseBurst (20000, 44000, 0.7f, 5);
    const int blockLengths[] = { 32, 7, 1, 32, 19, 32, 3 };
    size_t position = 0;

    for (int block = 0; position < input.size(); ++block)
    {
        for (const auto& change : changes)
            if (change.atBlock == block)
            {
                change.apply (single.stage);
                change.apply (blocks.stage);
            }

        const size_t length = std::min (input.size() - position, (size_t) blockLengths[block % 7] * 40);
        std::vector<float> buffer (input.begin() + (long) position, input.begin() + (long) (position + length));
        blocks.stage.processBlock (buffer.data(), (int) length, blocks.random);

        for (size_t n = 0; n < length; ++n)
        {
            const float expected = single.process (input[position + n]);
            ASSERT_EQ (0, std::memcmp (&expected, &buffer[n], sizeof (float)))
                << "block " << block << ", sample " << position + n << ": " << expected << " vs " << buffer[n];
        }

        position += length;
    }

    // Everything off and silent for the last half second: both have settled alike.
    EXPECT_TRUE (single.stage.isSettled());
    EXPECT_TRUE (blocks.stage.isSettled());
}
