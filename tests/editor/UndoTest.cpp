/*
 * Tests undo and redo in the editor as a user reaches them: Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, and
 * the first two entries of the FILE menu. Those entries are read through the accessibility
 * handlers of the menu that opens. A knob drag, a reset, a switch click and a program load are
 * each one step. Host automation is never a step and ends the redo branch, and the history
 * outlives closing the window. MenuEntry with its PrintTo lets gtest compare and print a menu's
 * heading entries.
 */
#include "EditorFixture.h"

#include "library/ProgramRecord.h"

namespace korvane::test
{

/** An entry of a menu as shown: its text and whether it can be chosen (or is greyed out). */
struct MenuEntry
{
    juce::String text;
    bool enabled;
    bool operator== (const MenuEntry& o) const { return text == o.text && enabled == o.enabled; }
};

// gtest calls this to print a MenuEntry in failure messages, marking disabled entries as greyed.
void PrintTo (const MenuEntry& e, std::ostream* os) { *os << e.text << (e.enabled ? "" : " (greyed)"); }

/** Undo and redo as a musician reaches them: the keys while the window has the
    focus, and the FILE menu's first two entries. */
class UndoWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }

    ProgramBar& bar() { return *window().getProgramBar(); }
    float valueOf (int index) { return processor->getTableParameter (index).getValue(); }

    juce::Slider& knob (int index)
    {
        auto* s = dynamic_cast<juce::Slider*> (window().getSynthPanel()->getControl (index));
        EXPECT_NE (s, nullptr);
        return *s;
    }

    /** Drags the knob of index upwards; returns the value it had before. */
    float turnUp (int index)
    {
        const float before = valueOf (index);
        // Same drag as in the panel tests: from the knob centre, 40 pixels up; the check fails if
        // the value did not move.
        drag (knob (index), { 19.0f, 19.0f }, { 0.0f, -40.0f });
        EXPECT_NE (valueOf (index), before) << parameterTable[index].id;
        return before;
    }

    void undoKey() { pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)); }
    void redoKey() { pressKey (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)); }

    std::vector<float> allValues()
    {
        std::vector<float> values;
        for (int i = 0; i < numParameters; ++i)
            values.push_back (valueOf (i));
        return values;
    }

    using Entries = std::vector<MenuEntry>;

    /** The first two entries of the FILE menu as it opens on screen; the menu is
        left open for a choice. */
    Entries openFileMenu()
    {
        clickCentre (bar().getButton ("FILE"));
        pumpMessages (100);

        Entries entries;
        // Desktop components are scanned from the last index down, taking those named "menu". Each
        // child with a non-empty accessible title becomes an entry, enabled only if it offers the
        // press action.
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* menu = juce::Desktop::getInstance().getComponent (i); menu != nullptr && menu->getName() == "menu")
                for (auto* item : menu->getChildren())
                    if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
                        entries.push_back ({ handler->getTitle(), handler->getActions().contains (juce::AccessibilityActionType::press) });

        // Only the first two entries are kept; if no menu opened, the list is empty.
        if (entries.size() > 2)
            entries.resize (2);
        return entries;
    }

    static void closeMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (50);
    }
};

TEST_F (UndoWindow, AKnobDragIsUndoneWithCtrlZAndRedoneWithCtrlShiftZOrCtrlY)
{
    const float before = turnUp (param::filterfreq);
    const float after = valueOf (param::filterfreq);
    auto& cutoff = knob (param::filterfreq);

    host.events.clear();
    undoKey();
    EXPECT_EQ (valueOf (param::filterfreq), before);
    EXPECT_FLOAT_EQ ((float) cutoff.getValue(), before);
    // The undo reaches the host as one gesture of its own: begin, the old value, end.
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0].kind, 'b');
    EXPECT_EQ (host.events[1].kind, 'v');
    EXPECT_EQ (host.events[1].value, before);
    EXPECT_EQ (host.events[2].kind, 'e');

    redoKey();
    EXPECT_EQ (valueOf (param::filterfreq), after);
    EXPECT_FLOAT_EQ ((float) cutoff.getValue(), after);

    // With the focus inside the window (the keyboard takes it when played), and Ctrl+Y.
    clickCentre (window().getSynthPanel()->getKeyboard());
    ASSERT_TRUE (window().getSynthPanel()->getKeyboard().hasKeyboardFocus (true));
    undoKey();
    EXPECT_EQ (valueOf (param::filterfreq), before);
    pressKey (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (valueOf (param::filterfreq), after);
}

TEST_F (UndoWindow, AResetAndASwitchClickAreOneStepEach)
{
    const float original = turnUp (param::attack1);
    const float turned = valueOf (param::attack1);
    auto& attack = knob (param::attack1);
    // An Alt-click resets the knob to its default, which is checked before going on.
    click (attack, attack.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::altModifier);
    ASSERT_EQ (valueOf (param::attack1), processor->getTableParameter (param::attack1).getDefaultValue());

    const float smoothBefore = valueOf (param::filtersmooth);
    clickCentre (*window().getSynthPanel()->getControl (param::filtersmooth));
    ASSERT_NE (valueOf (param::filtersmooth), smoothBefore);

    // Three undos walk back in reverse order: the switch click, then the reset, then the drag.
    undoKey();
    EXPECT_EQ (valueOf (param::filtersmooth), smoothBefore);
    EXPECT_EQ (valueOf (param::attack1), processor->getTableParameter (param::attack1).getDefaultValue());
    undoKey();
    EXPECT_EQ (valueOf (param::attack1), turned);
    undoKey();
    EXPECT_EQ (valueOf (param::attack1), original);
}

