/*
 * Checks the help text table and how the editor's tooltips and help links behave. Help texts are
 * looked up by exact control id, with a shared fallback for unknown ids. Tooltips follow the
 * tooltip setting at once, watch the mouse only while it is over the shown window, open beside the
 * mouse within the screen and stay away once a panel or menu opens. Links go through a page opener
 * that a test can replace: with failing browser launchers the address is offered in an alert, and
 * a held Shift+Ctrl click copies a control's help text before the translator page opens.
 */
#include "EditorFixture.h"

#include "editor/HelpTexts.h"
#include "editor/HelpMenu.h"
#include "editor/WebLinks.h"
#include "library/GlobalSettings.h"

#include <cstdlib>
#include <unistd.h>

namespace korvane::test
{

TEST (HelpTexts, LookUpByControlId)
{
    struct Case { const char* id; const char* text; };
    // Ids missing from the table, including a differently cased one, fall back to the shared "As
    // the name label say..." text; the empty id matches the table's empty first row and gives an
    // empty text.
    const Case cases[] = {
        { "filterrez", "Resonance of Filter" },
        { "voltype", "\"Weird Echo\" Amount" },
        { "lfowave", "Select LFO waveshape : \"SYNC\" is the Sample&Hold mode" },
        { "file", "Import/Export presets/banks or 'Overwrite' a Factory bank." },
        { "delay2", "Delay time for Envelope 2, when at absolute zero the envelope is in repeat mode. You can click "
                    "the the small led button to turn repeat off, still keeping almost zero delay." },
        { "pitchbend", "As the name label say..." },
        { "led1", "As the name label say..." },
        { "", "" }, // the table's empty first line
        { "FILTERREZ", "As the name label say..." },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getHelpText (c.id), juce::String (c.text)) << c.id;
}

TEST (HelpTexts, EveryParameterButPitchBendHasOne)
{
    for (const auto& row : parameterTable)
        EXPECT_EQ (getHelpText (row.id) == "As the name label say...", juce::String (row.id) == "pitchbend") << row.id;
}

using Tooltips = EditorFixture;

TEST_F (Tooltips, FollowTheSettingWithoutReopening)
{
    juce::Slider probe;
    probe.setTooltip ("Resonance of Filter");

    openEditor();
    auto& tips = window().getTooltipWindow();
    EXPECT_EQ (tips.getTipFor (probe), "Resonance of Filter");

    // The setting takes effect on the open window: the same tooltip window returns an empty tip
    // while the setting is 0.
    window().onSettingChanged (setting::showTooltips, 0);
    EXPECT_EQ (processor->globalSettings[setting::showTooltips].load(), 0);
    EXPECT_EQ (tips.getTipFor (probe), "");

    window().onSettingChanged (setting::showTooltips, 1);
    EXPECT_EQ (tips.getTipFor (probe), "Resonance of Filter");
}

TEST_F (Tooltips, FollowTheMouseOnlyWhileItIsOverTheWindow)
{
    openEditor();
    auto& tips = window().getTooltipWindow();
    const auto inside = inPeer (window(), { 300.0f, 300.0f });

    // Each event moves the fixture's clock on by 10 ms, so events arrive in time order.
    mouseEvent (inside, {}, nextTime (10));
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_TRUE (tips.isWatching());

    mouseEvent ({ -50.0f, -50.0f }, {}, nextTime (10)); // outside the window
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_FALSE (tips.isWatching());

    mouseEvent (inside, {}, nextTime (10));
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_TRUE (tips.isWatching());
    // Hiding the editor stops the watching even while the mouse stays over it.
    editor->setVisible (false);
    pumpMessages (20);
    EXPECT_FALSE (tips.isWatching());
}

TEST_F (Tooltips, OpenAwayFromTheMouseTowardsTheRoomLeft)
{
    openEditor();
    auto& look = window().getTooltipWindow().lookAndFeel;
    const juce::Rectangle<int> screen (0, 0, 1280, 1024);

    const auto nearTopLeft = look.getTooltipBounds ("Cutoff Freq. of Filter", { 100, 100 }, screen);
    // Near the top-left corner the tip opens below and to the right, 38 pixels right of and 9
    // below the mouse at 100,100.
    EXPECT_EQ (nearTopLeft.getX(), 138);
    EXPECT_EQ (nearTopLeft.getY(), 109);

    const auto nearBottomRight = look.getTooltipBounds ("Cutoff Freq. of Filter", { 1200, 1000 }, screen);
    // Near the bottom-right corner there is no room to the right or below, so the tip sits left of
    // and above the mouse and still within the screen.
    EXPECT_LT (nearBottomRight.getRight(), 1200);
    EXPECT_LT (nearBottomRight.getBottom(), 1000);
    EXPECT_TRUE (screen.contains (nearBottomRight));

    // A long tip wraps into lines no wider than the maximum.
    const auto wrapped = look.getTooltipBounds (getHelpText ("banklabel"), { 100, 100 }, screen);
    EXPECT_LE (wrapped.getWidth(), 600 + 19);
    EXPECT_GT (wrapped.getHeight(), 2 * 19);
}

/** Hovers c until the tooltip window shows; false when it never does. */
static bool waitForTip (juce::TooltipWindow& tips, int ms = 1500)
{
    // Checks visibility every 20 ms, up to ms milliseconds in all, and returns the final state.
    for (int waited = 0; waited < ms && ! tips.isVisible(); waited += 20)
        pumpMessages (20);
    return tips.isVisible();
}

class TooltipsInWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }

    EditorTooltipWindow& tips() { return window().getTooltipWindow(); }

    bool hoverUntilTip (juce::Component& c)
    {
        hover (c, c.getLocalBounds().getCentre().toFloat());
        // A second hover one pixel to the right adds a move within the control after the first.
        hover (c, c.getLocalBounds().getCentre().toFloat() + juce::Point<float> (1.0f, 0.0f));
        return waitForTip (tips());
    }
};

