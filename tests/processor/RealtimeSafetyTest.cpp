#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <functional>
#include <thread>

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/TempoPlayHead.h"

using korvane::test::ScopedAllocationCounter;

namespace
{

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

    switch (pick (0, 12))
    {
        case 10: return juce::MidiMessage::channelPressureChange (channel, pick (0, 127));
        case 11: return juce::MidiMessage::aftertouchChange (channel, pick (0, 127), pick (0, 127));
        case 12: return juce::MidiMessage::controllerEvent (channel, 74, pick (0, 127));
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

/** What the audio thread saw in its blocks: the first block that allocated,
    opened a file or gave a non-finite or unequal sample, or -1. */
struct AudioThreadReport
{
    int failedBlock = -1;
    int blockSize = 0;
    int allocations = 0;
    int fileOpens = 0;
    bool badSample = false;
    int blocks = 0;
};

/** Records the message thread's host display updates (program changes). */
struct DisplayUpdateListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.programChanged)
            return;

        ++programUpdates;
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    std::atomic<int> programUpdates { 0 };
    std::atomic<bool> onMessageThread { true };
};

/** Runs numBlocks blocks on an audio thread of their own while this thread runs
    a message loop, as in a host; every block (the first of each size too) is
    counted. plantInBlock runs inside the counted region, to prove the counting. */
class AudioThreadRun : private juce::Timer
{
public:
    AudioThreadRun (Korvane_bisAudioProcessor& p, unsigned seed, int numBlocks,
                    std::function<void()> plantInBlock = {})
        : processor (p), rng (seed), blocksToRun (numBlocks), plant (std::move (plantInBlock))
    {
    }

