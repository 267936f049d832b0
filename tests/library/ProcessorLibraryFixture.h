/*
 * Base for library tests: each test gets a temporary data folder as a member, and processors are
 * built on demand. Static helpers read and set table parameters as integers, play one held note
 * and return the left channel, and check every parameter against its table default both in the
 * parameter object and in the engine.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "processor/Korvane_bisAudioProcessor.h"
#include "support/TemporaryDataFolder.h"

namespace korvane::test
{

/** Processors in a fresh temporary data folder of their own. */
class ProcessorLibraryFixture : public ::testing::Test
{
protected:
    std::unique_ptr<Korvane_bisAudioProcessor> makeProcessor() const
    {
        return std::make_unique<Korvane_bisAudioProcessor>();
    }

    static int intValue (const Korvane_bisAudioProcessor& p, int index)
    {
        return p.getTableParameter (index).getIntValue();
    }

    static void setInt (Korvane_bisAudioProcessor& p, int index, int value)
    {
        auto& param = p.getTableParameter (index);
        // setValue takes a 0..1 fraction, so the integer is divided by the parameter's maximum: 64
        // on a parameter whose maximum is 127 is set as 64/127, about 0.504.
        param.setValue ((float) value / (float) param.getMaxValue());
    }

    /** Plays a note for a while and returns the left channel. */
    static std::vector<float> renderNote (Korvane_bisAudioProcessor& p, int numBlocks = 40)
    {
        constexpr int blockSize = 256;
        // The channel layout is set before prepareToPlay so the processor is prepared for no
        // inputs, two outputs and 256-sample blocks.
        p.setPlayConfigDetails (0, 2, 44100.0, blockSize);
        p.prepareToPlay (44100.0, blockSize);

        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int b = 0; b < numBlocks; ++b)
        {
            juce::MidiBuffer midi;

            // The note starts at sample 0 of the first block and stops at block numBlocks / 2:
            // with the default 40 blocks it is held for 20 blocks (5120 samples), and the other 20
            // blocks record the release.
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);

            if (b == numBlocks / 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, 57), 0);

            // Cleared before each block so the captured samples are only what processBlock wrote.
            buffer.clear();
            p.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }

        return out;
    }

    /** Every parameter at its default, in the parameter objects and in the engine. */
    static void expectDefaults (const Korvane_bisAudioProcessor& p, int except = -1)
    {
        // The default except of -1 matches no index, so every parameter is checked.
        for (int i = 0; i < numParameters; ++i)
        {
            if (i == except)
                continue;

            const auto& row = parameterTable[i];
            // Exact float equality holds only because the expected fraction is computed the same
            // way as in setInt, default divided by maximum.
            EXPECT_EQ (p.getTableParameter (i).getValue(), (float) row.defaultValue / (float) row.maxValue) << row.id;
            EXPECT_EQ (p.getEngine().getLastAppliedValue (i), row.defaultValue) << row.id << " in the engine";
        }
    }

    TemporaryDataFolder folder;
};

} // namespace korvane::test
