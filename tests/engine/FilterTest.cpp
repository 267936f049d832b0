#include "engine/ClassicFilter.h"
#include "engine/DspUtil.h"
#include "engine/RandomSource.h"
#include "engine/ZdfFilter.h"

#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using korvane::ClassicFilter;
using korvane::ZdfFilter;

namespace
{
/** Either filter kind behind one interface, set up the way a voice uses it:
    quality 0 and 1 are the classic filter, 2 the zero-delay-feedback one. */
struct VoiceFilter
{
    VoiceFilter (int qualityToUse, float sampleRate, int modeToUse, float resonance, float s,
                 bool keyTracking = false, int note = 60)
        : quality (qualityToUse), mode (modeToUse)
    {
        classic.prepare (sampleRate);
        classic.setQuality (quality);
        classic.setMode (mode);
        classic.setResonance (resonance);
        classic.setKeyTracking (keyTracking);
        classic.setNote (note);
        classic.updateCutoff (s);

        zdf.prepare (sampleRate);
        zdf.setKeyTracking (keyTracking);
        zdf.setNote (note);
        zdf.updateCoefficients (s, resonance);
    }

    float process (float x) { return quality < 2 ? classic.process (x) : zdf.process (x, mode); }
    float cutoffHz() const  { return quality < 2 ? classic.getCutoffHz() : zdf.getCutoffHz(); }

    int quality, mode;
    ClassicFilter classic;
    ZdfFilter zdf;
};

/** Frequency at which the band-pass output rings after a small impulse. */
double ringingFrequency (VoiceFilter& filter, float sampleRate, double seconds)
{
    std::vector<float> out ((size_t) (seconds * sampleRate));

    for (size_t n = 0; n < out.size(); ++n)
        out[n] = filter.process (n == 0 ? 0.01f : 0.0f);

    // Skip the first 5 ms, where the input stages' own transients still show.
    return signal_measure::crossingFrequency (out, sampleRate, (size_t) (0.005 * sampleRate));
}

/** s that puts the cutoff of a quality at about 1 kHz (without key tracking). */
float controlFor1kHz (int quality)
{
    return quality < 2 ? std::sqrt ((1000.0f - 100.0f) / 6460.0f)
                       : std::sqrt ((1000.0f - 25.0f) / 8000.0f);
}
} // namespace

//==============================================================================
struct TuningCase
{
    int quality;
    float sampleRate;
    float s;
    bool keyTracking;
    int note;
    double expectedHz;
    double tolerance;  // relative
};

void PrintTo (const TuningCase& c, std::ostream* os)
{
    *os << "quality " << c.quality << " at " << c.sampleRate << " Hz, s " << c.s << (c.keyTracking ? ", key tracked note " : ", note ") << c.note;
}

class FilterTuning : public ::testing::TestWithParam<TuningCase> {};

TEST_P (FilterTuning, ResonantFrequencyMatchesTheCutoff)
{
    const auto& c = GetParam();
    VoiceFilter filter (c.quality, c.sampleRate, 1, 1.0f, c.s, c.keyTracking, c.note);

    const double measured = ringingFrequency (filter, c.sampleRate, c.expectedHz < 200.0 ? 2.0 : 0.3);
    EXPECT_NEAR (measured, c.expectedHz, c.expectedHz * c.tolerance)
        << "quality " << c.quality << ", " << c.sampleRate << " Hz, s = " << c.s;
}

