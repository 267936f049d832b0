#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

#include <stdlib.h>

#include <map>
#include <memory>

#include "host/HostHarness.h"
#include "host/NoteCheck.h"
#include "engine/ParameterInfo.h"
#include "support/TimedMidi.h"

namespace
{

using namespace korvane::test;

const juce::File lv2Bundle { KORVANE_LV2_BUNDLE };
const juce::String lv2Uri { KORVANE_LV2_URI };

/** JUCE's LV2 hosting, seeing the built bundle. lilv also scans ~/.lv2, where an
    installed copy with the same URI would shadow the built one, so HOME points
    at an empty folder while the bundles are scanned. */
class Lv2Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        ASSERT_TRUE (emptyHome.getFile().createDirectory());
        setenv ("HOME", emptyHome.getFile().getFullPathName().toRawUTF8(), 1);

        format = std::make_unique<juce::LV2PluginFormat>();
        format->searchPathsForPlugins (juce::FileSearchPath (lv2Bundle.getParentDirectory().getFullPathName()),
                                       false, false);

        setenv ("HOME", home.toRawUTF8(), 1);
    }

    std::unique_ptr<juce::PluginDescription> describe() { return describeOnlyPlugin (*format, lv2Uri); }

    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 44100.0, int block = 512)
    {
        juce::String error;
        auto instance = loadOnlyPlugin (*format, lv2Uri, rate, block, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::TemporaryFile emptyHome;
    std::unique_ptr<juce::LV2PluginFormat> format;
};

} // namespace

TEST_F (Lv2Host, BundleDescribesAnInstrumentUnderItsUri)
{
    ASSERT_TRUE (lv2Bundle.getChildFile ("manifest.ttl").existsAsFile()) << lv2Bundle.getFullPathName();
    EXPECT_TRUE (lv2Uri.startsWith ("https://")) << lv2Uri;

    auto description = describe();
    ASSERT_NE (description, nullptr) << "no plug-in with URI " << lv2Uri;

    EXPECT_EQ (description->fileOrIdentifier, lv2Uri);
    EXPECT_EQ (description->name, "Korvane-bis");
    EXPECT_EQ (description->manufacturerName, "Brevant");
    EXPECT_EQ (description->pluginFormatName, "LV2");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 0) << "an instrument takes no audio in";
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST_F (Lv2Host, ExposesEveryParameterUnderItsTableIdAndPrograms)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Korvane-bis");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getNumPrograms(), 128);

    // LV2 parameters have no index; hosts address them by URI, which must be the
    // plug-in's URI and the table id, with the table's name. (JUCE's host puts a
    // "des:" prefix before the URI of a parameter it reads from the description.)
    std::map<juce::String, juce::String> nameById;

    for (auto* p : plugin->getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        ASSERT_NE (hosted, nullptr);
        const auto id = hosted->getParameterID();

        if (p->getName (128) == "Bypass")
            continue;

        EXPECT_TRUE (p->isAutomatable()) << id;
        EXPECT_TRUE (id.contains (lv2Uri + ":")) << id;
        EXPECT_TRUE (nameById.emplace (id.fromFirstOccurrenceOf (lv2Uri + ":", false, false), p->getName (128)).second) << id;
    }

    EXPECT_EQ ((int) nameById.size(), korvane::numParameters);

    for (const auto& row : korvane::parameterTable)
        EXPECT_EQ (nameById[row.id], juce::String (row.name)) << row.id;
}

TEST_F (Lv2Host, NoteSoundsOnBothChannelsAtEveryRateAndBlockSize)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    expectNoteSoundsAtEverySetting (*plugin, { 44100.0, 48000.0, 96000.0 }, { 1, 17, 512, 4096 });
}

// Hosts send exact sample offsets: the hosted plug-in keeps them, so a render
// does not depend on the host's buffer size.
TEST_F (Lv2Host, NotesKeepTheirSampleOffsetsAtEveryBlockSize)
{
    expectTheSameSamplesAtEveryBlockSize<juce::AudioPluginInstance> ([this] (int blockSize)
    {
        auto plugin = load (44100.0, blockSize);

        if (plugin != nullptr)
            prepareStereo (*plugin, 44100.0, blockSize);

        return plugin;
    });
}

// A host with nothing but the plug-in's own bundle (none of LV2's own
// bundles, as on a stock install of some hosts) must still see an instrument:
// its class from the manifest, no audio input, two audio outputs. A small lilv
// host, from the lilv that JUCE's hosting carries.
TEST (Lv2Description, AloneItDescribesAnInstrumentWithoutAudioInput)
{
    LilvWorld* world = lilv_world_new();
    LilvNode* path = lilv_new_string (world, lv2Bundle.getParentDirectory().getFullPathName().toRawUTF8());
    lilv_world_set_option (world, LILV_OPTION_LV2_PATH, path);
    lilv_world_load_all (world);

    LilvNode* uri = lilv_new_uri (world, lv2Uri.toRawUTF8());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    ASSERT_NE (plugin, nullptr);

    const LilvPluginClass* pluginClass = lilv_plugin_get_class (plugin);
    ASSERT_NE (pluginClass, nullptr);
    EXPECT_STREQ (lilv_node_as_uri (lilv_plugin_class_get_uri (pluginClass)), LV2_CORE__InstrumentPlugin);

    LilvNode* input = lilv_new_uri (world, LV2_CORE__InputPort);
    LilvNode* output = lilv_new_uri (world, LV2_CORE__OutputPort);
    LilvNode* audio = lilv_new_uri (world, LV2_CORE__AudioPort);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (plugin, input, audio, nullptr), 0u);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (plugin, output, audio, nullptr), 2u);

    for (auto* node : { path, uri, input, output, audio })
        lilv_node_free (node);

    lilv_world_free (world);
}
