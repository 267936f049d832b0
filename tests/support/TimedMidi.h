#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace korvane::test
{

/** A MIDI message at an absolute sample time. */
struct TimedEvent
{
    int sample;
    juce::MidiMessage message;
};

/** Renders total samples of processor (the processor itself or a hosted plug-in)
    in blocks of blockSize, each event in the block holding its time, at its
    offset there; returns the left channel. */
inline std::vector<float> renderInBlocks (juce::AudioProcessor& processor, int blockSize, int total,
                                          const std::vector<TimedEvent>& events)
{
    std::vector<float> left;
    left.reserve ((size_t) total);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    size_t next = 0;

    for (int start = 0; start < total; start += blockSize)
    {
        const int n = juce::jmin (blockSize, total - start);
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        midi.clear();

        for (; next < events.size() && events[next].sample < start + n; ++next)
            midi.addEvent (events[next].message, events[next].sample - start);

        processor.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
    }

    return left;
}

/** A phrase whose events fall at odd sample times, in time order: notes that
    overlap, a chord, a note played again while it sounds and, with controllers,
    pitch bend, the modulation wheel and the sustain pedal holding a released
    note. About 0.55 s at 44.1 kHz, then its release. */
inline std::vector<TimedEvent> unevenlyTimedPhrase (bool withControllers = true)
{
    using M = juce::MidiMessage;
    std::vector<TimedEvent> phrase {
        { 37, M::noteOn (1, 60, (juce::uint8) 100) },
        { 1500, M::pitchWheel (1, 12000) },
        { 2999, M::noteOn (1, 64, (juce::uint8) 80) },
        { 3001, M::noteOff (1, 60) },
        { 4100, M::controllerEvent (1, 1, 90) },
        { 5003, M::noteOn (1, 67, (juce::uint8) 127) },
        { 5003, M::noteOn (1, 71, (juce::uint8) 60) },
        { 6789, M::controllerEvent (1, 64, 127) },
        { 7000, M::noteOff (1, 64) },
        { 7333, M::pitchWheel (1, 8192) },
        { 8191, M::noteOn (1, 67, (juce::uint8) 110) },
        { 9500, M::noteOff (1, 67) },
        { 10001, M::controllerEvent (1, 64, 0) },
        { 12000, M::noteOff (1, 71) },
        { 16385, M::noteOn (1, 48, (juce::uint8) 90) },
        { 20000, M::controllerEvent (1, 1, 0) },
        { 24003, M::noteOff (1, 48) },
    };

    if (! withControllers)
        phrase.erase (std::remove_if (phrase.begin(), phrase.end(), [] (const TimedEvent& e) { return ! e.message.isNoteOnOrOff(); }),
                      phrase.end());

    return phrase;
}

/** Renders unevenlyTimedPhrase (withControllers) with blocks of 1, 32, 512 and
    4096 samples, each through a new instance from make (prepared for that block
    size at 44.1 kHz), and expects the same samples from all of them. */
template <typename Instance>
void expectTheSameSamplesAtEveryBlockSize (const std::function<std::unique_ptr<Instance> (int blockSize)>& make,
                                           bool withControllers = true)
{
    const auto phrase = unevenlyTimedPhrase (withControllers);
    constexpr int total = 4096 * 7;
    std::vector<float> reference;

    for (const int blockSize : { 4096, 1, 32, 512 })
    {
        auto instance = make (blockSize);
        ASSERT_NE (instance, nullptr);
        const auto left = renderInBlocks (*instance, blockSize, total, phrase);
        ASSERT_GT (*std::max_element (left.begin(), left.end()), 0.01f) << "blocks of " << blockSize;

        if (reference.empty())
        {
            reference = left;
            continue;
        }

        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_EQ (left[i], reference[i]) << "sample " << i << " in blocks of " << blockSize;
    }
}

} // namespace korvane::test
