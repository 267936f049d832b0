/*
 * Checks the settings panel opened from the program bar. This covers controls that apply window
 * size, MIDI channel and tooltips at once, and the MIDI map table's clamping of typed values. It
 * also covers readable digits in a cell's editor, reset commands guarded by alert boxes, map file
 * import and export, and the ways the panel closes. SettingsPanelInWindow opens the editor, clicks
 * SETTINGS and pumps 250 ms in SetUp, so each test starts with the panel shown. In these tests
 * answer(1) accepts an alert and answer(0) declines it.
 */
#include "EditorFixture.h"

#include "library/GlobalSettings.h"

namespace korvane::test
{

class SettingsPanelInWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
        clickCentre (window().getProgramBar()->getButton ("SETTINGS"));
        pumpMessages (250);
    }

    SettingsPanel& panel() { return *window().getSettingsPanel(); }
};

TEST_F (SettingsPanelInWindow, SettingsTakeEffectAtOnce)
{
    ASSERT_TRUE (panel().isVisible());

    auto* size = dynamic_cast<juce::ComboBox*> (panel().getSettingControl (setting::windowSize));
    ASSERT_NE (size, nullptr);
    EXPECT_EQ (size->getText(), "Normal");
    // Combo box IDs run one above the setting values: ID 4 stores size 3, the 1065 x 752 window.
    size->setSelectedId (4); // "Large"
    pumpMessages (30);
    EXPECT_EQ (processor->globalSettings[setting::windowSize].load(), 3);
    EXPECT_EQ (editor->getWidth(), 1065);
    EXPECT_EQ (editor->getHeight(), 752);
    EXPECT_EQ (window().getProgramBar()->getSizeSlider().getValue(), 3.0); // the bar's zoom steps on from there

    auto* channel = dynamic_cast<juce::ComboBox*> (panel().getSettingControl (setting::midiChannel));
    ASSERT_NE (channel, nullptr);
    EXPECT_EQ (channel->getText(), "OMNI");
    // The same one-above rule holds for the channel: ID 11 stores channel 10.
    channel->setSelectedId (11);
    pumpMessages (30);
    EXPECT_EQ (processor->globalSettings[setting::midiChannel].load(), 10);

    auto* tips = panel().getSettingControl (setting::showTooltips);
    clickCentre (*tips);
    // One click on the tooltip control turns tips from on to off, both in the setting and in the
    // tooltip window.
    EXPECT_EQ (processor->globalSettings[setting::showTooltips].load(), 0);
    EXPECT_FALSE (window().getTooltipWindow().getShowTips());
}

