#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane
{

/** The HELP menu of the top bar: the cheat sheet, the support and FAQ pages and
    the about screen. Shown asynchronously; a dismissed menu does nothing. */
struct HelpMenu
{
    enum Result { cheatsheet = 1, support = 2, faq = 3, about = 5 };

    static juce::PopupMenu build();

    /** Carries out a chosen result. helpLink receives the page opened. */
    static void perform (int result, const std::function<void()>& showCheatsheet,
                         const std::function<void()>& showAbout, juce::String& helpLink);

    /** Opens the menu at the mouse with lookAndFeel (may be null). */
    static void show (juce::LookAndFeel* lookAndFeel, std::function<void()> showCheatsheet,
                      std::function<void()> showAbout, std::function<void (const juce::String&)> onLink);
};

} // namespace korvane
