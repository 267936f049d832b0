#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <stdlib.h>

#include <memory>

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

} // namespace korvane::test
