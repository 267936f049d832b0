#include "engine/Biquad.h"
#include "engine/RandomSource.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

struct DesignCase
{
    const char* name;
    Coefficients::Ptr (*design)();
    bool settles;   // whether silence snaps both states to zero (the band-pass keeps a
                    // limit cycle near 1e-8 instead, as the framework's filter does)
};

void PrintTo (const DesignCase& c, std::ostream* os)
{
    *os << c.name;
}

// The designs the output stage uses, plus a resonant one whose states ring for long.
const DesignCase designs[] = {
    { "BandPass900", [] { return Coefficients::makeBandPass (44100.0, 900.0f, 0.25f); }, false },
    { "Peak8000", [] { return Coefficients::makePeakFilter (44100.0, 8000.0f, 0.1f, 2.0f); }, true },
    { "Peak120Cut", [] { return Coefficients::makePeakFilter (44100.0, 120.0f, 0.9f, 0.63f); }, true },
    { "HighPass25", [] { return Coefficients::makeHighPass (44100.0, 25.0f, 0.7071f); }, true },
    { "LowPass18k", [] { return Coefficients::makeLowPass (44100.0, 18000.0f, 0.7071f); }, true },
    { "HighShelf5k", [] { return Coefficients::makeHighShelf (44100.0, 5000.0f, 0.707f, 1.58f); }, true },
    { "ResonantLowPass", [] { return Coefficients::makeLowPass (44100.0, 300.0f, 20.0f); }, true },
};

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

class BiquadMatchesTheFramework : public ::testing::TestWithParam<DesignCase> {};
} // namespace

TEST_P (BiquadMatchesTheFramework, BitForBitThroughSoundAndSilence)
{
    // Noise, then silence with the states snapped as the output stage does, then
    // noise again: every output must be the framework filter's to the bit.
    const auto design = GetParam().design();
    juce::dsp::IIR::Filter<float> reference (design);
    korvane::Biquad biquad (design);
    korvane::RandomSource random (5);

    for (int n = 0; n < 60000; ++n)
    {
        const bool silent = n >= 10000 && n < 50000;
        const float x = silent ? 0.0f : 0.5f * random.nextBipolar();

        const float expected = reference.processSample (x);
        const float actual = biquad.process (x);
        ASSERT_TRUE (sameBits (expected, actual)) << "sample " << n << ": " << expected << " vs " << actual;

        if (x == 0.0f)
        {
            reference.snapToZero();
            biquad.snapToZero();
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Designs, BiquadMatchesTheFramework, ::testing::ValuesIn (designs),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (BiquadRest, ClearOnlyOnceSilenceHasSnappedBothStates)
{
    for (const auto& c : designs)
    {
        if (! c.settles)
            continue;

        SCOPED_TRACE (c.name);
        korvane::Biquad biquad (c.design());
        EXPECT_TRUE (biquad.isClear());

        biquad.process (0.25f);
        EXPECT_FALSE (biquad.isClear());

        for (int n = 0; n < 1000000 && ! biquad.isClear(); ++n)
        {
            biquad.process (0.0f);
            biquad.snapToZero();
        }

        ASSERT_TRUE (biquad.isClear());
        EXPECT_TRUE (sameBits (biquad.process (0.0f), 0.0f)) << "silence in a clear section gives +0";
    }
}
