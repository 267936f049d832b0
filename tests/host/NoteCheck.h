#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "HostHarness.h"

namespace korvane::test
{

/** Renders blocks with a note-on at the start; returns the largest absolute
    sample and checks that both channels carry the same finite signal. */
inline float renderNote (juce::AudioPluginInstance& plugin, double rate, int blockSize, int numBlocks)
{
    prepareStereo (plugin, rate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    float peak = 0.0f;

    for (int b = 0; b < numBlocks; ++b)
    {
        juce::MidiBuffer midi;

        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        buffer.clear();
        plugin.processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
        {
            const float l = buffer.getSample (0, i);
            const float r = buffer.getSample (1, i);
            EXPECT_TRUE (std::isfinite (l));
            EXPECT_EQ (l, r);
            peak = std::max (peak, std::abs (l));
        }
    }

    plugin.releaseResources();
    return peak;
}

/** Plays a note for about a quarter of a second at every rate and block size:
    it must sound and stay in range at each. */
inline void expectNoteSoundsAtEverySetting (juce::AudioPluginInstance& plugin,
                                            std::initializer_list<double> rates,
                                            std::initializer_list<int> blockSizes)
{
    for (const double rate : rates)
    {
        for (const int block : blockSizes)
        {
            const int blocks = std::max (1, (int) (rate * 0.25) / block);
            const float peak = renderNote (plugin, rate, block, blocks);
            EXPECT_GT (peak, 0.001f) << rate << " Hz, block " << block;
            EXPECT_LT (peak, 4.0f) << rate << " Hz, block " << block;
        }
    }
}

} // namespace korvane::test