TEST_F (UndoWindow, AProgramLoadedOverAnEditIsUndoneToTheEditAndTheNameShown)
{
    const int slotBefore = processor->getCurrentProgram();
    turnUp (param::filterrez);
    turnUp (param::lfopitch);
    const auto edited = allValues();

    // A name typed over the program's: the bar shows it until something else is stored.
    auto& name = bar().getProgramNameLabel();
    // Clicking the name label opens its text editor; Return commits the typed name.
    click (name, name.getLocalBounds().getCentre().toFloat(), {}, true);
    ASSERT_NE (name.getCurrentTextEditor(), nullptr);
    name.getCurrentTextEditor()->setText ("My Edit", false);
    pressKey (juce::KeyPress (juce::KeyPress::returnKey));

    // Loaded from the list.
    clickCentre (name);
    pumpMessages (200);
    auto* entry = window().getProgramList()->getEntry (7);
    ASSERT_NE (entry, nullptr);
    clickCentre (*entry);
    pumpMessages (200);
    const auto loadedName = getProgramName (processor->getLibrary().getBankProgram (7));
    const auto loaded = allValues();
    ASSERT_EQ (processor->getCurrentProgram(), 7);
    ASSERT_NE (loaded, edited);

    // The undo entry names the loaded program; Redo is greyed because nothing has been undone yet.
    EXPECT_EQ (openFileMenu(), (Entries { { "Undo Load " + loadedName, true }, { "Redo", false } }));
    const int programChangesBefore = host.programChanges;
    // Undoing the load restores every edited value, the previous slot and the typed name, and
    // tells the host of a program change.
    ASSERT_TRUE (chooseMenuItem ("Undo Load " + loadedName));

    EXPECT_EQ (allValues(), edited);
    EXPECT_EQ (processor->getCurrentProgram(), slotBefore);
    EXPECT_GT (host.programChanges, programChangesBefore);
    EXPECT_EQ (bar().getProgramNumberLabel().getText(), juce::String (slotBefore));
    EXPECT_EQ (bar().getProgramNameLabel().getText(), "My Edit");
    EXPECT_FLOAT_EQ ((float) knob (param::filterrez).getValue(), edited[(size_t) param::filterrez]);

    // The poll leaves what the undo showed alone.
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_EQ (bar().getProgramNameLabel().getText(), "My Edit");

    redoKey();
    EXPECT_EQ (allValues(), loaded);
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (bar().getProgramNameLabel().getText(), loadedName);

    // The arrows load programs too.
    clickCentre (bar().getButton (">"));
    EXPECT_EQ (openFileMenu(), (Entries { { "Undo Load " + processor->getProgramName (8), true }, { "Redo", false } }));
    closeMenus();
    undoKey();
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (allValues(), loaded);
}

TEST_F (UndoWindow, TheFileMenuHeadsWithTheStepsNamedAndGreysThemOutWhenThereAreNone)
{
    // Stepping below the first program loads nothing: no step either.
    ASSERT_EQ (processor->getCurrentProgram(), 0);
    // At program 0, "<" changes nothing, so both entries stay greyed and unnamed.
    clickCentre (bar().getButton ("<"));
    EXPECT_EQ (openFileMenu(), (Entries { { "Undo", false }, { "Redo", false } }));
    closeMenus();

    const float before = turnUp (param::volume);
    // A knob step is named after its parameter's name.
    EXPECT_EQ (openFileMenu(), (Entries { { "Undo Volume", true }, { "Redo", false } }));
    ASSERT_TRUE (chooseMenuItem ("Undo Volume"));
    EXPECT_EQ (valueOf (param::volume), before);

    EXPECT_EQ (openFileMenu(), (Entries { { "Undo", false }, { "Redo Volume", true } }));
    closeMenus();
}

TEST_F (UndoWindow, TheHistorySurvivesClosingAndReopeningTheWindow)
{
    const float before = turnUp (param::noise);
    const float after = valueOf (param::noise);

    // Closing and reopening builds a new window, yet the steps made in the old one can still be
    // undone and redone.
    closeEditor();
    openEditor();

    undoKey();
    EXPECT_EQ (valueOf (param::noise), before);
    EXPECT_FLOAT_EQ ((float) knob (param::noise).getValue(), before);
    redoKey();
    EXPECT_EQ (valueOf (param::noise), after);
}

TEST_F (UndoWindow, HostAutomationIsNeitherUndoneNorRedone)
{
    const float cutoffBefore = turnUp (param::filterfreq);

    auto& volume = processor->getTableParameter (param::volume);
    const auto automate = [&] (float v)
    {
        // A full host gesture, as automation sends it, followed by a poll so the knob follows.
        volume.beginChangeGesture();
        volume.setValueNotifyingHost (v);
        volume.endChangeGesture();
        pumpMessages (3 * EditorContent::pollIntervalMs);
    };

    automate (0.25f);
    // Undo skips the automated volume and undoes the cutoff drag before it.
    undoKey();
    EXPECT_EQ (valueOf (param::filterfreq), cutoffBefore);
    EXPECT_EQ (valueOf (param::volume), 0.25f);
    EXPECT_FLOAT_EQ ((float) knob (param::volume).getValue(), 0.25f);

    undoKey(); // the automation was no step: nothing left to undo
    EXPECT_EQ (valueOf (param::volume), 0.25f);

    // Automation after an undo ends the redo branch.
    automate (0.5f);
    redoKey();
    EXPECT_EQ (valueOf (param::filterfreq), cutoffBefore);
    EXPECT_EQ (valueOf (param::volume), 0.5f);
}

} // namespace korvane::test
