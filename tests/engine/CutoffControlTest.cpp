#include "engine/CutoffControl.h"
#include "engine/DspUtil.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <cmath>

using korvane::CutoffControl;

namespace
{
/** Control updates (one per three samples) until s first reaches the level. */
int updatesToReach (CutoffControl& control, float level, int limit)
{
    for (int n = 1; n <= limit; ++n)
        if (control.update (0.0f, 0.0f) >= level)
            return n;

    return limit + 1;
}
} // namespace

//==============================================================================
TEST (CutoffControlSmoothing, OnFollowsA10HzOnePoleAtEveryRate)
{
    // A step of the control reaches 1 - 1/e after one time constant, 1/(2 pi 10) s,
    // whatever the rate, since the control is updated every third sample.
    for (const float rate : { 22050.0f, 44100.0f, 96000.0f, 192000.0f })
    {
        CutoffControl control;
        control.prepare (rate);
        control.setSmoothing (true);
        control.setCutoff (1.0f);

        const int updates = updatesToReach (control, 1.0f - std::exp (-1.0f), 100000);
        const double seconds = updates * 3.0 / rate;
        EXPECT_NEAR (seconds, 1.0 / (2.0 * 3.141592653589793 * 10.0), 0.0005) << rate << " Hz";
    }
}

TEST (CutoffControlSmoothing, OffMovesHalfwayEachUpdate)
{
    CutoffControl control;
    control.setSmoothing (false);
    control.setCutoff (0.8f);

    float expectedGap = 0.8f;

    for (int n = 0; n < 10; ++n)
    {
        expectedGap *= 0.5f;
        EXPECT_NEAR (0.8f - control.update (0.0f, 0.0f), expectedGap, 1e-6f) << "update " << n;
    }

    control.reset();
    EXPECT_EQ (control.getSmoothed(), 0.0f);
}

TEST (CutoffControlSmoothing, DecayToZeroEndsExactlyAtZero)
{
    for (const bool smoothing : { false, true })
    {
        CutoffControl control;
        control.setSmoothing (smoothing);
        control.setCutoff (1.0f);

        for (int n = 0; n < 1000; ++n)
            control.update (0.0f, 0.0f);

        control.setCutoff (0.0f);
        int n = 0;

        while (control.update (0.0f, 0.0f) != 0.0f && n < 1000000)
        {
            ASSERT_TRUE (std::isnormal (control.getSmoothed())) << "update " << n;
            ++n;
        }

        EXPECT_EQ (control.getSmoothed(), 0.0f) << "smoothing " << smoothing;
    }
}

//==============================================================================
struct DepthCase
{
    int envelopeValue;
    int lfoValue;
    float envelope2;
    float lfo;
    float expectedOffset;  // where s settles, relative to the cutoff control
};

void PrintTo (const DepthCase& c, std::ostream* os)
{
    *os << "envelope depth " << c.envelopeValue << ", LFO depth " << c.lfoValue << ", envelope " << c.envelope2 << ", LFO " << c.lfo;
}

class CutoffControlDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P (CutoffControlDepth, ModulationSettlesWhereTheDepthsSay)
{
    const auto& c = GetParam();
    CutoffControl control;
    control.setSmoothing (false);
    control.setCutoff (0.3f);
    control.setEnvelopeDepth (CutoffControl::depthFromValue (c.envelopeValue));
    control.setLfoDepth (CutoffControl::depthFromValue (c.lfoValue));

    for (int n = 0; n < 60; ++n)
        control.update (c.envelope2, c.lfo);

    EXPECT_NEAR (control.getSmoothed(), 0.3f + c.expectedOffset, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P (Table, CutoffControlDepth, ::testing::Values (
    // 64 on both knobs: no modulation at all, whatever envelope and LFO do.
    DepthCase { 64, 64, 1.4f, 1.0f, 0.0f },
    DepthCase { 64, 64, 0.7f, -1.0f, 0.0f },
    // Envelope depth 127 adds the envelope, 0 subtracts it.
    DepthCase { 127, 64, 0.7f, 0.3f, 0.7f },
    DepthCase { 0, 64, 0.7f, 0.3f, -0.7f },
    // LFO depth is unipolar: the LFO adds between 0 (at -1) and 2d - 1 (at +1).
    DepthCase { 64, 127, 0.5f, -1.0f, 0.0f },
    DepthCase { 64, 127, 0.5f, 1.0f, 1.0f },
    DepthCase { 64, 0, 0.5f, 1.0f, -1.0f },
    DepthCase { 64, 0, 0.5f, 0.0f, -0.5f }));

//==============================================================================
TEST (CutoffControlInTheEngine, VoicesDecayItExactlyToZeroWithoutTinyValues)
{
    // With no cutoff and no modulation the control halves (or eases off) at every
    // update of each voice, down through the flush threshold; whatever block lengths
    // the engine renders, a lone voice or several, it only ever holds 0 or values above it.
    using namespace korvane;

    for (const int voices : { 1, 4 })
    {
        for (const int smoothing : { 0, 1 })
        {
            test::EngineHarness h;
            h.set (param::filterfreq, 0).set (param::filtermod, 64).set (param::lfofilter, 64)
             .set (param::filtersmooth, smoothing).set (param::sustain1, 127);
            h.engine.setParameter (param::filterfreq, 127);

            for (int v = 0; v < voices; ++v)
                h.engine.noteOn (60 + 4 * v, 100);

            h.skip (4410);
            h.engine.setParameter (param::filterfreq, 0);

            std::vector<float> block (256);
            const int lengths[] = { 256, 7, 32, 100, 1, 45 };
            const auto where = [&] { return "voices " + std::to_string (voices) + ", smoothing " + std::to_string (smoothing); };

            for (int b = 0; b < 4000 && h.engine.getCutoffControl().getSmoothed() != 0.0f; ++b)
            {
                h.engine.render (block.data(), lengths[b % std::size (lengths)]);
                const float s = h.engine.getCutoffControl().getSmoothed();
                ASSERT_TRUE (s == 0.0f || std::abs (s) >= kTinyThreshold) << where() << ", block " << b << ": " << s;
            }

            EXPECT_EQ (h.engine.getCutoffControl().getSmoothed(), 0.0f) << where();
        }
    }
}