INSTANTIATE_TEST_SUITE_P (Limits, FilterTuning, ::testing::Values (
    // Classic: s = 0 gives the 100 Hz floor, s = 1 gives 6460 + 100, limited to 6500.
    TuningCase { 0, 96000.0f, 0.0f, false, 60, 100.0, 0.02 },
    TuningCase { 0, 96000.0f, 1.0f, false, 60, 6500.0, 0.02 },
    TuningCase { 1, 96000.0f, 1.5f, false, 60, 6500.0, 0.02 },
    TuningCase { 0, 96000.0f, 0.5f, false, 60, 0.25 * 6460.0 + 100.0, 0.02 },
    TuningCase { 0, 44100.0f, 0.0f, false, 60, 100.0, 0.02 },
    // Near a seventh of the rate the two-integrator loop tunes about 6 % sharp.
    TuningCase { 0, 44100.0f, 1.0f, false, 60, 6500.0, 0.08 },
    // Zero-delay feedback, prewarped at twice the rate: exact at any cutoff.
    // s = 0 gives 25 Hz; s = 1 gives 8025, limited to 8000.
    TuningCase { 2, 44100.0f, 0.0f, false, 60, 25.0, 0.01 },
    TuningCase { 2, 44100.0f, 1.0f, false, 60, 8000.0, 0.01 },
    TuningCase { 2, 22050.0f, 1.5f, false, 60, 8000.0, 0.01 },
    TuningCase { 2, 48000.0f, 0.5f, false, 60, 0.25 * 8000.0 + 25.0, 0.01 },
    // Key tracked at s = 0.3: x = (0.09 + 0.02) * 0.06 * t, t = 16.35 Hz at note 60 and
    // 32.70 Hz at note 72, giving 0.1079 and 0.2158; fc = x * 8000 - 75.
    TuningCase { 2, 44100.0f, 0.3f, true, 60, 0.10792 * 8000.0 - 75.0, 0.01 },
    TuningCase { 2, 44100.0f, 0.3f, true, 72, 0.21584 * 8000.0 - 75.0, 0.01 }));

//==============================================================================
TEST (ClassicFilterKeyTracking, CutoffDoublesPerOctaveAndStopsBelowNote48)
{
    // s = 0.3 keeps notes 48..84 between the 100 and 6500 Hz limits.
    const auto ringAt = [] (int note)
    {
        VoiceFilter filter (0, 96000.0f, 1, 1.0f, 0.3f, true, note);
        return ringingFrequency (filter, 96000.0f, 0.5);
    };

    const double f48 = ringAt (48), f60 = ringAt (60), f72 = ringAt (72), f84 = ringAt (84);

    EXPECT_NEAR (f60 / f48, 2.0, 0.02);
    EXPECT_NEAR (f72 / f60, 2.0, 0.02);
    EXPECT_NEAR (f84 / f72, 2.0, 0.02);
    EXPECT_DOUBLE_EQ (ringAt (30), f48);

    // Without key tracking the note does not matter.
    VoiceFilter low (0, 96000.0f, 1, 1.0f, 0.3f, false, 48), high (0, 96000.0f, 1, 1.0f, 0.3f, false, 84);
    EXPECT_DOUBLE_EQ (ringingFrequency (low, 96000.0f, 0.5), ringingFrequency (high, 96000.0f, 0.5));
}

//==============================================================================
TEST (ClassicFilterCutoff, StaysWithinItsLimitsForAnyControl)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct { float s; float expectedHz; } cases[] = {
        { 0.0f, 100.0f },       // x * 6460 + 100 at x = 0: the lower limit itself
        { 0.5f, 0.25f * 6460.0f + 100.0f },
        { 0.99f, 0.99f * 0.99f * 6460.0f + 100.0f },
        { 1.0f, 6500.0f },      // 6560 asked
        { -3.0f, 6500.0f },
        { inf, 6500.0f },
        { -inf, 6500.0f },
        { nan, 100.0f },
    };

    for (const auto& c : cases)
    {
        ClassicFilter filter;
        filter.updateCutoff (0.5f);    // a cutoff that no case keeps
        filter.updateCutoff (c.s);
        EXPECT_EQ (filter.getCutoffHz(), c.expectedHz) << "s = " << c.s;
        EXPECT_TRUE (std::isfinite (filter.getIntegratorCoefficient())) << "s = " << c.s;
    }

    // Key tracking at a low note asks for less than 100 Hz.
    ClassicFilter tracked;
    tracked.setKeyTracking (true);
    tracked.setNote (48);
    tracked.updateCutoff (0.0f);
    EXPECT_EQ (tracked.getCutoffHz(), 100.0f);
}

