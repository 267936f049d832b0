// What hosts store in their projects to find the plug-in again. These values
// must never change once released: a change here breaks every saved session.

#include <gtest/gtest.h>

#include "host/HostHarness.h"

TEST (Identity, Vst3ClassAndLv2UriStayTheSame)
{
    auto description = korvane::test::describeVst3Plugin();
    ASSERT_NE (description, nullptr);

    // JUCE's hashes of the VST3 class id (which follows from the manufacturer
    // and plug-in codes Brvt and Kvbs), as hosts key their plug-in lists.
    EXPECT_EQ (description->uniqueId, -1514484727);
    EXPECT_EQ (description->deprecatedUid, -953307328);

    EXPECT_EQ (juce::String (KORVANE_LV2_URI), "https://brevant.invalid/plugins/korvane-bis");
}

// The project has one version, and every format reports it.
TEST (Identity, EveryFormatReportsTheProjectVersion)
{
    const juce::String projectVersion (KORVANE_PROJECT_VERSION);

    auto description = korvane::test::describeVst3Plugin();
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->version, projectVersion);

    juce::StringArray revisions;
    for (const auto& ttl : juce::File (KORVANE_LV2_BUNDLE).findChildFiles (juce::File::findFiles, false, "*.ttl"))
    {
        juce::StringArray lines;
        ttl.readLines (lines);
        for (const auto& line : lines)
            if (line.contains ("doap:revision"))
                revisions.add (line.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false));
    }
    ASSERT_FALSE (revisions.isEmpty());
    for (const auto& revision : revisions)
        EXPECT_EQ (revision, projectVersion);
}
