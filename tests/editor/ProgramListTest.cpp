/*
 * Checks the program list page. This covers where its 128 entries sit and how they are coloured,
 * titled and tooltipped, choosing a program by click, and storing into a user slot after WRITE. It
 * also covers cancelling back to the bank that was shown, dragging to swap or delete on the user
 * page, copy and paste from the entry menu, and Escape handling. ProgramListWindow opens the
 * editor in SetUp and adds helpers. entry looks an entry up by slot, bankName reads a slot's name
 * straight from the library, openUserPage reaches the user bank by selecting it or through WRITE,
 * and dragEntry drags one entry onto another.
 */
#include "EditorFixture.h"

#include "library/BankTable.h"
#include "library/DataFolder.h"
#include "library/ProgramRecord.h"

namespace korvane::test
{

class ProgramListWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }

    ProgramList& list() { return *window().getProgramList(); }
    ProgramBar& bar() { return *window().getProgramBar(); }

    // Looks the entry up by slot (0 to 127) and records a test failure when none exists.
    juce::Label& entry (int slot)
    {
        auto* e = list().getEntry (slot);
        EXPECT_NE (e, nullptr);
        return *e;
    }

    // Reads the name from the library rather than the entry, so comparisons check what is stored,
    // not what is drawn.
    juce::String bankName (int slot) { return getProgramName (processor->getLibrary().getBankProgram (slot)); }

    // With browse true the user bank is selected directly. With false it is reached through WRITE,
    // whose notice is closed, which leaves the list in store mode rather than browsing.
    void openUserPage (bool browse = true)
    {
        if (browse)
        {
            processor->selectBank (userBankIndex);
        }
        else
        {
            clickCentre (bar().getButton ("WRITE"));
            window().getDialog().close (1);
        }
        pumpMessages (200);
        ASSERT_TRUE (list().isVisible());

        // The list takes the focus as it opens, once the window system has given the window focus.
        for (int i = 0; i < 100 && ! list().hasKeyboardFocus (true); ++i)
            pumpMessages (10);
    }

    void dragEntry (int from, int to)
    {
        auto& source = entry (from);
        // The drag offset is the distance between the two entries' centres, and the drag starts at
        // the source's own centre.
        const auto by = (entry (to).getBounds().getCentre() - source.getBounds().getCentre()).toFloat();
        drag (source, source.getLocalBounds().getCentre().toFloat(), by);
    }
};

TEST_F (ProgramListWindow, BankPagesShowEveryEntryInItsPlace)
{
    processor->selectBank (1); // the bank menu's road: the list opens on the bank read
    pumpMessages (200);
    ASSERT_TRUE (list().isVisible());
    EXPECT_TRUE (list().isBrowsing());
    EXPECT_EQ (list().getTitle(), "PROGRAM LIST : -Basses : Factory Presets");
    EXPECT_EQ (list().getTitleColour(), juce::Colour (0xffbbaa00));

    // Entries are 124 x 25, 16 to a column, with columns 126 px and rows 29 px apart. Slot 127 is
    // column 7, row 15, so it sits at x 26 + 7 x 126 = 908 and y 132 + 15 x 29 = 567.
    EXPECT_EQ (entry (0).getBounds(), juce::Rectangle<int> (26, 132, 124, 25));
    EXPECT_EQ (entry (16).getBounds().getPosition(), juce::Point<int> (152, 132));
    EXPECT_EQ (entry (127).getBounds().getPosition(), juce::Point<int> (908, 567));
    EXPECT_EQ (entry (5).getText(), "005: " + bankName (5));
    EXPECT_EQ (entry (5).getName(), "Entry_5");
    ASSERT_NE (processor->getCurrentProgram(), 1);
    // Slot 1 is in column 0 and slot 17 in column 1, so the background alternates by column. The
    // assert above makes sure the highlight of the current program is not what gets compared.
    EXPECT_EQ (entry (1).findColour (juce::Label::backgroundColourId), juce::Colour (0xff47432c));  // even column
    EXPECT_EQ (entry (17).findColour (juce::Label::backgroundColourId), juce::Colour (0xff2b291b)); // odd column

    processor->selectBank (userBankIndex);
    pumpMessages (200);
    EXPECT_EQ (list().getTitle(), "PROGRAM LIST : -USER Sounds : Your Presets");
    EXPECT_EQ (list().getTitleColour(), juce::Colour (0xff55ff00));
    EXPECT_EQ (list().getDeleteArea(), juce::Rectangle<int> (910, 98, 102, 34));
    // A fresh user bank holds Init programs, drawn in grey.
    EXPECT_EQ (entry (100).findColour (juce::Label::textColourId), juce::Colour (0xff555555));
}