TEST_F (TooltipsInWindow, AShortTipIsWideEnoughForItsFooter)
{
    auto& knob = *window().getSynthPanel()->getControl (param::filterrez); // "Resonance of Filter"
    ASSERT_TRUE (hoverUntilTip (knob));
    // The tip must be at least as wide as the footer line in a 12-point font, even when its own
    // text is short.
    EXPECT_GE (tips().getWidth(), juce::Font (12.0f).getStringWidth ("Translate on-line: hold [Cmnd/Ctrl]+[Shift] and click"));
}

TEST_F (TooltipsInWindow, ATipGoesWhenAPanelOrMenuOpensAndStaysAway)
{
    auto& bar = *window().getProgramBar();
    struct Case { const char* what; juce::Component* control; };
    // Clicking the program name label opens the program list, and clicking FILE opens its menu; in
    // both cases the tip must not come back.
    for (const Case c : { Case { "program list", &bar.getProgramNameLabel() }, Case { "FILE menu", &bar.getButton ("FILE") } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (hoverUntilTip (*c.control));

        clickCentre (*c.control);
        pumpMessages (300); // the tip's check comes round
        // The hand moves a little, as a hand does, over the same control.
        hover (*c.control, c.control->getLocalBounds().getCentre().toFloat() + juce::Point<float> (3.0f, 1.0f));
        // Waits a full second and expects no tip.
        EXPECT_FALSE (waitForTip (tips(), 1000));

        // Closes the menu and then the panel, so the next case starts from the bare window.
        juce::PopupMenu::dismissAllActiveMenus();
        pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
        pumpMessages (50);
    }
}

TEST_F (TooltipsInWindow, ALinkWithNoBrowserShowsItsAddressToCopyAndLeavesNoChildBehind)
{
    // A launcher that finds no browser, as on a machine without one.
    const auto bin = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-nobrowser-" + juce::Uuid().toString());
    bin.createDirectory();
    for (const char* launcher : { "xdg-open", "sensible-browser", "x-www-browser" })
    {
        const auto script = bin.getChildFile (launcher);
        // Each script reports an error and exits with status 3, like a launcher that finds no
        // browser.
        script.replaceWithText ("#!/bin/sh\necho \"no browser\" >&2\nexit 3\n");
        script.setExecutePermission (true);
    }
    const juce::String path (getenv ("PATH"));
    // PATH holds only the script folder, so any of these launchers found by name is a failing one.
    setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);

    clickCentre (window().getProgramBar()->getButton ("HELP"));
    ASSERT_TRUE (chooseMenuItem ("Support"));

    juce::AlertWindow* alert = nullptr;
    for (int waited = 0; waited < 3000 && alert == nullptr; waited += 50)
    {
        pumpMessages (50);
        alert = findAlert();
    }
    // Restored before any assertion, so a failed one, which returns at once, cannot leave PATH
    // changed.
    setenv ("PATH", path.toRawUTF8(), 1);
    ASSERT_NE (alert, nullptr);
    auto* address = alert->getTextEditor ("address");
    ASSERT_NE (address, nullptr);
    // The alert's address field holds the support page, so the address can be copied by hand.
    EXPECT_EQ (address->getText(), web::supportPage);

    // Every launcher started has been collected: no defunct child stays.
    int defunct = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // In /proc/<pid>/stat the process name sits in parentheses and may contain spaces or
        // brackets, so fields are read after the last ')': field 0 is the state and field 1 the
        // parent's pid.
        const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trim();
        const auto fields = juce::StringArray::fromTokens (afterName, " ", "");
        // A zombie (state Z) whose parent is this test process is a launcher that was never waited
        // for; entries with no stat file load as empty text and fail the size check.
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].getIntValue() == (int) getpid())
            ++defunct;
    }
    EXPECT_EQ (defunct, 0);
    bin.deleteRecursively();
}

