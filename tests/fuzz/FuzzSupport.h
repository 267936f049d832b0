#pragma once

// What the libFuzzer targets share: a hard check that stops the run, and one
// processor for the whole run in a data folder of its own.

#include <cmath>
#include <cstdlib>
#include <memory>

#include "processor/Korvane_bisAudioProcessor.h"

namespace korvane::fuzz
{

/** Stops the run, so the fuzzer reports the input, when a property fails. */
inline void check (bool condition)
{
    if (! condition)
        std::abort();
}

/** A processor prepared at 44.1 kHz in 64-sample blocks, with XDG_CONFIG_HOME on
    an empty folder that is removed at exit. */
struct ProcessorFixture
{
    explicit ProcessorFixture (const juce::String& name)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("korvane-fuzz-" + name + "-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<Korvane_bisAudioProcessor>();
        processor->setPlayConfigDetails (0, 2, 44100.0, 64);
        processor->prepareToPlay (44100.0, 64);
    }

    ~ProcessorFixture()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    /** The engine holds only values in 0..127. */
    void checkEngineValues() const
    {
        for (int i = 0; i < numParameters; ++i)
        {
            const int v = processor->getEngine().getLastAppliedValue (i);
            check (v >= 0 && v <= 127);
        }
    }

    /** A note of the current sound renders finite samples. */
    void checkNoteRenders()
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        buffer.clear();
        processor->processBlock (buffer, midi);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            check (std::isfinite (buffer.getSample (0, i)));
    }

    const juce::File folder;
    std::unique_ptr<Korvane_bisAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 2, 64 };
};

} // namespace korvane::fuzz
