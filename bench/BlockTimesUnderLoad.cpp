// How long the processor's blocks take while the message thread is busy with
// what a musician or host does during playback: program changes, state
// restores, tunings, MIDI map loads and learns, settings. The audio thread
// renders blocks of 64 samples at real-time pace (as a host calls them) with 8
// notes held; each block's time is measured. The same run is made first with
// nothing else happening, then with the message thread doing those calls as
// fast as it can. A block that waits for the message thread shows in the tail.
//
//   korvane_block_times [SECONDS]     (default 8 seconds of audio per run)
//
// Prints, for each run, the median, 99th and 99.9th percentile and the longest
// block in microseconds, beside the time one block of audio lasts.

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BenchPatch.h"
#include "processor/Korvane_bisAudioProcessor.h"

namespace juce
{
    // JUCE's own step of the message loop; the public loop-with-timeout needs modal
    // loops, which the plug-in build does not enable.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{

using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 64;
constexpr int heldNotes = 8;

struct BlockTimes
{
    double median, p99, p999, longest;
};

BlockTimes summarise (std::vector<double> micros)
{
    std::sort (micros.begin(), micros.end());
    const auto at = [&] (double fraction)
    {
        const auto i = (size_t) std::min ((double) micros.size() - 1.0, fraction * (double) micros.size());
        return micros[i];
    };
    return { at (0.5), at (0.99), at (0.999), micros.back() };
}

void setPatch (Korvane_bisAudioProcessor& processor)
{
    for (const auto& [index, value] : korvane::bench::enginePatch (true))
    {
        auto& p = processor.getTableParameter (index);
        float normalised = (float) value / (float) p.getMaxValue();

        while (p.integerFor (normalised) < value)
            normalised = std::nextafter (normalised, 2.0f);

        p.setValueNotifyingHost (normalised);
    }
}

/** Renders numBlocks blocks at real-time pace on its own thread and returns each
    block's processing time in microseconds. While it runs, busyWork is called
    over and over on the calling (message) thread, if given. */
template <typename BusyWork>
std::vector<double> renderBlocks (Korvane_bisAudioProcessor& processor, int numBlocks, BusyWork&& busyWork, bool busy)
{
    std::vector<double> micros ((size_t) numBlocks);
    std::atomic<bool> done { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);

        for (int v = 0; v < heldNotes; ++v)
            midi.addEvent (juce::MidiMessage::noteOn (1, korvane::bench::noteForVoice (v), (juce::uint8) 100), 0);

        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto deadline = Clock::now();

        for (int b = 0; b < numBlocks; ++b)
        {
            const auto start = Clock::now();
            processor.processBlock (buffer, midi);
            micros[(size_t) b] = std::chrono::duration<double, std::micro> (Clock::now() - start).count();
            midi.clear();

            deadline += std::chrono::duration_cast<Clock::duration> (period);
            std::this_thread::sleep_until (deadline);
        }

        done = true;
    });

    while (! done.load())
    {
        if (busy)
            busyWork();
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

        // Calls the processor posts to the message thread run here, as in a host.
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }

    audio.join();
    return micros;
}

void print (const char* name, const BlockTimes& t)
{
    std::printf ("%-34s median %7.1f  p99 %7.1f  p99.9 %7.1f  longest %7.1f  (us)\n",
                 name, t.median, t.p99, t.p999, t.longest);
}

} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const double seconds = argc > 1 ? std::max (0.5, std::atof (argv[1])) : 8.0;
    const int numBlocks = (int) (seconds * sampleRate / blockSize);

    // The processor reads and writes its data folder: a temporary one.
    const auto dataFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("korvane-block-times-", {}, false);
    dataFolder.createDirectory();
    setenv ("XDG_CONFIG_HOME", dataFolder.getFullPathName().toRawUTF8(), 1);

    const auto scale = dataFolder.getChildFile ("quarter-comma.scl");
    scale.replaceWithText ("! quarter-comma.scl\nA meantone scale\n12\n!\n76.04900\n193.15686\n310.26471\n"
                           "386.31371\n503.42157\n579.46820\n696.57843\n772.62742\n889.73529\n"
                           "1006.84314\n1082.89214\n2/1\n");
    const auto midiMapFile = dataFolder.getChildFile ("map.xml");

    {
        Korvane_bisAudioProcessor processor;
        setPatch (processor);
        processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.saveMidiMap (midiMapFile.getFullPathName());

        juce::MemoryBlock state;
        processor.getStateInformation (state);

        int step = 0;
        const auto busyWork = [&]
        {
            // One of each kind of call a host or the window makes on the message thread.
            switch (step++ % 6)
            {
                case 0: processor.setStateInformation (state.getData(), (int) state.getSize()); break;
                case 1: processor.setCurrentProgram (step % Korvane_bisAudioProcessor::numPrograms); break;
                case 2: (void) processor.loadTuningScale (scale); break;
                case 3: processor.resetTuning(); break;
                case 4: processor.beginMidiLearn (step % korvane::numParameters); processor.cancelMidiLearn(); break;
                default: processor.loadMidiMap (midiMapFile.getFullPathName());
                         processor.changeSetting (korvane::setting::showTooltips, step & 1); break;
            }
        };

        std::printf ("%d blocks of %d samples at %.0f Hz (a block lasts %.1f us), %d notes held\n",
                     numBlocks, blockSize, sampleRate, 1.0e6 * blockSize / sampleRate, heldNotes);

        print ("alone", summarise (renderBlocks (processor, numBlocks, busyWork, false)));
        print ("message thread busy", summarise (renderBlocks (processor, numBlocks, busyWork, true)));
        std::printf ("message thread calls made: %d\n", step);
    }

    dataFolder.deleteRecursively();
    return 0;
}
