#include "EditorFixture.h"

#include "library/BankTable.h"
#include "library/ProgramRecord.h"

namespace korvane::test
{

// The search by name across the banks, as a musician uses it: opened by typing
// in the program list or from the BANKS menu, driven by keys and clicks.
class FindProgramWindow : public EditorFixture
{
protected:
    std::vector<float> sound()
    {
        std::vector<float> values;
        for (int i = 0; i < korvane::numParameters; ++i)
            values.push_back (processor->getTableParameter (i).getValue());
        return values;
    }

    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }

    FindProgramPanel& panel() { return *window().getFindProgramPanel(); }
    ProgramBar& bar() { return *window().getProgramBar(); }

    void type (const juce::String& text)
    {
        for (auto c : text)
            pressKey (juce::KeyPress (c, {}, c));
    }

    void waitForFocus (juce::Component& c)
    {
        for (int i = 0; i < 100 && ! c.hasKeyboardFocus (true); ++i)
            pumpMessages (10);
        ASSERT_TRUE (c.hasKeyboardFocus (true));
    }

    void openFromBanksMenu()
    {
        clickCentre (bar().getButton ("BANKS"));
        ASSERT_TRUE (chooseMenuItem (juce::CharPointer_UTF8 ("Find Program\xe2\x80\xa6")));
        pumpMessages (200);
        ASSERT_TRUE (panel().isVisible());
        // The menu took the window's focus for a moment; the field must have it back.
        waitForFocus (panel().getQueryField());
    }

    void clickRow (int row)
    {
        auto& results = panel().getResults();
        click (results, results.getRowPosition (row, true).getCentre().toFloat());
    }

    /** The program is playing, under its name, and the bar names its bank. */
    void expectPlaying (const ProgramMatch& m)
    {
        EXPECT_FALSE (panel().isVisible());
        EXPECT_EQ (processor->getLibrary().getCurrentBank(), m.bank);
        EXPECT_EQ (processor->getCurrentProgram(), m.slot);
        EXPECT_EQ (getProgramName (processor->getLibrary().getAppliedProgram (m.slot)), m.name);
        EXPECT_EQ (bar().getBankLabel().getText(), bankMenuName (m.bank));
        EXPECT_EQ (bar().getProgramNameLabel().getText(), m.name);
        EXPECT_EQ (bar().getProgramNumberLabel().getText(), juce::String (m.slot));
        EXPECT_GT (host.programChanges, 0);
    }
};

TEST_F (FindProgramWindow, TypingInTheListFindsAProgramOfAnotherBankAndEnterLoadsIt)
{
    ASSERT_EQ (processor->getLibrary().getCurrentBank(), 0);
    const auto soundBefore = sound();
    clickCentre (bar().getBankLabel()); // the list on the bank the bar names
    pumpMessages (200);
    ASSERT_TRUE (window().getProgramList()->isVisible());
    ASSERT_NO_FATAL_FAILURE (waitForFocus (*window().getProgramList()));

    // The first letter opens the search with that letter; the rest goes on the query.
    type ("w");
    ASSERT_TRUE (panel().isVisible());
    EXPECT_FALSE (window().getProgramList()->isVisible());
    EXPECT_EQ (panel().getQueryField().getText(), "w");
    type ("OBBLE");
    EXPECT_EQ (panel().getQueryField().getText(), "wOBBLE");

    const auto found = panel().getMatches();
    ASSERT_GE (found.size(), 3u);
    for (const auto& m : found)
        EXPECT_TRUE (m.name.containsIgnoreCase ("wobble")) << m.name;
    EXPECT_EQ (panel().getStatusText(), juce::String ((int) found.size()) + " programs found");

    // Down twice and up once: the second match, which lies in another bank.
    pressKey (juce::KeyPress (juce::KeyPress::downKey));
    pressKey (juce::KeyPress (juce::KeyPress::downKey));
    pressKey (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (panel().getResults().getSelectedRow(), 1);
    ASSERT_NE (found[1].bank, 0);

    pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (100);
    expectPlaying (found[1]);
    const auto soundFound = sound();
    ASSERT_NE (soundFound, soundBefore);

    // The load is a step of the edit history: Ctrl+Z gives the sound before it back.
    pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    pumpMessages (100);
    EXPECT_EQ (sound(), soundBefore);
    pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));
    pumpMessages (100);
    expectPlaying (found[1]);
    EXPECT_EQ (sound(), soundFound);

    // The list then opens on the program's bank with the program marked.
    clickCentre (bar().getBankLabel());
    pumpMessages (200);
    EXPECT_EQ (window().getProgramList()->getShownBank(), found[1].bank);
    EXPECT_EQ (window().getProgramList()->getEntry (found[1].slot)->findColour (juce::Label::backgroundColourId),
               juce::Colour (0xff918b43));
}

TEST_F (FindProgramWindow, EscapeAndAClickBesideTheBoxCloseWithoutLoading)
{
    processor->setCurrentProgram (4);
    pumpMessages (100);
    const auto name = processor->getProgramName (4);
    const int changes = host.programChanges;

    ASSERT_NO_FATAL_FAILURE (openFromBanksMenu());
    EXPECT_EQ (panel().getQueryField().getText(), "");
    type ("pad");
    ASSERT_FALSE (panel().getMatches().empty());
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel().isVisible());

    ASSERT_NO_FATAL_FAILURE (openFromBanksMenu());
    EXPECT_EQ (panel().getQueryField().getText(), ""); // each search starts afresh
    click (panel(), { 60.0f, 300.0f });
    EXPECT_FALSE (panel().isVisible());

    EXPECT_EQ (processor->getCurrentProgram(), 4);
    EXPECT_EQ (processor->getLibrary().getCurrentBank(), 0);
    EXPECT_EQ (bar().getProgramNameLabel().getText(), name);
    EXPECT_EQ (host.programChanges, changes);
}

TEST_F (FindProgramWindow, AClickOnAFoundProgramLoadsItAndAnUnreadableBankIsSaid)
{
    ASSERT_NO_FATAL_FAILURE (openFromBanksMenu());
    type ("acid");
    const auto found = panel().getMatches();
    ASSERT_GE (found.size(), 2u);
    pumpMessages (50);

    // A bank whose file went away after the search opened: the panel says so and stays.
    const auto gone = processor->getLibrary().getBankFile (found[0].bank);
    const auto kept = gone.getSiblingFile ("kept-aside");
    ASSERT_TRUE (gone.moveFileTo (kept));
    clickRow (0);
    EXPECT_TRUE (panel().isVisible());
    EXPECT_TRUE (panel().getStatusText().contains ("cannot be read")) << panel().getStatusText();
    EXPECT_EQ (processor->getLibrary().getCurrentBank(), 0);
    ASSERT_TRUE (kept.moveFileTo (gone));

    clickRow (1);
    pumpMessages (100);
    expectPlaying (found[1]);
}

} // namespace korvane::test