TEST_F (ProgramListWindow, OnlyTheCurrentSlotIsHighlightedAndEveryEntryTellsItsFullName)
{
    // A fresh user bank: 128 programs all named "Init Program".
    openUserPage();
    clickCentre (entry (3));
    pumpMessages (200);
    ASSERT_EQ (processor->getCurrentProgram(), 3);
    // After the click the bar shows slot 3's name, which in a fresh user bank equals slot 100's
    // Init name.
    ASSERT_EQ (bar().getProgramNameText(), bankName (100));

    // Clicking the name label reopens the list in browse mode.
    clickCentre (bar().getProgramNameLabel());
    pumpMessages (200);
    ASSERT_TRUE (list().isVisible());

    juce::Array<int> highlighted;
    for (int slot = 0; slot < 128; ++slot)
    {
        // Counts entries with the highlight background; only slot 3 may carry it, and every
        // tooltip must repeat its entry's text.
        if (entry (slot).findColour (juce::Label::backgroundColourId) == juce::Colour (0xff918b43))
            highlighted.add (slot);
        EXPECT_EQ (entry (slot).getTooltip(), entry (slot).getText()) << slot;
        EXPECT_TRUE (entry (slot).getText().endsWith (bankName (slot))) << slot;
    }
    EXPECT_EQ (highlighted, juce::Array<int> (3));
}

TEST_F (ProgramListWindow, TheWriteNoticeShowsInFrontAndASlotClickStoresThereAtOnce)
{
    pumpMessages (3 * EditorContent::pollIntervalMs);
    // The host's program-change count is taken before WRITE so the store can be seen reaching the
    // host.
    const int hostProgramChanges = host.programChanges;
    const auto name = bar().getProgramNameText();

    clickCentre (bar().getButton ("WRITE"));
    pumpMessages (200);
    auto& dialog = window().getDialog();
    ASSERT_TRUE (list().isVisible());
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_EQ (dialog.getMessageLabel().getText(), "Please choose where to save.");
    // Hit-testing at the dialog's centre must land on the dialog or one of its children.
    auto* seen = window().getComponentAt (dialog.getBounds().getCentre());
    EXPECT_TRUE (seen == &dialog || dialog.isParentOf (seen)); // not hidden behind the list

    // Within the notice's 2.5 s: the click stores.
    clickCentre (entry (4));
    pumpMessages (100);
    EXPECT_FALSE (list().isVisible());
    EXPECT_EQ (bankName (4), name);
    EXPECT_EQ (processor->getCurrentProgram(), 4);
    EXPECT_EQ (bar().getProgramNumberLabel().getText(), "4");
    EXPECT_EQ (bar().getProgramNameText(), name);
    EXPECT_GT (host.programChanges, hostProgramChanges); // the host shows the stored slot too
}

TEST_F (ProgramListWindow, CancellingWriteKeepsTheBankThatWasShown)
{
    clickCentre (bar().getButton ("BANKS"));
    ASSERT_TRUE (chooseMenuItem ("-Basses"));
    pumpMessages (200);
    ASSERT_TRUE (list().isVisible());
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    const auto factoryEntry = entry (5).getText();

    // Both routes must close the list and keep bank 1 (-Basses) current, although WRITE had
    // switched the list to the user bank.
    for (const auto* route : { "Escape", "a click beside the entries" })
    {
        SCOPED_TRACE (route);
        clickCentre (bar().getButton ("WRITE"));
        pumpMessages (200);
        ASSERT_TRUE (list().isVisible());
        ASSERT_EQ (list().getShownBank(), userBankIndex);
        window().getDialog().close (1);

        if (juce::String (route) == "Escape")
            pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            click (list(), { 10.0f, 650.0f });
        ASSERT_FALSE (list().isVisible());
        EXPECT_EQ (processor->getLibrary().getCurrentBank(), 1);
    }

    // Browsing again shows and loads the bank the bar names.
    clickCentre (bar().getProgramNameLabel());
    pumpMessages (200);
    EXPECT_EQ (list().getTitle(), "PROGRAM LIST : -Basses : Factory Presets");
    EXPECT_EQ (entry (5).getText(), factoryEntry);
    clickCentre (entry (5));
    pumpMessages (100);
    EXPECT_EQ ("005: " + bar().getProgramNameText(), factoryEntry);
    EXPECT_EQ (bar().getBankLabel().getText(), "-Basses");
}

TEST_F (ProgramListWindow, ABankChosenWhileWriteWaitsIsTheOneShownAndLoaded)
{
    clickCentre (bar().getButton ("WRITE"));
    pumpMessages (200);
    window().getDialog().close (1);
    ASSERT_FALSE (list().isBrowsing());

    clickCentre (bar().getButton ("BANKS"));
    ASSERT_TRUE (chooseMenuItem ("-Basses"));
    pumpMessages (200);
    ASSERT_TRUE (list().isVisible());
    EXPECT_TRUE (list().isBrowsing());
    EXPECT_EQ (list().getTitle(), "PROGRAM LIST : -Basses : Factory Presets");
    // Choosing a bank while WRITE waits turns the list back to browsing that bank and loads it.
    EXPECT_EQ (processor->getLibrary().getCurrentBank(), 1);
    EXPECT_EQ (bar().getBankLabel().getText(), "-Basses");

    const auto basses5 = entry (5).getText();
    clickCentre (entry (5));
    pumpMessages (100);
    EXPECT_EQ ("005: " + bar().getProgramNameText(), basses5);
}

