// The parameters' value texts as a VST3 host sees them: JUCE's hosting asks the
// plug-in's edit controller (getParamStringByValue, getParamValueByString).

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "HostHarness.h"
#include "engine/ParameterInfo.h"
#include "library/PluginState.h"
#include "processor/Korvane_bisAudioProcessor.h"

using namespace korvane::test;
namespace param = korvane::param;
using korvane::numParameters;
using korvane::parameterTable;

namespace
{

void runSilently (juce::AudioPluginInstance& plugin, int numBlocks)
{
    renderBlocks (plugin, 256, numBlocks, [] (int) { return juce::MidiBuffer(); });
}

/** The whole values the plug-in itself holds, from its state. */
std::optional<korvane::PluginStateContent> pluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock block;
    block.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    return korvane::readPluginState (block.getData(), (int) block.getSize());
}

} // namespace

// Every whole value of every parameter: the host shows the window's text (as
// the processor makes it in this process), and the text read back by the
// controller gives exactly that value; the LFO rate with sync off and on.
TEST (ValueTextHost, EveryWholeValueComesBackThroughTheController)
{
    auto plugin = loadVst3Plugin();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 44100.0, 256);

    Korvane_bisAudioProcessor reference;
    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), numParameters);

    for (const bool synced : { false, true })
    {
        params[param::synclfo]->setValueNotifyingHost (synced ? 1.0f : 0.0f);
        reference.getTableParameter (param::synclfo).setValue (synced ? 1.0f : 0.0f);
        runSilently (*plugin, 2);

        for (int i = 0; i < numParameters; ++i)
        {
            if (synced && i != param::lforate)
                continue;

            const auto& expected = reference.getTableParameter (i);
            const int maxValue = parameterTable[i].maxValue;

            for (int v = 0; v <= maxValue; ++v)
            {
                SCOPED_TRACE (juce::String (parameterTable[i].id) + " = " + juce::String (v) + (synced ? ", synced" : ""));
                const float hostValue = (float) v / (float) maxValue;
                const auto text = params[i]->getText (hostValue, 128);
                ASSERT_EQ (text, expected.getText (hostValue, 128));

                const float read = params[i]->getValueForText (text);
                EXPECT_EQ (params[i]->getText (read, 128), text);

                if (! synced)
                {
                    ASSERT_EQ (expected.integerFor (read), v) << "read " << read;
                }
            }
        }
    }
}

// A typed value reaches the plug-in; a text it cannot read gives the host the
// value it holds, so applying it changes nothing.
TEST (ValueTextHost, TypedTextsReachThePluginAndUnreadableOnesChangeNothing)
{
    auto plugin = loadVst3Plugin();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 44100.0, 256);
    auto& volume = *plugin->getParameters()[param::volume];
    auto& rate = *plugin->getParameters()[param::lforate];

    volume.setValueNotifyingHost (volume.getValueForText ("100"));
    rate.setValueNotifyingHost (rate.getValueForText ("0.8 Hz"));
    runSilently (*plugin, 2);

    auto state = pluginState (*plugin);
    ASSERT_TRUE (state.has_value());
    EXPECT_EQ (state->values[param::volume], 100);
    EXPECT_EQ (state->values[param::lforate], 24);
    EXPECT_EQ (volume.getCurrentValueAsText(), "100");
    EXPECT_EQ (rate.getCurrentValueAsText(), "0.758 Hz");

    const float held = volume.getValue();

    for (const juce::String typed : { "Loud", "", "64 Hz" })
    {
        const float read = volume.getValueForText (typed);
        EXPECT_EQ (read, held) << typed;
        volume.setValueNotifyingHost (read);
    }

    runSilently (*plugin, 2);
    state = pluginState (*plugin);
    ASSERT_TRUE (state.has_value());
    EXPECT_EQ (state->values[param::volume], 100);
}
