// Controllers reach the plug-in through a VST3 host: the host turns each one into
// a change of the plug-in's hidden controller parameters, and JUCE's VST3 wrapper
// turns that back into a controller message in the block's MIDI. These tests
// send controllers to the built bundle through JUCE's own VST3 hosting.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "engine/ParameterInfo.h"
#include "support/TemporaryDataFolder.h"

namespace
{

std::unique_ptr<juce::AudioPluginInstance> loadBundle (double rate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, KORVANE_VST3_BUNDLE);

    if (found.size() != 1)
        return nullptr;

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], rate, blockSize, error);

    if (plugin != nullptr)
    {
        plugin->setPlayConfigDetails (0, 2, rate, blockSize);
        plugin->prepareToPlay (rate, blockSize);
    }

    return plugin;
}

/** A hosted instance reading and writing an empty data folder of its own. */
class HostedControllers : public ::testing::Test
{
protected:
    static constexpr double rate = 44100.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        plugin = loadBundle (rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        buffer.setSize (2, blockSize);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
    }

    /** Processes one block with these events at the block's start; returns its peak. */
    float process (std::initializer_list<juce::MidiMessage> events = {})
    {
        juce::MidiBuffer midi;

        for (const auto& m : events)
            midi.addEvent (m, 0);

        buffer.clear();
        plugin->processBlock (buffer, midi);
        return buffer.getMagnitude (0, 0, blockSize);
    }

    /** Brings the host's view of the parameters up to date. A plug-in reports the
        changes it makes while processing in the block's output parameter changes,
        which JUCE's host passes to the edit controller but not to the parameter
        objects it shows; reloading the state, as a host does, refreshes those from
        the processor's own values. */
    void refreshHostView()
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    /** The peak of the quietest of numBlocks further blocks. */
    float quietestOf (int numBlocks)
    {
        float quietest = 1.0e9f;

        for (int b = 0; b < numBlocks; ++b)
            quietest = juce::jmin (quietest, process());

        return quietest;
    }

    korvane::test::TemporaryDataFolder folder;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::AudioBuffer<float> buffer;
};

} // namespace

TEST_F (HostedControllers, ModulationWheelMovesLfoRate)
{
    auto* lfoRate = plugin->getParameters()[korvane::param::lforate];
    ASSERT_EQ (lfoRate->getName (64), "LFO Rate");
    EXPECT_NEAR (lfoRate->getValue(), 25.0f / 127.0f, 1.0e-6f);

    for (const int value : { 100, 3, 127 })
    {
        process ({ juce::MidiMessage::controllerEvent (1, 1, value) });
        refreshHostView();
        EXPECT_NEAR (lfoRate->getValue(), (float) value / 127.0f, 1.0e-6f) << value;
    }

    // Another controller leaves it alone.
    process ({ juce::MidiMessage::controllerEvent (1, 2, 64) });
    refreshHostView();
    EXPECT_NEAR (lfoRate->getValue(), 1.0f, 1.0e-6f);
}

TEST_F (HostedControllers, SustainPedalHoldsANote)
{
    // Half a second after the note-off: with the pedal down the note keeps its
    // level; without it, it has died away. Lifting the pedal then releases it.
    const int halfSecond = (int) (rate * 0.5) / blockSize;

    process ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    quietestOf (halfSecond);
    const float held = quietestOf (4);
    ASSERT_GT (held, 0.01f);

    process ({ juce::MidiMessage::noteOff (1, 60) });
    const float unheld = quietestOf (halfSecond);
    EXPECT_LT (unheld, held * 0.1f) << "released without the pedal";

    process ({ juce::MidiMessage::controllerEvent (1, 64, 127), juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    quietestOf (halfSecond);
    process ({ juce::MidiMessage::noteOff (1, 62) });
    const float pedalled = quietestOf (halfSecond);
    EXPECT_GT (pedalled, held * 0.5f) << "held by the pedal";

    process ({ juce::MidiMessage::controllerEvent (1, 64, 0) });
    EXPECT_LT (quietestOf (halfSecond), pedalled * 0.1f) << "released with the pedal";
}
