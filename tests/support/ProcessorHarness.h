#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "processor/Korvane_bisAudioProcessor.h"

namespace korvane::test
{

/** True while any voice's amplitude envelope attacks, decays, sustains or fades:
    the voice is sounding and not released. */
inline bool anyVoiceSounding (const KorvaneSynth& engine)
{
    for (int v = 0; v < KorvaneSynth::numVoiceSlots; ++v)
    {
        const auto s = engine.getAmpEnvelope (v).getState();

        if (s == Envelope::State::attack || s == Envelope::State::decay
            || s == Envelope::State::sustain || s == Envelope::State::fade)
            return true;
    }

    return false;
}

/** A processor prepared as a host would prepare it, with helpers to play blocks. */
struct ProcessorHarness
{
    explicit ProcessorHarness (double rate = 44100.0, int blockSize = 512)
        : processor (std::make_unique<Korvane_bisAudioProcessor>()),
          buffer (2, blockSize)
    {
        processor->setPlayConfigDetails (0, 2, rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
    }

    /** Processes one block of numSamples with the given MIDI; returns the output. */
    const juce::AudioBuffer<float>& process (juce::MidiBuffer midi, int numSamples)
    {
        buffer.setSize (2, numSamples, false, false, true);
        buffer.clear();
        processor->processBlock (buffer, midi);
        return buffer;
    }

    const juce::AudioBuffer<float>& process (int numSamples)
    {
        return process (juce::MidiBuffer(), numSamples);
    }

    static juce::MidiBuffer single (const juce::MidiMessage& m, int position = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (m, position);
        return midi;
    }

    std::unique_ptr<Korvane_bisAudioProcessor> processor;
    juce::AudioBuffer<float> buffer;
};

} // namespace korvane::test
