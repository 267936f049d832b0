#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

using korvane::test::ScopedAllocationCounter;

namespace
{

/** A host play head whose tempo the test changes between blocks. */
struct TempoPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        return info;
    }

    double bpm = 120.0;
};

unsigned testSeed()
{
    if (const char* s = std::getenv ("KORVANE_TEST_SEED"))
        return (unsigned) std::strtoul (s, nullptr, 10);

    return 20261213u;
}

juce::MidiMessage randomEvent (std::mt19937& rng)
{
    auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
    const int channel = pick (1, 16);

    switch (pick (0, 9))
    {
        case 0:
        case 1:
        case 2:  return juce::MidiMessage::noteOn (channel, pick (0, 127), (juce::uint8) pick (0, 127));
        case 3:
        case 4:  return juce::MidiMessage::noteOff (channel, pick (0, 127));
        case 5:  return juce::MidiMessage::pitchWheel (channel, pick (0, 16383));
        case 6:  return juce::MidiMessage::controllerEvent (channel, 64, pick (0, 1) * 127);
        case 7:  return juce::MidiMessage::controllerEvent (channel, pick (0, 1) == 0 ? 120 : 1, pick (0, 127));
        case 8:  return juce::MidiMessage::controllerEvent (channel, pick (0, 127), pick (0, 127));
        default: return juce::MidiMessage::programChange (channel, pick (0, 127));
    }
}

} // namespace

// Every block after the first at a given size runs without a single heap
// allocation or file access, whatever the host throws at it.
TEST (RealtimeSafety, ProcessBlockNeverAllocatesOrTouchesFiles)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting is unavailable in sanitizer builds";

    const unsigned seed = testSeed();
    std::cout << "seed " << seed << " (set KORVANE_TEST_SEED to replay)" << std::endl;
    std::mt19937 rng (seed);
    auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };

    const int sizes[] = { 1, 2, 3, 16, 64, 100, 256, 512, 1000, 2048, 4096 };
    auto owned = std::make_unique<Korvane_bisAudioProcessor>();
    auto& processor = *owned;
    TempoPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.setPlayConfigDetails (2, 2, 44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    std::set<int> sizesSeen;

    for (int block = 0; block < 600; ++block)
    {
        const int n = sizes[pick (0, (int) std::size (sizes) - 1)];
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        midi.clear();

        for (int e = pick (0, 12); e > 0; --e)
            midi.addEvent (randomEvent (rng), pick (0, n - 1));

        // Host automation on any parameter, including values outside 0..1.
        for (int p = pick (0, 3); p > 0; --p)
            processor.getQarnParameter (pick (0, korvane::numParameters - 1))
                .setValue (std::uniform_real_distribution<float> (-0.5f, 1.5f) (rng));

        playHead.bpm = pick (40, 240);

        const bool counted = ! sizesSeen.insert (n).second;
        ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);

        if (counted)
        {
            ASSERT_EQ (counter.allocations(), 0) << "block " << block << " of " << n << " samples, seed " << seed;
            ASSERT_EQ (counter.fileOpens(), 0) << "block " << block << ", seed " << seed;
        }

        for (int i = 0; i < n; ++i)
        {
            const float l = buffer.getSample (0, i);
            ASSERT_TRUE (std::isfinite (l)) << "block " << block << ", seed " << seed;
            ASSERT_EQ (l, buffer.getSample (1, i));
        }
    }
}

TEST (RealtimeSafety, CounterSeesAllocationsAndFileOpens)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting is unavailable in sanitizer builds";

    ScopedAllocationCounter counter;
    auto* p = new int (3);
    delete p;
    std::vector<float> v (100);
    juce::File ("/proc/self/status").loadFileAsString();
    EXPECT_GE (counter.allocations(), 2);
    EXPECT_GE (counter.fileOpens(), 1);
}
