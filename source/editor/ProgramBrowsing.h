#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "processor/EditorConnection.h"

namespace korvane
{

/** What the window shows of the programs, in one place: the current slot and the
    name shown for it (typed or stored), the bank the bar names (the last one
    selected, which browsing opens), whether the program list is open, on
    which bank's page and to choose a program or the slot WRITE stores into, and
    whether the search by name is open. The bar, the list and the search act
    through it and follow it through its events; none keeps a copy of any of it.
    The list and the search are never open together. */
class ProgramBrowsing
{
public:
    explicit ProgramBrowsing (EditorConnection& connection);

    struct Listener
    {
        virtual ~Listener() = default;
        /** The current program is slot, shown under name. */
        virtual void programShown (int /*slot*/, const juce::String& /*name*/) {}
        /** The bar names bank. */
        virtual void bankNamed (int /*bank*/) {}
        /** The list opened (or turned to another page) on bank, to store into or to browse. */
        virtual void listOpened (int /*bank*/, bool /*storing*/, int /*currentSlot*/) {}
        virtual void listClosed() {}
        /** The search by name opened, with the text typed so far. */
        virtual void findOpened (const juce::String& /*typed*/) {}
        virtual void findClosed() {}
    };

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    int getCurrentSlot() const noexcept { return currentSlot; }
    const juce::String& getShownName() const noexcept { return shownName; }
    int getNamedBank() const noexcept { return namedBank; }
    int getPageBank() const noexcept { return pageBank; }
    bool isListOpen() const noexcept { return listOpen; }
    bool isStoring() const noexcept { return storing; }
    bool isFindOpen() const noexcept { return findOpen; }

    /** The list on the bank the bar names, to choose a program. */
    void browse();
    /** A bank was read (from the bank menu or elsewhere): the bar names it and the list shows it. */
    void bankShown (int bank);
    /** WRITE: the user bank is read and the list waits for the slot to store into. */
    void beginWrite();
    /** Closes the list; while it waited for a slot, WRITE is cancelled and the bank shown before comes back. */
    void closeList();

    /** A click on slot of the open list: stores there while WRITE waits, else chooses that program. */
    void slotClicked (int slot);
    void paste (int slot);
    void swap (int slotA, int slotB);
    void remove (int slot);

    /** The bar's arrows: the previous or next program. */
    void step (int direction);
    /** A name typed over the current program's; it is stored by the next WRITE. */
    void nameTyped (const juce::String& name);
    /** Shows the current program again under its stored name (after an import, say). */
    void showCurrentProgram();

    /** A change of the sound's program made in the window (a load, a paste, an
        import) is one step of the edit history, named action and the program's
        name. change returns whether it took place; the bar then shows the program. */
    void changeProgram (const juce::String& action, const std::function<bool()>& change);

    /** Shows slot under name as the current program (what an undo or redo puts back). */
    void showProgram (int slot, const juce::String& name);

    /** Opens the search by name with the text typed so far; the list closes (a
        waiting WRITE is cancelled). */
    void openFind (const juce::String& typed = {});
    void closeFind();
    /** A program the search found: its bank is read and named, as from the bank
        menu, and the program chosen; the search closes. False, with nothing
        changed, when the bank's file cannot be read. */
    bool chooseFound (int bank, int slot);

    /** The window's poll: follows a program changed elsewhere and a host's state restore. */
    void follow();

private:
    void openPage (int bank, bool toStore);
    void nameBank (int bank);
    template <typename Event> void tell (Event&& event) { for (auto* l : listeners) event (*l); }

    EditorConnection& connection;
    juce::Array<Listener*> listeners; // the bar, the list and the window, for the window's life
    int currentSlot = 0;
    juce::String shownName;
    int namedBank = 0;
    int pageBank = -1;
    int bankBeforeWrite = -1;
    bool listOpen = false, storing = false, findOpen = false;
};

} // namespace korvane
