/*
 * Drives the editor window's inner dialog with simulated clicks, key presses and message pumping,
 * and checks four things: its layout, how each way of closing reports the choice, how a "|number"
 * suffix on the OK text makes the dialog close itself, and what a second show call does while one
 * is open. Each test opens the editor before taking the dialog from the window.
 */
#include "EditorFixture.h"

namespace korvane::test
{

using InnerDialogInWindow = EditorFixture;

TEST_F (InnerDialogInWindow, AsksWithTwoButtonsAndReportsTheChoice)
{
    openEditor();
    auto& dialog = window().getDialog();

    struct Case { const char* what; int expected; };
    // Escape reports 0 like Cancel. Each case shows the dialog again, so the loop also proves it
    // can be reopened after every kind of close.
    for (const Case c : { Case { "ok", 1 }, Case { "cancel", 0 }, Case { "escape", 0 } })
    {
        SCOPED_TRACE (c.what);
        // -1 marks "callback never ran", since the real answers are only 0 or 1.
        int result = -1;
        dialog.show ("Delete", "Really?", "OK", "CANCEL", [&] (int r) { result = r; });

        ASSERT_TRUE (dialog.isVisible());
        EXPECT_EQ (dialog.getBounds().getCentre(), window().getLocalBounds().getCentre());
        EXPECT_EQ (dialog.getBounds().getWidth(), 600);
        EXPECT_TRUE (dialog.getCancelButton().isVisible());
        // The OK button's right edge sits 150 px in from the right of the 600-wide dialog, so its
        // left edge is 600 - 150 - 120 = 330.
        EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> (600 - 150 - 120, 160, 120, 40));

        if (juce::String (c.what) == "ok")
            clickCentre (dialog.getOkButton());
        else if (juce::String (c.what) == "cancel")
            clickCentre (dialog.getCancelButton());
        else
            pressKey (juce::KeyPress (juce::KeyPress::escapeKey));

        EXPECT_EQ (result, c.expected);
        EXPECT_FALSE (dialog.isOpen());
    }
}

TEST_F (InnerDialogInWindow, ShiftEscapeIsIgnored)
{
    openEditor();
    auto& dialog = window().getDialog();
    int result = -1;
    dialog.show ("Title", "Message", "OK", "CANCEL", [&] (int r) { result = r; });

    // Only a bare Escape cancels. With Shift held the dialog stays open and the callback is not
    // called.
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (dialog.isOpen());
    EXPECT_EQ (result, -1);
}

TEST_F (InnerDialogInWindow, InformsWithACentredOkThatClosesItself)
{
    openEditor();
    auto& dialog = window().getDialog();
    // "OK|300" shows the text "OK" and closes the dialog after 300 ms. In this form Cancel is
    // hidden and OK is centred at (600 - 120) / 2 = 240.
    dialog.show ("Done", "Program stored.", "OK|300", "CANCEL");

    EXPECT_FALSE (dialog.getCancelButton().isVisible());
    EXPECT_EQ (dialog.getOkButton().getButtonText(), "OK");
    EXPECT_EQ (dialog.getOkButton().getBounds(), juce::Rectangle<int> ((600 - 120) / 2, 160, 120, 40));

    // Checking at 100 ms and again at 500 ms in total brackets the 300 ms timeout.
    pumpMessages (100);
    EXPECT_TRUE (dialog.isOpen());
    pumpMessages (400);
    EXPECT_FALSE (dialog.isOpen());
}

TEST_F (InnerDialogInWindow, ASecondShowReplacesTheTextsAndKeepsTheFirstCallback)
{
    openEditor();
    auto& dialog = window().getDialog();
    int first = -1;
    dialog.show ("One", "first", "OK", "CANCEL", [&] (int r) { first = r; });
    // The second call passes no callback, yet a click on OK still reaches the first one with 1.
    dialog.show ("Two", "second", "YES|nonsense", "NO");

    EXPECT_EQ (dialog.getTitleLabel().getText(), "Two");
    EXPECT_EQ (dialog.getOkButton().getButtonText(), "YES");
    pumpMessages (200); // a non-numeric time never closes it
    EXPECT_TRUE (dialog.isOpen());

    clickCentre (dialog.getOkButton());
    EXPECT_EQ (first, 1);
}

} // namespace korvane::test
