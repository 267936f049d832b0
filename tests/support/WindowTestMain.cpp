#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/WindowManagerAtoms.h"

// main() of the test programs that open windows (the editor's, and hosted
// plug-ins'): this thread is the message thread, and the X server is whatever
// DISPLAY names (Xvfb in CI), whose window-manager atoms exist before JUCE looks
// them up.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    Display* atomKeeper = korvane::test::internWindowManagerAtoms();
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    if (atomKeeper != nullptr)
        XCloseDisplay (atomKeeper);

    return result;
}
