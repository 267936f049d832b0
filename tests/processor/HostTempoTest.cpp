#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/ProcessorHarness.h"
#include "support/TempoPlayHead.h"

using korvane::test::ProcessorHarness;
namespace param = korvane::param;

namespace
{

void setParameter (Korvane_bisAudioProcessor& p, int index, int value)
{
    auto& parameter = p.getTableParameter (index);
    parameter.setValue ((float) value / (float) parameter.getMaxValue());
}

} // namespace

// A play head may report any double. The synced LFO turns a bad one into a
// non-finite step, and a NaN pitch once reached the oscillators' table reads.
// Each LFO wave, with the LFO on pitch and filter, must keep the output finite
// and the engine at the last good tempo.
TEST (HostTempo, BadTempiKeepTheLastGoodOneAndTheOutputFinite)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double badTempi[] = { std::numeric_limits<double>::quiet_NaN(), inf, -inf, 0.0, -90.0, 1e40,
                                std::numeric_limits<double>::max() };

    for (const double bad : badTempi)
    {
        for (int wave = 0; wave < 6; ++wave)
        {
            SCOPED_TRACE (testing::Message() << "tempo " << bad << ", LFO wave " << wave);
            ProcessorHarness h;
            korvane::test::TempoPlayHead playHead;
            playHead.bpm = 97.0;
            h.processor->setPlayHead (&playHead);

            setParameter (*h.processor, param::synclfo, 1);
            setParameter (*h.processor, param::lfowave, wave);
            setParameter (*h.processor, param::lforate, 127);
            setParameter (*h.processor, param::lfopitch, 127);
            setParameter (*h.processor, param::lfofilter, 127);

            juce::MidiBuffer chord;
            for (int note : { 36, 60, 84 })
                chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 120), 0);

            h.process (chord, 256);
            EXPECT_EQ (h.processor->getEngine().getTempo(), 97.0f);

            playHead.bpm = bad;
            float peak = 0.0f;

            for (int block = 0; block < 20; ++block)
            {
                const auto& out = h.process (256);

                for (int i = 0; i < out.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (out.getSample (0, i))) << "block " << block << ", sample " << i;

                peak = std::max (peak, out.getMagnitude (0, 0, out.getNumSamples()));
            }

            EXPECT_EQ (h.processor->getEngine().getTempo(), 97.0f);
            EXPECT_GT (peak, 0.001f) << "the notes should still sound";
            EXPECT_EQ (h.processor->getSilencedFaultyBlockCount(), 0) << "finite by itself, not by the output guard";
        }
    }
}

// The largest tempo a float holds is a good one: the engine's synced LFO must
// stay finite with it too.
TEST (HostTempo, LargestFiniteTempoIsTakenAndStaysFinite)
{
    ProcessorHarness h;
    korvane::test::TempoPlayHead playHead;
    playHead.bpm = (double) std::numeric_limits<float>::max();
    h.processor->setPlayHead (&playHead);

    setParameter (*h.processor, param::synclfo, 1);
    setParameter (*h.processor, param::lforate, 127);
    setParameter (*h.processor, param::lfopitch, 127);
    setParameter (*h.processor, param::lfofilter, 127);
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 120)), 256);
    EXPECT_EQ (h.processor->getEngine().getTempo(), std::numeric_limits<float>::max());

    for (int block = 0; block < 20; ++block)
    {
        const auto& out = h.process (256);

        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (0, i)));
    }
}
