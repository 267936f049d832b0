#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lilv/lilv.h>

#include <stdlib.h>

#include <memory>
#include <vector>

#include "host/HostHarness.h"

namespace korvane::test
{

inline const juce::File lv2Bundle { KORVANE_LV2_BUNDLE };
inline const juce::String lv2Uri { KORVANE_LV2_URI };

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

/** A small lilv host (the lilv JUCE's hosting carries) that knows nothing but
    the built bundle, as a host with none of LV2's own bundles installed. */
class Lv2World
{
public:
    Lv2World()
    {
        LilvNode* path = lilv_new_string (world, lv2Bundle.getParentDirectory().getFullPathName().toRawUTF8());
        lilv_world_set_option (world, LILV_OPTION_LV2_PATH, path);
        lilv_node_free (path);
        lilv_world_load_all (world);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri (lv2Uri.toRawUTF8()));
    }

    ~Lv2World()
    {
        for (auto* node : nodes)
            lilv_node_free (node);

        lilv_world_free (world);
    }

    /** A URI node, freed with the world. */
    const LilvNode* uri (const char* text)
    {
        nodes.push_back (lilv_new_uri (world, text));
        return nodes.back();
    }

    LilvWorld* const world = lilv_world_new();
    const LilvPlugin* plugin = nullptr; // the plug-in under its URI, if the bundle describes it

private:
    std::vector<LilvNode*> nodes;

    JUCE_DECLARE_NON_COPYABLE (Lv2World)
};

} // namespace korvane::test
