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
    expectEditorFollowsContentScale (*plugin);
}
