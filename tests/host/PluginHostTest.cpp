#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "HostHarness.h"
#include "NoteCheck.h"
#include "engine/ParameterInfo.h"
#include "support/TimedMidi.h"

namespace
{

using namespace korvane::test;

const juce::File bundle = vst3Bundle();

std::unique_ptr<juce::PluginDescription> describePlugin() { return describeVst3Plugin(); }

std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    auto instance = loadVst3Plugin();
    EXPECT_NE (instance, nullptr);
    return instance;
}

} // namespace

TEST (PluginHost, BundleDescribesAnInstrument)
{
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

    auto description = describePlugin();
    ASSERT_NE (description, nullptr);

    EXPECT_EQ (description->name, "Korvane-bis");
    EXPECT_EQ (description->manufacturerName, "Brevant");
    EXPECT_EQ (description->category, "Instrument|Synth");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_EQ (description->numInputChannels, 0) << "an instrument takes no audio in";
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST (PluginHost, ExposesParametersInTableOrderAndPrograms)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Korvane-bis");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), korvane::numParameters);

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        const auto& row = korvane::parameterTable[i];
        EXPECT_EQ (params[i]->getName (128), juce::String (row.name)) << "parameter " << i;
        EXPECT_TRUE (params[i]->isAutomatable()) << row.name;

        // The VST3 parameter id is the table index, so automation stays attached
        // to the same parameter in every version.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (params[i]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), juce::String (i)) << row.name;
        EXPECT_NEAR (params[i]->getValue(), (float) row.defaultValue / (float) row.maxValue, 1.0e-6f) << row.name;
    }

    // Beyond the table a host sees only what the VST3 wrapper adds itself: its
    // bypass and program-list parameters, and the hidden parameters that carry
    // MIDI controllers in VST3. Never another automatable synth parameter.
    for (int i = korvane::numParameters; i < params.size(); ++i)
    {
        const auto name = params[i]->getName (128);

        if (name.startsWith ("MIDI CC "))
            EXPECT_FALSE (params[i]->isAutomatable()) << name;
        else
            EXPECT_TRUE (name == "Bypass" || name == "Program") << name;
    }

    EXPECT_EQ (plugin->getNumPrograms(), 128);
}

TEST (PluginHost, NoteSoundsOnBothChannels)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    EXPECT_GT (renderNote (*plugin, 44100.0, 512, 20), 0.001f);
}

TEST (PluginHost, SurvivesRatesAndBlockSizes)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    expectNoteSoundsAtEverySetting (*plugin, { 44100.0, 48000.0, 96000.0 }, { 1, 2, 17, 64, 512, 1024, 4096 });
}

// Hosts send exact sample offsets: the hosted plug-in keeps them, so a render
// does not depend on the host's buffer size. Notes only: JUCE's VST3 hosting
// turns controllers and pitch bend into parameter values set before the call,
// which puts them at the block start whatever the plug-in does.
TEST (PluginHost, NotesKeepTheirSampleOffsetsAtEveryBlockSize)
{
    expectTheSameSamplesAtEveryBlockSize<juce::AudioPluginInstance> ([] (int blockSize)
    {
        auto plugin = loadVst3Plugin (44100.0, blockSize);

        if (plugin != nullptr)
            prepareStereo (*plugin, 44100.0, blockSize);

        return plugin;
    }, false);
}