//==============================================================================
TEST (ClassicFilterDamping, ResonanceBelow38HasNoEffectAnd127PeaksAtTheCutoff)
{
    constexpr float rate = 44100.0f;
    const float s = controlFor1kHz (0);

    // 0/127 and 38/127 both sit under the 0.3 floor: identical output on noise.
    {
        VoiceFilter a (0, rate, 0, 0.0f, s), b (0, rate, 0, 38.0f / 127.0f, s), c (0, rate, 0, 39.0f / 127.0f, s);
        korvane::RandomSource random (7);
        bool cDiffers = false;

        for (int n = 0; n < 4096; ++n)
        {
            const float x = 0.2f * random.nextBipolar();
            const float ya = a.process (x), yb = b.process (x), yc = c.process (x);
            ASSERT_EQ (ya, yb) << "sample " << n;
            cDiffers = cDiffers || ya != yc;
        }

        EXPECT_TRUE (cDiffers) << "resonance 39 should already change the damping";
    }

    // Low-pass gain at the cutoff is 1/k: 1/1.4 at resonance 0, 1/0.064 at 127, so the
    // peak rises 21.9 times while the pass band well below stays put. Taking ratios at
    // the same frequency cancels the input stages' own colouring.
    const auto gainAt = [&] (float resonance, double hz)
    {
        VoiceFilter f (0, rate, 0, resonance, s);
        return signal_measure::sineGain ([&] (float x) { return f.process (x); }, hz, rate, 0.001, 0.5, 0.2);
    };

    const double fc = VoiceFilter (0, rate, 0, 1.0f, s).cutoffHz();
    EXPECT_NEAR (gainAt (1.0f, fc) / gainAt (0.0f, fc), 1.4 / 0.064, 0.1 * 1.4 / 0.064);
    EXPECT_NEAR (gainAt (1.0f, fc / 8.0) / gainAt (0.0f, fc / 8.0), 1.0, 0.1);
}

//==============================================================================
struct ModeCase
{
    int quality;
    int mode;
};

void PrintTo (const ModeCase& c, std::ostream* os)
{
    *os << "quality " << c.quality << ", mode " << c.mode;
}

class FilterModeResponse : public ::testing::TestWithParam<ModeCase> {};

