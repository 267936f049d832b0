#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace korvane::test;

// A host on a display scaled by 2 gives the editor that content scale: the
// plug-in's window becomes twice as large in pixels, and returns to its size at
// scale 1.
TEST (EditorScale, TheEditorFollowsTheHostsContentScale)
{
    auto plugin = loadVst3Plugin();
    ASSERT_NE (plugin, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    pumpMessages (300);

    const auto plain = editor->getBounds();
    ASSERT_GT (plain.getWidth(), 0);

    for (const float scale : { 2.0f, 1.0f })
    {
        editor->setScaleFactor (scale);
        pumpMessages (300);

        EXPECT_NEAR (editor->getWidth(), plain.getWidth() * scale, 1.0) << "at scale " << scale;
        EXPECT_NEAR (editor->getHeight(), plain.getHeight() * scale, 1.0) << "at scale " << scale;
    }

    editor.reset();
}