struct PageRecorder
{
    // While a recorder lives, every page opened through web is added to opened instead of being
    // shown; the destructor sets the opener to nullptr.
    PageRecorder() { web::setPageOpener ([this] (const juce::String& url) { opened.add (url); }); }
    ~PageRecorder() { web::setPageOpener (nullptr); }
    juce::StringArray opened;
};

using TranslationHint = EditorFixture;

TEST_F (TranslationHint, ShiftCtrlClickHeldLongEnoughCopiesTheHelpTextAndOpensTheTranslator)
{
    PageRecorder pages;
    openEditor();
    auto& panel = *window().getSynthPanel();
    juce::Slider knob;
    // The id selects the help text that gets copied.
    knob.setComponentID ("filterrez");
    knob.setBounds (633, 247, 39, 39);
    panel.addAndMakeVisible (knob);

    const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
    // A known clipboard value shows whether a click copied anything.
    juce::SystemClipboard::copyTextToClipboard ("before");

    struct Case { juce::ModifierKeys mods; int holdMs; bool copies; };
    // Shift+Ctrl held 10 ms does not copy but held 20 ms does, and neither modifier alone copies
    // even at 40 ms. The copying case comes last because its alert is left open for the checks
    // after the loop.
    const Case cases[] = {
        { shiftCtrl, 10, false },
        { juce::ModifierKeys::shiftModifier, 40, false },
        { juce::ModifierKeys::ctrlModifier, 40, false },
        { shiftCtrl, 20, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.holdMs);
        click (knob, { 19.0f, 19.0f }, c.mods, false, c.holdMs);
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), c.copies ? "Resonance of Filter" : "before");
        EXPECT_EQ (findAlert() != nullptr, c.copies);
    }

    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Ready for translation!");
    EXPECT_TRUE (pages.opened.isEmpty()); // only once the box is closed
    alert->exitModalState (1);
    pumpMessages (50);
    // Closing the alert with result 1 opens the translator page exactly once.
    EXPECT_EQ (pages.opened, juce::StringArray (web::translatorPage));

    panel.removeChildComponent (&knob);
}

TEST (HelpMenu, ItemsAndWhatTheyDo)
{
    const auto menu = HelpMenu::build();
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (it.getItem().isSectionHeader ? "[" + it.getItem().text + "]"
                   : it.getItem().isSeparator   ? juce::String ("-")
                                                : it.getItem().text + "=" + juce::String (it.getItem().itemID));
    // The menu is flattened to text: section headers in brackets, separators as '-', items as
    // text=id; id 4 is not used.
    EXPECT_EQ (items.joinIntoString (","), "[HELP],Cheatsheet Keys+Mouse=1,-,Support=2,F.A.Q.=3,-,About=5");

    PageRecorder pages;
    int sheets = 0, abouts = 0;
    juce::String link;
    for (int result : { 0, 1, 2, 3, 5 })
        HelpMenu::perform (result, [&] { ++sheets; }, [&] { ++abouts; }, link);

    EXPECT_EQ (sheets, 1);
    EXPECT_EQ (abouts, 1);
    EXPECT_EQ (pages.opened, juce::StringArray (web::supportPage, web::faqPage));
    EXPECT_TRUE (juce::String (web::supportPage).startsWith ("https://"));
    EXPECT_TRUE (juce::String (web::faqPage).endsWith ("/faq"));
}

} // namespace korvane::test
