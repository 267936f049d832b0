#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "processor/FiniteSamples.h"
#include "support/EngineHarness.h"

using korvane::allSamplesFinite;
namespace param = korvane::param;

// The block check behind the processor's last line of defence: one non-finite
// sample anywhere in a block of any length is found; no finite value, however
// large, small or signed, is taken for one.
TEST (OutputGuard, FindsAnyNonFiniteSampleAndOnlyThose)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::signaling_NaN(), inf, -inf };
    const float good[] = { 0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::min() };

    for (const int length : { 1, 3, 8, 33, 512 })
    {
        std::vector<float> block ((size_t) length);

        for (const float g : good)
        {
            std::fill (block.begin(), block.end(), g);
            EXPECT_TRUE (allSamplesFinite (block.data(), length)) << g << " x " << length;
        }

        for (const float b : bad)
            for (const int at : { 0, length / 2, length - 1 })
            {
                std::fill (block.begin(), block.end(), 0.25f);
                block[(size_t) at] = b;
                EXPECT_FALSE (allSamplesFinite (block.data(), length)) << b << " at " << at << " of " << length;
            }
    }

    EXPECT_TRUE (allSamplesFinite (nullptr, 0));
}

// What the processor does with an engine after a faulty block: states a NaN
// reached (here the LFO phase, through a NaN tempo, as a bad host tempo once
// did) are cleared, sounding voices and the echo stop at once, and the engine
// plays again at the next note. (No boost: it turns silence into a tone.)
TEST (OutputGuard, SilenceAndResetClearsPoisonedStatesAndSilencesAtOnce)
{
    korvane::test::EngineHarness h;
    h.set (param::synclfo, 1).set (param::lfowave, 1).set (param::lfofilter, 127)
     .set (param::voltype, 127).set (param::prsneq, 1);

    for (int note : { 48, 55, 64 })
        h.engine.noteOn (note, 120);

    h.skip (2000);
    h.engine.setTempo (std::numeric_limits<float>::quiet_NaN());
    h.skip (10);
    ASSERT_TRUE (std::isnan (h.engine.getLfo().getPhase())) << "the fixture should poison the LFO";

    h.engine.setTempo (120.0f);
    h.engine.silenceAndReset();

    EXPECT_TRUE (std::isfinite (h.engine.getLfo().getPhase()));

    for (int v = 0; v < korvane::KorvaneSynth::numVoiceSlots; ++v)
        EXPECT_EQ (h.engine.getAmpEnvelope (v).getState(), korvane::Envelope::State::idle) << "voice " << v;

    for (const float s : h.render (4410))
        ASSERT_EQ (s, 0.0f) << "neither voices nor the echo may sound on";

    h.engine.noteOn (60, 100);
    float peak = 0.0f;

    for (const float s : h.render (4410))
    {
        ASSERT_TRUE (std::isfinite (s));
        peak = std::max (peak, std::abs (s));
    }

    EXPECT_GT (peak, 0.01f);
}