TEST_P (FilterModeResponse, PassesAndStopsTheRightBands)
{
    const int quality = GetParam().quality;
    const int mode = GetParam().mode;
    constexpr float rate = 44100.0f;

    const auto gainAt = [&] (double hz)
    {
        VoiceFilter f (quality, rate, mode, 0.0f, controlFor1kHz (quality));
        return signal_measure::sineGain ([&] (float x) { return f.process (x); }, hz, rate);
    };

    const double below = gainAt (125.0), at = gainAt (1000.0), above = gainAt (8000.0);

    switch (mode)
    {
        case 0:  // three octaves either side of a 12 dB/octave corner
            EXPECT_GT (below, 10.0 * above);
            EXPECT_GT (below, 0.5);
            break;
        case 1:
            EXPECT_GT (at, 3.0 * below);
            EXPECT_GT (at, 3.0 * above);
            break;
        case 2:
            EXPECT_GT (above, 10.0 * below);
            EXPECT_GT (above, 0.5);
            break;
        default:
            FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P (AllQualities, FilterModeResponse, ::testing::Values (
    ModeCase { 0, 0 }, ModeCase { 0, 1 }, ModeCase { 0, 2 },
    ModeCase { 1, 0 }, ModeCase { 1, 1 }, ModeCase { 1, 2 },
    ModeCase { 2, 0 }, ModeCase { 2, 1 }, ModeCase { 2, 2 }),
    [] (const ::testing::TestParamInfo<ModeCase>& p) { return "Quality" + std::to_string (p.param.quality) + "Mode" + std::to_string (p.param.mode); });

//==============================================================================
TEST (ZdfFilterOutputs, LowBandAndHighRebuildTheInput)
{
    // The state-variable outputs satisfy high + k * band + low = input, so the three
    // modes run side by side add back up to 1.2 times the input.
    korvane::RandomSource random (11);

    for (const float resonance : { 0.0f, 0.5f, 1.0f })
    {
        ZdfFilter f[3];

        for (auto& filter : f)
            filter.updateCoefficients (0.4f, resonance);

        const float k = f[0].getDamping();

        for (int n = 0; n < 2000; ++n)
        {
            const float x = random.nextBipolar();
            const float sum = f[0].process (x, 0) + k * f[1].process (x, 1) + f[2].process (x, 2);
            ASSERT_NEAR (sum, 1.2f * x, 1e-4f * (1.0f + std::abs (sum))) << "resonance " << resonance << ", sample " << n;
        }
    }
}

TEST (ZdfFilterCoefficients, RepeatedControlsAndANewRateGiveWhatAFreshFilterGives)
{
    // The filter skips recomputing its coefficients while the control asks for the
    // cutoff it already has; a new rate, a new note under key tracking and a new
    // resonance must still take effect exactly.
    struct Step
    {
        float rate;
        bool keyTracking;
        int note;
        float s, r;
    };

    const Step steps[] = {
        { 44100.0f, false, 60, 0.5f, 0.3f },
        { 44100.0f, false, 60, 0.5f, 0.3f },
        { 96000.0f, false, 60, 0.5f, 0.3f },
        { 96000.0f, true, 60, 0.5f, 0.3f },
        { 96000.0f, true, 72, 0.5f, 0.3f },
        { 96000.0f, true, 72, 0.5f, 0.9f },
    };

    ZdfFilter reused;
    float reusedRate = 44100.0f;
    korvane::RandomSource random (11);

    for (const auto& step : steps)
    {
        ZdfFilter fresh;
        fresh.prepare (step.rate);
        fresh.setKeyTracking (step.keyTracking);
        fresh.setNote (step.note);
        fresh.updateCoefficients (step.s, step.r);

        if (step.rate != reusedRate)
        {
            reused.prepare (step.rate);
            reusedRate = step.rate;
        }

        reused.setKeyTracking (step.keyTracking);
        reused.setNote (step.note);
        reused.reset();

        for (int n = 0; n < 3; ++n)
            reused.updateCoefficients (step.s, step.r);

        for (int n = 0; n < 2000; ++n)
        {
            const float x = random.nextBipolar();
            ASSERT_EQ (reused.process (x, 0), fresh.process (x, 0)) << "rate " << step.rate << " note " << step.note;
        }
    }
}

TEST (FilterModeOutOfRange, ClassicRepeatsItsLastOutputAndZdfFallsSilent)
{
    korvane::RandomSource random (3);
    VoiceFilter classic (0, 44100.0f, 0, 0.5f, 0.5f), classicRef (0, 44100.0f, 0, 0.5f, 0.5f);
    VoiceFilter zdf (2, 44100.0f, 0, 0.5f, 0.5f), zdfRef (2, 44100.0f, 0, 0.5f, 0.5f);

    float last = 0.0f;

    for (int n = 0; n < 500; ++n)
    {
        const float x = random.nextBipolar();
        last = classic.process (x);
        classicRef.process (x);
        zdf.process (x);
        zdfRef.process (x);
    }

    ASSERT_NE (last, 0.0f);
    classic.classic.setMode (3);
    zdf.mode = -1;

    for (int n = 0; n < 500; ++n)
    {
        const float x = random.nextBipolar();
        ASSERT_EQ (classic.process (x), last);
        ASSERT_EQ (zdf.process (x), 0.0f);
        classicRef.process (x);
        zdfRef.process (x);
    }

    // The states kept running, so going back to low-pass continues seamlessly.
    classic.classic.setMode (0);
    zdf.mode = 0;

    for (int n = 0; n < 100; ++n)
    {
        const float x = random.nextBipolar();
        ASSERT_EQ (classic.process (x), classicRef.process (x));
        ASSERT_EQ (zdf.process (x), zdfRef.process (x));
    }
}

//==============================================================================
TEST (FilterSilence, SettlesToExactZeroAfterAnyExcitation)
{
    // The slowest decay of each kind: lowest cutoff, highest resonance. The classic
    // filter is quiet within seconds; the zero-delay filter rings at 25 Hz with a Q of
    // 62.5, losing 1/e every 0.8 s, so it needs about a minute to fall from full scale
    // to the flush level.
    for (const float rate : { 22050.0f, 44100.0f, 96000.0f })
    {
        for (int quality = 0; quality < 3; ++quality)
        {
            const int limitSeconds = quality < 2 ? 20 : 100;

            for (int mode = 0; mode < 3; ++mode)
            {
                VoiceFilter f (quality, rate, mode, 1.0f, 0.0f);
                korvane::RandomSource random (5);

                for (int n = 0; n < (int) rate / 10; ++n)
                    f.process (random.nextBipolar());

                int lastNonZero = -1;

                for (int n = 0; n < (int) rate * limitSeconds; ++n)
                    if (f.process (0.0f) != 0.0f)
                        lastNonZero = n;

                EXPECT_LT (lastNonZero, (int) rate * (limitSeconds - 5))
                    << rate << " Hz, quality " << quality << ", mode " << mode;

                // A fresh filter fed zeros never leaves zero.
                VoiceFilter fresh (quality, rate, mode, 1.0f, 0.0f);

                for (int n = 0; n < 1000; ++n)
                    ASSERT_EQ (fresh.process (0.0f), 0.0f);
            }
        }
    }
}

//==============================================================================
TEST (ClassicFilterBlocks, AddGivesTheSingleSampleOutputsThroughSoundSilenceAndFlushes)
{
    // Blocks run without the flushes while no state comes near them, so each case
    // runs from sound into silence deep enough for every flush, in blocks that cross
    // the internal pieces, with strided rows as the engine lays them out.
    struct Case
    {
        int quality, mode;
        float resonance, level;
    };

    const Case cases[] = {
        { 0, 0, 0.9f, 0.5f }, { 0, 1, 0.3f, 6.0f }, { 0, 2, 0.99f, 1.0f },
        { 1, 0, 0.6f, 2.0f }, { 1, 2, 0.0f, 3.0f }, { 0, 3, 0.5f, 1.0f },
    };

    constexpr int stride = 3;
    const int blockLengths[] = { 1, 31, 32, 33, 100, 7 };

    for (const auto& c : cases)
    {
        ClassicFilter single, block;

        for (auto* f : { &single, &block })
        {
            f->prepare (44100.0f);
            f->setQuality (c.quality);
            f->setMode (c.mode);
            f->setResonance (c.resonance);
        }

        korvane::RandomSource random (11);
        std::vector<float> rows, sum;
        int sample = 0;

        // About ten seconds: the classic filter is silent within that (see above).
        for (int b = 0; sample < 44100 * 10; ++b)
        {
            const int length = blockLengths[b % std::size (blockLengths)];
            const int updatePhase = b % 3;
            rows.assign ((size_t) (length * stride), 0.0f);
            // Every other block adds to +0, where outputs too small to change 0.25
            // still show.
            const float start = b % 2 == 0 ? 0.0f : 0.25f;
            sum.assign ((size_t) length, start);

            for (int i = 0; i < length; ++i)
            {
                rows[(size_t) (i * stride)] = sample + i < 22050 ? c.level * random.nextBipolar() : 0.0f;
                rows[(size_t) (i * stride + 1)] = 0.5f + 0.5f * random.nextBipolar();
                rows[(size_t) (i * stride + 2)] = 0.5f + 0.5f * random.nextBipolar();
            }

            block.processAndAdd (rows.data(), rows.data() + 1, updatePhase, rows.data() + 2, sum.data(), length, stride);

            for (int i = 0; i < length; ++i)
            {
                if (i % 3 == updatePhase)
                    single.updateCutoff (rows[(size_t) (i * stride + 1)]);

                const float expected = start + single.process (rows[(size_t) (i * stride)]) * rows[(size_t) (i * stride + 2)];
                ASSERT_TRUE (korvane::sameBits (expected, sum[(size_t) i]))
                    << "quality " << c.quality << ", mode " << c.mode << ", sample " << sample + i << ": "
                    << expected << " vs " << sum[(size_t) i];
            }

            sample += length;
        }

        ASSERT_EQ (single.process (0.0f), block.process (0.0f)) << "the states carry on alike";
    }
}
