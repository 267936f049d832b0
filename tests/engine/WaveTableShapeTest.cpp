#include "engine/WaveTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using korvane::WaveTables;

namespace
{
constexpr int kLoopLength = 733;
constexpr int kSquareUsed = 188347;
constexpr int kNoiseUsed = 87650;

const WaveTables& tables()
{
    static const WaveTables t;
    return t;
}

//==============================================================================
TEST (WaveTableShape, LengthsAndSpareZeroSamples)
{
    const auto& t = tables();
    EXPECT_EQ (t.sawtoothLength(), 734);
    EXPECT_EQ (t.squareLength(), 188348);
    EXPECT_EQ (t.noiseLength(), 87651);

    // An interpolating reader at the last index reads one sample past the end.
    EXPECT_EQ (t.sawtooth()[t.sawtoothLength()], 0.0f);
    EXPECT_EQ (t.square()[t.squareLength()], 0.0f);
    EXPECT_EQ (t.noise()[t.noiseLength()], 0.0f);
}

//==============================================================================
struct ShapePoint
{
    int index;
    float value;
};

// Tolerance 0.002: the shape points are given to three decimals; this allows their
// rounding plus the 16-bit step, and still catches a misplaced or mis-scaled curve
// or a byte-order slip in decoding.
constexpr float kShapeTolerance = 0.002f;

const ShapePoint kSawtoothShape[] = {
    { 0, 0.004f },    { 50, 0.111f },   { 100, 0.195f },  { 200, 0.324f },  { 300, 0.397f },
    { 400, 0.434f },  { 442, 0.4428f }, { 450, -0.626f }, { 455, -0.869f }, { 460, -0.960f },
    { 467, -1.0f },   { 480, -0.963f }, { 500, -0.868f }, { 550, -0.610f }, { 600, -0.400f },
    { 650, -0.228f }, { 700, -0.081f }, { 733, 0.0f }
};

TEST (WaveTableShape, SawtoothPassesThroughItsShapePoints)
{
    const float* saw = tables().sawtooth();

    for (const auto& p : kSawtoothShape)
        EXPECT_NEAR (saw[p.index], p.value, kShapeTolerance) << "sample " << p.index;

    EXPECT_EQ (saw[733], 0.0f) << "the cycle must end exactly at 0";
    EXPECT_EQ (saw[467], -1.0f) << "the discharge reaches full scale";
}

TEST (WaveTableShape, SawtoothRisesToOnePeakAndFallsToOneTrough)
{
    const float* saw = tables().sawtooth();
    const int n = tables().sawtoothLength();

    EXPECT_EQ (std::max_element (saw, saw + n) - saw, 442);
    EXPECT_EQ (std::min_element (saw, saw + n) - saw, 467);

    // Between the extremes the curve only rises (no ripple or overshoot from the
    // interpolation), and from the peak to the trough it only falls.
    for (int i = 1; i <= 442; ++i)
        ASSERT_GE (saw[i], saw[i - 1]) << "sample " << i;

    for (int i = 443; i <= 467; ++i)
        ASSERT_LE (saw[i], saw[i - 1]) << "sample " << i;

    for (int i = 468; i < n; ++i)
        ASSERT_GE (saw[i], saw[i - 1]) << "sample " << i;
}

//==============================================================================
/** Figures of the 733-sample window that an oscillator loops at pulse position p. */
struct PulseFigures
{
    double fractionHigh = 0, meanHigh = 0, meanLow = 0, peakHigh = 0, peakLow = 0;
};

PulseFigures measurePulseWindow (double p)
{
    const float* sq = tables().square();
    const int start = (int) ((kSquareUsed - kLoopLength) * p);
    PulseFigures f;
    int highs = 0, lows = 0;

    for (int i = start; i < start + kLoopLength; ++i)
    {
        const double v = sq[i];

        if (v > 0.0)      { ++highs; f.meanHigh += v; }
        else if (v < 0.0) { ++lows;  f.meanLow += v; }

        f.peakHigh = std::max (f.peakHigh, v);
        f.peakLow = std::min (f.peakLow, v);
    }

    f.fractionHigh = (double) highs / kLoopLength;
    f.meanHigh /= std::max (highs, 1);
    f.meanLow /= std::max (lows, 1);
    return f;
}

struct PulseCase
{
    double position;
    PulseFigures expected;
};

// Tolerances: 0.005 on the fraction above zero (under 4 samples of edge position in
// the 733-sample window); 0.01 on the mean and peak levels, which are given to three
// decimals and depend on the droop and edge rounding together.
constexpr double kFractionTolerance = 0.005;
constexpr double kLevelTolerance = 0.01;

const PulseCase kPulseCases[] = {
    { 0.0,  { 0.499, 0.477, -0.476, 0.685, -0.680 } },
    { 0.25, { 0.698, 0.283, -0.655, 0.458, -0.826 } },
    { 0.5,  { 0.813, 0.167, -0.723, 0.286, -0.873 } },
    { 0.75, { 0.879, 0.098, -0.707, 0.175, -0.887 } },
    { 1.0,  { 0.915, 0.058, -0.630, 0.107, -0.891 } }
};

TEST (WaveTableShape, SquareDutyCycleAndLevelsAlongTheTable)
{
    for (const auto& c : kPulseCases)
    {
        SCOPED_TRACE (testing::Message() << "pulse position " << c.position);
        const auto f = measurePulseWindow (c.position);

        EXPECT_NEAR (f.fractionHigh, c.expected.fractionHigh, kFractionTolerance);
        EXPECT_NEAR (f.meanHigh, c.expected.meanHigh, kLevelTolerance);
        EXPECT_NEAR (f.meanLow, c.expected.meanLow, kLevelTolerance);
        EXPECT_NEAR (f.peakHigh, c.expected.peakHigh, kLevelTolerance);
        EXPECT_NEAR (f.peakLow, c.expected.peakLow, kLevelTolerance);
    }
}

TEST (WaveTableShape, SquareDutyCycleWidensSteadily)
{
    // Between the tabulated positions too: a sweep of the pulse width must never
    // narrow the pulse back.
    double previous = 0.0;

    for (int k = 0; k <= 16; ++k)
    {
        const double fraction = measurePulseWindow (k / 16.0).fractionHigh;
        EXPECT_GT (fraction, previous) << "pulse position " << k / 16.0;
        previous = fraction;
    }
}

TEST (WaveTableShape, SquareCyclesLastAboutOneLoop)
{
    // Cycles are counted between rising zero crossings over the used length.
    const float* sq = tables().square();
    std::vector<int> rising;

    for (int i = 1; i < kSquareUsed; ++i)
        if (sq[i - 1] <= 0.0f && sq[i] > 0.0f)
            rising.push_back (i);

    ASSERT_GE (rising.size(), 256u);
    ASSERT_LE (rising.size(), 258u);

    for (size_t k = 1; k < rising.size(); ++k)
    {
        const int length = rising[k] - rising[k - 1];
        EXPECT_GE (length, 731) << "cycle starting at " << rising[k - 1];
        EXPECT_LE (length, 734) << "cycle starting at " << rising[k - 1];
    }
}

TEST (WaveTableShape, SquareLoopsWithoutAStepAtTheSymmetricEnd)
{
    // Pulse position 0 loops samples 0..732 and interpolates towards sample 733,
    // so sample 733 must continue into sample 0. 0.01 is about an eighth of a
    // sample's change on a rising edge.
    const float* sq = tables().square();
    EXPECT_NEAR (sq[733], sq[0], 0.01f);
}

//==============================================================================
TEST (WaveTableShape, NoiseLevelsAndPeak)
{
    const float* nz = tables().noise();
    double sum = 0.0, sumSquares = 0.0, peak = 0.0;

    for (int i = 0; i < kNoiseUsed; ++i)
    {
        sum += nz[i];
        sumSquares += (double) nz[i] * nz[i];
        peak = std::max (peak, (double) std::abs (nz[i]));
    }

    // RMS 0.358 within 0.005; mean within 0.005 of 0 (a DC offset would shift every
    // voice's noise); peak 0.79 within 0.01 and never beyond the 0.8 ceiling.
    EXPECT_NEAR (std::sqrt (sumSquares / kNoiseUsed), 0.358, 0.005);
    EXPECT_NEAR (sum / kNoiseUsed, 0.0, 0.005);
    EXPECT_NEAR (peak, 0.79, 0.01);
    EXPECT_LE (peak, 0.8);
}

struct CorrelationCase
{
    int lag;
    double expected;
    double tolerance;
};

// Tolerances: 0.01 at lags 1 and 2, which carry the short-memory colour and are
// given exactly; 0.015 at the longer lags, given only as "about", whose estimate over
// 87650 samples also varies more because the slow part has few independent stretches.
const CorrelationCase kNoiseCorrelation[] = {
    { 1, 0.61, 0.01 },  { 2, 0.17, 0.01 },
    { 4, 0.09, 0.015 }, { 5, 0.09, 0.015 }, { 6, 0.09, 0.015 }, { 7, 0.09, 0.015 }, { 8, 0.09, 0.015 },
    { 32, 0.04, 0.015 }
};

TEST (WaveTableShape, NoiseAutocorrelation)
{
    const float* nz = tables().noise();
    double mean = 0.0;

    for (int i = 0; i < kNoiseUsed; ++i)
        mean += nz[i];

    mean /= kNoiseUsed;

    const auto covariance = [&] (int lag)
    {
        double c = 0.0;

        for (int i = 0; i + lag < kNoiseUsed; ++i)
            c += (nz[i] - mean) * (nz[i + lag] - mean);

        return c;
    };

    const double variance = covariance (0);

    for (const auto& c : kNoiseCorrelation)
        EXPECT_NEAR (covariance (c.lag) / variance, c.expected, c.tolerance) << "lag " << c.lag;
}

} // namespace