    /** Runs the blocks; returns once they are done and the message loop has
        delivered what they asked of it (or a few seconds passed). */
    AudioThreadReport run (const std::function<bool()>& messageThreadDone)
    {
        doneOnMessageThread = messageThreadDone;
        startedAt = juce::Time::getMillisecondCounter();
        std::thread audio ([this] { renderBlocks(); finished = true; });
        startTimer (5);
        juce::MessageManager::getInstance()->runDispatchLoop();
        stopTimer();
        audio.join();
        return report;
    }

private:
    void timerCallback() override
    {
        const bool timedOut = juce::Time::getMillisecondCounter() - startedAt > 20000;

        if (timedOut || (finished.load() && doneOnMessageThread()))
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    void renderBlocks()
    {
        auto pick = [this] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
        const int sizes[] = { 1, 2, 3, 16, 64, 100, 256, 512, 1000, 2048, 4096 };
        korvane::test::TempoPlayHead playHead;
        processor.setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (2, 4096);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);

        for (int block = 0; block < blocksToRun; ++block)
        {
            const int n = sizes[pick (0, (int) std::size (sizes) - 1)];
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            midi.clear();

            for (int e = pick (0, 12); e > 0; --e)
                midi.addEvent (randomEvent (rng), pick (0, n - 1));

            // Host automation on any parameter, including values outside 0..1.
            for (int p = pick (0, 3); p > 0; --p)
                processor.getTableParameter (pick (0, korvane::numParameters - 1))
                    .setValue (std::uniform_real_distribution<float> (-0.5f, 1.5f) (rng));

            playHead.bpm = pick (40, 240);

            int allocations = 0, fileOpens = 0;

            {
                ScopedAllocationCounter counter;
                processor.processBlock (buffer, midi);

                if (plant)
                    plant();

                allocations = counter.allocations();
                fileOpens = counter.fileOpens();
            }

            bool bad = false;

            for (int i = 0; i < n; ++i)
                bad = bad || ! std::isfinite (buffer.getSample (0, i)) || buffer.getSample (0, i) != buffer.getSample (1, i);

            report.blocks = block + 1;

            if (allocations != 0 || fileOpens != 0 || bad)
            {
                report = { block, n, allocations, fileOpens, bad, block + 1 };
                break;
            }

            // Gives the message thread time to pick up what blocks asked of it.
            if (block % 16 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        processor.setPlayHead (nullptr);
    }

    Korvane_bisAudioProcessor& processor;
    std::mt19937 rng;
    const int blocksToRun;
    const std::function<void()> plant;
    std::function<bool()> doneOnMessageThread;
    juce::uint32 startedAt = 0;
    std::atomic<bool> finished { false };
    AudioThreadReport report;
};

} // namespace

// No block allocates or touches a file, the first of each size included,
// whatever the host throws at it; run on an audio thread of its own while the
// message loop runs, as in a host, so that calls which only allocate on a thread
// other than the message thread (posting a message, for one) show up. Program
// changes still reach the host, from the message thread. Sanitizer builds count
// nothing but still run it, for ThreadSanitizer to watch the two threads.
TEST (RealtimeSafety, ProcessBlockNeverAllocatesOrTouchesFiles)
{
    const unsigned seed = testSeed();
    std::cout << "seed " << seed << " (set KORVANE_TEST_SEED to replay)" << std::endl;

    juce::ScopedJuceInitialiser_GUI messageThread;
    auto processor = std::make_unique<Korvane_bisAudioProcessor>();
    processor->setPlayConfigDetails (0, 2, 44100.0, 512);
    processor->prepareToPlay (44100.0, 512);

    DisplayUpdateListener listener;
    processor->addListener (&listener);

    AudioThreadRun run (*processor, seed, 600);
    const auto report = run.run ([&listener] { return listener.programUpdates.load() > 0; });
    processor->removeListener (&listener);

    EXPECT_EQ (report.failedBlock, -1) << "block " << report.failedBlock << " of " << report.blockSize
                                       << " samples: " << report.allocations << " allocations, " << report.fileOpens
                                       << " file opens" << (report.badSample ? ", a bad sample" : "") << "; seed " << seed;
    EXPECT_EQ (report.blocks, 600);
    EXPECT_GT (listener.programUpdates.load(), 0) << "program changes in blocks must reach the host";
    EXPECT_TRUE (listener.onMessageThread.load());
}

// The same with MPE on and every expression amount set, so that member-channel bend,
// pressure and slide and the aftertouch outside the zone reach the voices.
TEST (RealtimeSafety, ProcessBlockWithMpeNeverAllocatesOrTouchesFiles)
{
    const unsigned seed = testSeed();
    std::cout << "seed " << seed << " (set KORVANE_TEST_SEED to replay)" << std::endl;

    juce::ScopedJuceInitialiser_GUI messageThread;
    auto processor = std::make_unique<Korvane_bisAudioProcessor>();
    processor->setPlayConfigDetails (0, 2, 44100.0, 512);
    processor->prepareToPlay (44100.0, 512);

    korvane::MpeSettings mpe;
    mpe.memberChannels = 10;
    mpe.polyAftertouch = 100;
    mpe.channelPressure = 100;
    processor->mpeSettings.store (mpe);

    AudioThreadRun run (*processor, seed, 600);
    const auto report = run.run ([] { return true; });

    EXPECT_EQ (report.failedBlock, -1) << "block " << report.failedBlock << " of " << report.blockSize
                                       << " samples: " << report.allocations << " allocations, " << report.fileOpens
                                       << " file opens" << (report.badSample ? ", a bad sample" : "") << "; seed " << seed;
    EXPECT_EQ (report.blocks, 600);
}

// The same run with an allocation and a file open planted in every block must fail.
TEST (RealtimeSafety, CounterSeesAllocationsAndFileOpensOnTheAudioThread)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting is unavailable in sanitizer builds";

    juce::ScopedJuceInitialiser_GUI messageThread;
    auto processor = std::make_unique<Korvane_bisAudioProcessor>();
    processor->prepareToPlay (44100.0, 512);

    AudioThreadRun run (*processor, testSeed(), 20, []
    {
        auto* p = new int (3);
        delete p;
        std::vector<float> v (100);
        juce::File ("/proc/self/status").loadFileAsString();
    });

    const auto report = run.run ([] { return true; });
    EXPECT_EQ (report.failedBlock, 0);
    EXPECT_GE (report.allocations, 2);
    EXPECT_GE (report.fileOpens, 1);
}
