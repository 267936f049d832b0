#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

#include "HostHarness.h"
#include "support/AllocationCounter.h"

using korvane::test::ScopedAllocationCounter;

namespace
{

/** Allocations and file opens of each block after the first, counted on the
    thread that runs the hosted plug-in's process calls. */
struct BlockCounts
{
    int worstAllocations = 0;
    int worstFileOpens = 0;
    int blocks = 0;
};

BlockCounts countProcessCalls (juce::AudioPluginInstance& plugin, int blockSize, int numBlocks)
{
    BlockCounts counts;
    std::atomic<bool> done { false };

    // The blocks run on an audio thread of their own, this thread runs the
    // message loop, as in a host.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (256);

        for (int b = 0; b < numBlocks; ++b)
        {
            midi.clear();

            if (b % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + b % 24, (juce::uint8) 100), b % blockSize);

            if (b % 8 == 4)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (b - 4) % 24), 0);

            buffer.clear();
            ScopedAllocationCounter counter;
            plugin.processBlock (buffer, midi);

            // The first block may set up the host's side of the call.
            if (b > 0)
            {
                counts.worstAllocations = std::max (counts.worstAllocations, counter.allocations());
                counts.worstFileOpens = std::max (counts.worstFileOpens, counter.fileOpens());
            }

            counts.blocks = b + 1;
        }

        done = true;
    });

    while (! done.load())
        korvane::test::pumpMessages (5);

    audio.join();
    return counts;
}

} // namespace

// The hosted VST3 (the bundle binds to this program's allocation counter)
// neither allocates nor opens files in its process calls, JUCE's hosting and
// the plug-in's wrapper included. An input bus, which the wrapper copies a
// channel map of in every call, once made 8 bytes a call.
TEST (RealtimeHost, Vst3ProcessCallsNeverAllocate)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting is unavailable in sanitizer builds";

    for (const int blockSize : { 64, 512 })
    {
        auto plugin = korvane::test::loadVst3Plugin (44100.0, blockSize);
        ASSERT_NE (plugin, nullptr);
        korvane::test::prepareStereo (*plugin, 44100.0, blockSize);

        const auto counts = countProcessCalls (*plugin, blockSize, 200);
        EXPECT_EQ (counts.blocks, 200);
        EXPECT_EQ (counts.worstAllocations, 0) << "blocks of " << blockSize;
        EXPECT_EQ (counts.worstFileOpens, 0) << "blocks of " << blockSize;

        plugin->releaseResources();
    }
}