TEST_F (ProgramListWindow, AClickChoosesAProgramAndClosesTheList)
{
    processor->selectBank (1);
    pumpMessages (200);
    clickCentre (entry (7));
    pumpMessages (200);

    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_FALSE (list().isVisible());
    EXPECT_EQ (bar().getProgramNameText(), bankName (7));
    EXPECT_EQ (bar().getBankLabel().getText(), "-Basses");
}

TEST_F (ProgramListWindow, WriteStoresTheTypedNameIntoTheClickedUserSlot)
{
    auto& name = bar().getProgramNameLabel();
    name.showEditor();
    name.getCurrentTextEditor()->setText ("Night Bass", false);
    pressKey (juce::KeyPress (juce::KeyPress::returnKey));

    const auto factoryBank = userDataFolder().getChildFile ("Tonefold-Basses.KorvaneBank");
    // The file's timestamp shows that a store into the user bank leaves the factory bank file
    // untouched.
    const auto factoryBefore = factoryBank.getLastModificationTime();

    openUserPage (false);
    EXPECT_FALSE (list().isBrowsing());
    clickCentre (entry (3));
    pumpMessages (200);

    EXPECT_FALSE (list().isVisible());
    EXPECT_EQ (bankName (3), "Night Bass");
    EXPECT_EQ (bar().getBankLabel().getText(), "-USER Sounds");
    EXPECT_EQ (factoryBank.getLastModificationTime(), factoryBefore);

    // The file holds it too: a new library reads it back.
    processor->selectBank (userBankIndex);
    EXPECT_EQ (bankName (3), "Night Bass");
}

TEST_F (ProgramListWindow, SwapAndDeleteAskFirstAndOnlyOnTheUserPage)
{
    openUserPage();
    processor->storeProgram (2, "Two");
    processor->storeProgram (9, "Nine");
    auto& dialog = window().getDialog();
    dialog.close (1); // "Program stored."
    // storeProgram goes through the processor, so the entries are rebuilt to show the new names.
    list().rebuildEntries();

    dragEntry (2, 9);
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_EQ (dialog.getTitleLabel().getText(), "SWAP PROGRAMS?");
    EXPECT_TRUE (dialog.getMessageLabel().getText().contains ("Source: 2 [Two]\nDestination: 9 [Nine]"));
    // close(0) declines the swap, so nothing moves and the dragged entry returns to its row.
    dialog.close (0);
    EXPECT_EQ (bankName (2), "Two");
    EXPECT_EQ (entry (2).getBounds().getPosition(), juce::Point<int> (26, 132 + 29 * 2)); // back in place

    dragEntry (2, 9);
    dialog.close (1);
    EXPECT_EQ (bankName (2), "Nine");
    EXPECT_EQ (bankName (9), "Two");

    auto& source = entry (4);
    // Dropping on the delete area's centre asks before deleting.
    drag (source, source.getLocalBounds().getCentre().toFloat(),
          (list().getDeleteArea().getCentre() - source.getBounds().getCentre()).toFloat());
    ASSERT_TRUE (dialog.isOpen());
    EXPECT_EQ (dialog.getTitleLabel().getText(), "DELETE!?");
    dialog.close (1);
    // Deleting resets the slot to an Init program rather than emptying it.
    EXPECT_TRUE (bankName (4).contains ("Init"));

    // On a factory page nothing moves and nothing is asked.
    processor->selectBank (1);
    pumpMessages (200);
    const auto before = bankName (2);
    // On a factory page the same drag neither opens a dialog nor changes the bank.
    dragEntry (2, 9);
    EXPECT_FALSE (dialog.isOpen());
    EXPECT_EQ (bankName (2), before);
}

TEST_F (ProgramListWindow, CopyThenPasteAndPasteWithNothingCopiedDoesNothing)
{
    openUserPage();
    const auto file = userDataFolder().getChildFile ("USER_Sounds.KorvaneBank");
    // Rereads the bank file's bytes on each call so before and after can be compared exactly.
    const auto contents = [&file] { juce::MemoryBlock m; file.loadFileAsData (m); return m; };
    const auto before = contents();

    // Pasting before anything is copied leaves the bank file byte for byte unchanged.
    list().entryMenuChosen (5, ProgramList::pasteItem);
    EXPECT_EQ (contents(), before);

    processor->storeProgram (1, "Source");
    list().entryMenuChosen (1, ProgramList::copyItem);
    list().entryMenuChosen (6, ProgramList::pasteItem);
    EXPECT_EQ (bankName (6), "Source");
    EXPECT_NE (contents(), before);
}

TEST_F (ProgramListWindow, EscapeClosesButShiftEscapeDoesNot)
{
    openUserPage();
    // Collects the focused component's parent chain, with type and name, for the failure message.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    juce::String chain;
    for (auto* c = focused; c != nullptr; c = c->getParentComponent())
        chain << typeid (*c).name() << ":" << c->getName() << " < ";
    EXPECT_TRUE (list().hasKeyboardFocus (true)) << chain;
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (list().isVisible());
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (list().isVisible());
}

} // namespace korvane::test