TEST_F (SettingsPanelInWindow, TableCellsKeepToTheirRanges)
{
    auto& table = panel().getTable();
    struct Case { int column; const char* typed; int stored; const char* shown; };
    // Channel is clamped to 0..16, with 0 shown as OMNI. A controller below 0 is stored as -1 and
    // shown as Off. Min is clamped down to 127 and max up to 0.
    const Case cases[] = {
        { MidiTable::channelColumn, "20", 16, "16" },  { MidiTable::channelColumn, "0", 0, "OMNI" },
        { MidiTable::channelColumn, "-3", 0, "OMNI" }, { MidiTable::controllerColumn, "-5", -1, "Off" },
        { MidiTable::controllerColumn, "74", 74, "74" }, { MidiTable::minColumn, "300", 127, "127" },
        { MidiTable::maxColumn, "-1", 0, "0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        table.applyEdit (param::filterfreq, c.column, c.typed);
        const auto row = table.getRow (param::filterfreq);
        const auto m = processor->midiMap.getMapping (param::filterfreq);
        // Picks the mapping field that belongs to the edited column.
        const int stored = c.column == MidiTable::channelColumn ? m.channel
                         : c.column == MidiTable::controllerColumn ? m.controller
                         : c.column == MidiTable::minColumn ? m.min : m.max;
        EXPECT_EQ (stored, c.stored);
        EXPECT_EQ (MidiTable::cellText (row, c.column), c.shown);
    }

    const auto before = processor->midiMap.getMapping (param::volume);
    // Empty text leaves the mapping exactly as it was.
    table.applyEdit (param::volume, MidiTable::channelColumn, "");
    EXPECT_EQ (processor->midiMap.getMapping (param::volume), before);
}

TEST_F (SettingsPanelInWindow, DigitsTypedIntoACellCanBeRead)
{
    auto& list = panel().getTable().getTable();
    for (const bool selected : { false, true })
    {
        SCOPED_TRACE (selected ? "selected row" : "other row");
        // Row noise is always the selected one, so the two passes check the digits on the selected
        // row and on another row.
        const int row = selected ? param::noise : param::filterrez;
        list.selectRow (param::noise);
        list.scrollToEnsureRowIsOnscreen (row);
        pumpMessages (20);
        auto* cell = dynamic_cast<juce::Label*> (list.getCellComponent (MidiTable::controllerColumn, row));
        ASSERT_NE (cell, nullptr);

        // A double click opens the cell's editor; the typed digits must stand out from its field.
        const auto centre = cell->getLocalBounds().getCentre().toFloat();
        // Two press-release pairs 60 ms apart, each held 20 ms, make the double click that opens
        // the cell's editor.
        const auto t = nextTime (200);
        const auto pos = inPeer (*cell, centre);
        for (auto when : { t, t + 60 })
        {
            mouseEvent (pos, juce::ModifierKeys::leftButtonModifier, when);
            mouseEvent (pos, {}, when + 20);
        }
        pumpMessages (20);
        auto* editor = cell->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->selectAll();
        for (auto digit : { '8', '8', '8' })
            pressKey (juce::KeyPress (digit, 0, digit));
        ASSERT_EQ (editor->getText(), "888");
        editor->setHighlightedRegion ({}); // the selection would lend the digits its own colours
        editor->setCaretVisible (false);

        // As the user sees it, the row behind included, inside the outline: the field's colour and the digits'.
        const auto image = list.createComponentSnapshot (list.getLocalArea (editor, editor->getLocalBounds().reduced (3)));
        // The rightmost pixel in the middle row stands for the field colour. More than 20 pixels
        // differing from it by over 0.5 in brightness count as visible digits.
        const auto field = image.getPixelAt (image.getWidth() - 1, image.getHeight() / 2);
        int inked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                inked += std::abs (image.getPixelAt (x, y).getPerceivedBrightness() - field.getPerceivedBrightness()) > 0.5f;
        EXPECT_GT (inked, 20);

        pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}

TEST_F (SettingsPanelInWindow, ResetsAskFirstAndNeedASelection)
{
    auto& table = panel().getTable();
    processor->midiMap.setController (param::glide, 20);
    panel().refreshMidiTable();

    // With no row selected, resetSelected shows an "Error" alert and changes nothing.
    panel().resetSelected(); // nothing selected
    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Error");
    answer (0);
    EXPECT_EQ (processor->midiMap.getMapping (param::glide).controller, 20);

    table.getTable().selectRow (param::glide);
    panel().resetSelected();
    answer (0); // NO
    EXPECT_EQ (processor->midiMap.getMapping (param::glide).controller, 20);
    panel().resetSelected();
    answer (1); // YES
    EXPECT_EQ (processor->midiMap.getMapping (param::glide).controller, -1);
    EXPECT_EQ (MidiTable::cellText (table.getRow (param::glide), MidiTable::controllerColumn), "Off");

    // After a yes, allToDefault restores every mapping to its default, checked here on glide.
    panel().allToDefault();
    answer (1);
    EXPECT_EQ (processor->midiMap.getMapping (param::glide), MidiMap::defaultMapping (param::glide));
}

TEST_F (SettingsPanelInWindow, AMapFileThatIsNotOneLeavesTheMapAndSaysOuch)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-map-" + juce::Uuid().toString());
    folder.createDirectory();
    const auto bad = folder.getChildFile ("bad.xml");
    bad.replaceWithText ("<NOTAMAP/>");

    juce::File answerFile = bad;
    // The override refers to answerFile by reference, so changing answerFile later redirects the
    // next choice.
    FileChoosing::setOverride ([&answerFile] (const FileChoosing::Request&, FileChoosing::Result r) { r (answerFile); });

    processor->midiMap.setController (param::noise, 33);
    panel().importMap();
    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "MIDI Map");
    answer (1);
    EXPECT_EQ (processor->midiMap.getMapping (param::noise).controller, 33);

    // Export, then import it back after a change.
    answerFile = folder.getChildFile ("mine.xml");
    panel().exportMap();
    ASSERT_TRUE (answerFile.existsAsFile());
    processor->midiMap.setController (param::noise, 44);
    panel().importMap();
    // A valid map import shows no alert and brings back the exported controller 33 over the later
    // 44.
    EXPECT_EQ (findAlert(), nullptr);
    EXPECT_EQ (processor->midiMap.getMapping (param::noise).controller, 33);
    EXPECT_EQ (MidiTable::cellText (panel().getTable().getRow (param::noise), MidiTable::controllerColumn), "33");

    // The override is removed before answerFile goes out of scope, since it refers to that
    // variable.
    FileChoosing::setOverride (nullptr);
    folder.deleteRecursively();
}

TEST_F (SettingsPanelInWindow, EscapeAndOutsideClicksClose)
{
    panel().grabKeyboardFocus();
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (panel().isVisible());
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel().isVisible());

    panel().open();
    pumpMessages (250);
    // A click inside the frame keeps the panel open; one near the corner at (10, 10) closes it.
    click (panel(), { 500.0f, 300.0f }); // inside the frame
    EXPECT_TRUE (panel().isVisible());
    click (panel(), { 10.0f, 10.0f });
    EXPECT_FALSE (panel().isVisible());
}

} // namespace korvane::test
