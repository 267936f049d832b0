#include "ProgramBrowsing.h"

#include "library/BankTable.h"

namespace korvane
{

ProgramBrowsing::ProgramBrowsing (EditorConnection& c)
    : connection (c),
      currentSlot (c.getCurrentProgram()),
      shownName (c.getProgramName (currentSlot)),
      namedBank (c.getCurrentBank())
{
    if (shownName.isEmpty())
        shownName = "Couldn't load Programs!";
}

void ProgramBrowsing::nameBank (int bank)
{
    namedBank = bank;
    tell ([bank] (Listener& l) { l.bankNamed (bank); });
}

void ProgramBrowsing::openPage (int bank, bool toStore)
{
    closeFind();
    listOpen = true;
    storing = toStore;
    pageBank = bank;
    tell ([this] (Listener& l) { l.listOpened (pageBank, storing, currentSlot); });
}

void ProgramBrowsing::browse()
{
    // Browsing instead of choosing a slot to store into cancels WRITE.
    if (storing)
        closeList();
    openPage (namedBank, false);
}

void ProgramBrowsing::bankShown (int bank)
{
    // The bank just read replaces the one WRITE read: nothing to restore.
    bankBeforeWrite = -1;
    storing = false;
    nameBank (bank);
    openPage (bank, false);
}

void ProgramBrowsing::beginWrite()
{
    if (! storing)
        bankBeforeWrite = connection.getCurrentBank();
    connection.loadBank (userBankIndex);
    openPage (userBankIndex, true);
}

void ProgramBrowsing::closeList()
{
    const bool cancelledWrite = storing;
    storing = false;
    const bool wasOpen = listOpen;
    listOpen = false;

    // The bar and the list go on naming the bank shown before WRITE: it is the one to browse.
    if (cancelledWrite && bankBeforeWrite >= 0 && bankBeforeWrite != connection.getCurrentBank())
        connection.loadBank (bankBeforeWrite);
    bankBeforeWrite = -1;

    if (wasOpen)
        tell ([] (Listener& l) { l.listClosed(); });
}

void ProgramBrowsing::openFind (const juce::String& typed)
{
    closeList();
    findOpen = true;
    tell ([&typed] (Listener& l) { l.findOpened (typed); });
}

void ProgramBrowsing::closeFind()
{
    if (! findOpen)
        return;
    findOpen = false;
    tell ([] (Listener& l) { l.findClosed(); });
}

bool ProgramBrowsing::chooseFound (int bank, int slot)
{
    // A load from the search is a step of the edit history, as one from the list is.
    bool loaded = false;
    changeProgram ("Load", [this, bank, slot, &loaded]
    {
        loaded = connection.loadBank (bank);
        if (loaded)
            connection.selectProgram (slot);
        return loaded;
    });

    if (! loaded)
        return false;

    nameBank (bank);
    closeFind();
    return true;
}

void ProgramBrowsing::slotClicked (int slot)
{
    if (storing)
    {
        storing = false; // stored: not a cancelled WRITE
        bankBeforeWrite = -1;
        const auto name = shownName;
        connection.storeProgram (slot, name);
        nameBank (userBankIndex);
        currentSlot = connection.getCurrentProgram();
        tell ([this, name] (Listener& l) { l.programShown (currentSlot, name); });
    }
    else
    {
        changeProgram ("Load", [this, slot] { connection.selectProgram (slot); return true; });
        nameBank (connection.getCurrentBank());
    }
    closeList();
}

void ProgramBrowsing::paste (int slot)
{
    changeProgram ("Paste", [this, slot] { connection.pasteProgram (slot); return true; });
}

void ProgramBrowsing::swap (int slotA, int slotB) { connection.swapPrograms (slotA, slotB); }

void ProgramBrowsing::remove (int slot) { connection.deleteProgram (slot); }

void ProgramBrowsing::step (int direction)
{
    const int slot = connection.getCurrentProgram() + (direction < 0 ? -1 : 1);
    if (slot >= 0 && slot < 128)
        changeProgram ("Load", [this, slot] { connection.setCurrentProgram (slot); return true; });
    else
        showCurrentProgram(); // at either end nothing loads, and the stored name comes back

    closeList();
}

void ProgramBrowsing::nameTyped (const juce::String& name)
{
    shownName = name;
}

void ProgramBrowsing::showCurrentProgram()
{
    currentSlot = connection.getCurrentProgram();
    shownName = connection.getProgramName (currentSlot);
    tell ([this] (Listener& l) { l.programShown (currentSlot, shownName); });
}

void ProgramBrowsing::changeProgram (const juce::String& action, const std::function<bool()>& change)
{
    // The step starts from the program in force, also when the poll has not followed it yet.
    follow();

    auto& history = connection.getEditHistory();
    history.programChangeBegins ({ currentSlot, shownName });
    if (change())
        showCurrentProgram();
    history.programChangeEnded (action, { currentSlot, shownName });
}

void ProgramBrowsing::showProgram (int slot, const juce::String& name)
{
    currentSlot = slot;
    shownName = name;
    tell ([this] (Listener& l) { l.programShown (currentSlot, shownName); });
}

void ProgramBrowsing::follow()
{
    if (connection.takeStateRestored())
    {
        nameBank (connection.getCurrentBank());
        showCurrentProgram();
    }
    else if (currentSlot != connection.getCurrentProgram())
    {
        showCurrentProgram();
    }
}

} // namespace korvane
