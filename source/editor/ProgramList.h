#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "InnerDialog.h"
#include "ProgramBrowsing.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** All 128 programs of the bank in memory at once. A click chooses a program
    (browse mode) or the user-bank slot WRITE stores into (store mode); on the user
    bank's page an entry dragged onto another swaps them and one dropped on the
    bin is deleted, each after a question. A right click offers Copy and Paste.
    A letter or digit typed while browsing starts the search by name with it.
    It opens, turns its page and closes as the program browsing tells it. */
class ProgramList : public juce::Component, private juce::KeyListener, private ProgramBrowsing::Listener
{
public:
    ProgramList (EditorConnection& connection, ProgramBrowsing& browsing, InnerDialog& dialog);
    ~ProgramList() override;

    void rebuildEntries();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;

    // For the window's checks.
    juce::Label* getEntry (int slot) const noexcept;
    const juce::String& getTitle() const noexcept { return listTitle; }
    juce::Colour getTitleColour() const noexcept { return titleColour; }
    juce::Rectangle<int> getDeleteArea() const noexcept { return deleteArea; }
    bool isBrowsing() const noexcept { return ! browsing.isStoring(); }
    int getShownBank() const noexcept { return browsing.getPageBank(); }

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void listOpened (int bank, bool storing, int currentSlot) override;
    void listClosed() override;
    void showEntryMenu (int slot);

public:
    enum EntryMenuItem { copyItem = 1, pasteItem = 2 };

    /** Carries out the entry menu's choice for slot (the menu calls it when closed). */
    void entryMenuChosen (int slot, int item);

private:
    static int slotOf (const juce::Component* c);
    /** A letter or digit typed without Ctrl, Alt or Command. */
    static bool startsSearch (const juce::KeyPress& key);
    juce::String describe (int slot) const;

    EditorConnection& connection;
    ProgramBrowsing& browsing;
    InnerDialog& dialog;
    std::vector<std::unique_ptr<juce::Label>> entries;
    const juce::Rectangle<int> listArea { 24, 98, 1017, 504 };
    const int cellWidth = 124, cellHeight = 25;
    juce::ComponentDragger dragger;
    int dragSource = -1, dropTarget = -1;
    juce::String listTitle { "PROGRAM LIST" };
    juce::Rectangle<int> deleteArea;
    juce::Colour titleColour { 0xffbbaa00 };
    juce::Image honeycomb, bin, padlockOpen, padlockClosed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramList)
};

} // namespace korvane
