// The processor's block processing, as a host drives it, at three block sizes.

#include "BenchSupport.h"
#include "BenchPatch.h"

#include <cmath>
#include <memory>

#include "processor/Korvane_bisAudioProcessor.h"

namespace korvane::bench
{

namespace
{

// Notes 36, 41, …, 71 from noteForVoice, all sent in the first block.
constexpr int processorVoices = 8;

struct ProcessorFixture
{
    Korvane_bisAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    bool notesSent = false;

    explicit ProcessorFixture (int blockSize)
        : buffer (2, blockSize)
    {
        // Each integer patch value becomes a normalised parameter value. value / max can round to
        // a float whose integer is one below, so the float is nudged upward until integerFor
        // reaches the value. Example: waveform1 = 1 starts at 1 / max.
        for (const auto& [index, value] : enginePatch (true))
        {
            auto& p = processor.getTableParameter (index);
            float normalised = (float) value / (float) p.getMaxValue();

            while (p.integerFor (normalised) < value)
                normalised = std::nextafter (normalised, 2.0f);

            p.setValueNotifyingHost (normalised);
        }

        // Two inputs and two outputs, with the benchmark's block size, before prepareToPlay so the
        // processor is set up for that size.
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void render (float* out, int n)
    {
        midi.clear();

        // Note-ons go only into a fixture's first block. Every later block gets a cleared MIDI
        // buffer, so the notes stay held for the rest of the run.
        if (! notesSent)
        {
            for (int v = 0; v < processorVoices; ++v)
                midi.addEvent (juce::MidiMessage::noteOn (1, noteForVoice (v), (juce::uint8) 100), 0);

            notesSent = true;
        }

        processor.processBlock (buffer, midi);
        // Only channel 0 goes to out and the hash. n is the block size given to the buffer, so the
        // copy stays inside it.
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, out);
    }
};

void ProcessBlock (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    runScenario (state, blockSize,
                 [=] { return std::make_unique<ProcessorFixture> (blockSize); },
                 [] (ProcessorFixture& f, float* out, int n) { f.render (out, n); });
}

} // namespace

// Eight voices of the engine patch with the echo on.
BENCHMARK (ProcessBlock)->Name ("Processor/processBlock")->ArgName ("block")->Arg (64)->Arg (512)->Arg (4096);

} // namespace korvane::bench
