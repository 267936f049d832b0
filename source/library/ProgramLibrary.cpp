/*
 * Keeps the current bank's programs in memory, together with the record last applied to each slot
 * and a clipboard. It moves programs between bank files, the sound, and the host's state block.
 * The records and the current bank and slot are guarded by the lock shared with the sound. Disk
 * reads and writes happen outside the lock. A plan is applied to the sound under the lock and
 * announced after the lock is released. initialise fills the user bank, creates its file, copies
 * factory banks and loads bank 0. Storing, deleting and swapping change only the user bank and
 * rewrite its file. setState records a time so that a program change arriving just after a restore
 * does not replace the restored sound.
 */
#include "ProgramLibrary.h"

#include <cstring>

#include "FactoryBanks.h"

namespace korvane
{

namespace
{
    /** A name field copied out under a lock, to be decoded after it is released. */
    struct NameBytes
    {
        // The name is copied under the lock so that decoding it, which builds a String, can happen
        // after the lock is released.
        char bytes[sizeof (Program::name)];

        explicit NameBytes (const Program& record) noexcept { std::memcpy (bytes, record.name, sizeof (bytes)); }

        // Applied records start zeroed, so a slot that was never applied has an empty name.
        bool isEmpty() const noexcept { return bytes[0] == 0; }

        juce::String toString() const { return readNameField (bytes); }
    };

    void postNotSaved (UserMessages& messages)
    {
        messages.post (UserMessages::Kind::warning, "Warning", "Not Saved to file");
    }
}

ProgramLibrary::ProgramLibrary (Sound& soundIn, juce::CriticalSection& soundLock, UserMessages& messagesIn,
                                const juce::File& dataFolderIn, const juce::File& factoryBankFolder)
    : sound (soundIn),
      lock (soundLock),
      messages (messagesIn),
      clock ([] { return juce::Time::currentTimeMillis(); }),
      dataFolder (dataFolderIn),
      factoryFolder (factoryBankFolder),
      records (std::make_unique<Records>()) // zeroed: no slot has been applied yet
{
    // Bank files are fixed per index at construction, all inside the data folder.
    for (int i = 0; i < numBanks; ++i)
        bankFiles[(size_t) i] = dataFolder.getChildFile (bankTable[i].fileName);
}

void ProgramLibrary::initialise()
{
    {
        const juce::ScopedLock sl (lock);

        for (int i = 0; i < programsPerBank; ++i)
            records->bank[i] = makeInitProgram (i);
    }

    // Creating the user bank also creates the data folder. No block runs yet,
    // so the file can be written straight from the bank in memory.
    if (writeBankFile (bankFiles[userBankIndex], false, records->bank) == BankWriteResult::Failed)
        messages.post (UserMessages::Kind::warning, "Warning", "Could not create USER_Sounds.KorvaneBank");

    copyMissingFactoryBanks (dataFolder, factoryFolder);

    currentBank = 0;

    // If this load fails, the bank keeps the init programs filled in above while currentBank still
    // reads 0.
    if (! loadBank (0))
        messages.post (UserMessages::Kind::warning, "Warning", "Could not load default bank. Check your installation");
}

juce::File ProgramLibrary::getBankFile (int index) const
{
    return index >= 0 && index < numBanks ? bankFiles[(size_t) index] : juce::File();
}

const Program& ProgramLibrary::getBankProgram (int slot) const
{
    // Reads without the lock; any slot outside the bank reads slot 0.
    return records->bank[isSlot (slot) ? slot : 0];
}

Program ProgramLibrary::getAppliedProgram (int slot) const
{
    const juce::ScopedLock sl (lock);
    // Returns a copy taken under the lock, so the caller never sees a half-written record.
    return records->applied[isSlot (slot) ? slot : 0];
}

int ProgramLibrary::currentSlot() const noexcept
{
    // A stored slot past the last one reads as the last slot, and one below 0 reads as 0.
    return juce::jlimit (0, programsPerBank - 1, currentProgram.load());
}

std::array<int, numParameters> ProgramLibrary::currentValues() const
{
    std::array<int, numParameters> values {};

    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = sound.getParameterValue (i);

    return values;
}

// In this file it is called only while the lock is held.
void ProgramLibrary::clearUnusedEntriesLocked() noexcept
{
    for (auto& record : records->bank)
        clearUnusedEntries (record);
}

void ProgramLibrary::notifyBankShown (int bank)
{
    if (onBankShown)
        onBankShown (bank);
}

//==============================================================================
void ProgramLibrary::setCurrentProgram (int index)
{
    changeProgram (index, false);
}

void ProgramLibrary::selectProgram (int slot)
{
    changeProgram (slot, true);
}

void ProgramLibrary::reselectProgram (int slot)
{
    // Unlike changeProgram, this only moves the current slot and announces it; the sound is not
    // changed.
    if (! isSlot (slot))
        return;

    {
        const juce::ScopedLock sl (lock);
        if (slot == currentProgram.load())
            return;
        currentProgram = slot;
    }

    sound.announceProgramChange();
}

void ProgramLibrary::changeProgram (int index, bool evenIfCurrent)
{
    if (! isSlot (index))
        return;

    ProgramPlan plan;
    bool applied = false;

    {
        const juce::ScopedLock sl (lock);

        // setCurrentProgram on the current slot does nothing, while selectProgram re-applies that
        // slot.
        if (index == currentProgram.load() && ! evenIfCurrent)
            return;

        currentProgram = index;

        // A host that selects a program right after restoring its state must not
        // replace the restored sound.
        if (clock() - lastStateRestoreTime.load() >= stateRestoreGuardMs)
        {
            // The applied record is refreshed from the bank, so the slot's shown name follows the
            // bank.
            auto& record = records->applied[index];
            record = records->bank[index];
            planProgram (record, plan);
            sound.applyPlan (plan);
            applied = true;
        }
    }

    // The change is announced even when the guard kept the sound as it was.
    sound.announceProgramChange();

    if (applied)
        sound.announcePlan (plan);
}

juce::String ProgramLibrary::getProgramName (int index) const
{
    if (! isSlot (index))
        return {};

    const NameBytes name = [&]
    {
        const juce::ScopedLock sl (lock);
        const NameBytes applied (records->applied[index]);
        // A non-empty applied name wins; a slot never applied falls back to the bank's name.
        return applied.isEmpty() ? NameBytes (records->bank[index]) : applied;
    }();

    return name.toString();
}

void ProgramLibrary::changeProgramName (int index, const juce::String& newName)
{
    if (! isSlot (index))
        return;

    const juce::ScopedLock sl (lock);
    // Only the bank record is renamed, so a slot whose applied name is non-empty keeps showing
    // that name.
    setNameField (records->bank[index].name, newName);
}

//==============================================================================
void ProgramLibrary::applyProgram (const Program& record)
{
    ProgramPlan plan;

    {
        const juce::ScopedLock sl (lock);
        // record may already be this applied record, in which case the copy is skipped.
        auto& target = records->applied[currentSlot()];

        if (&record != &target)
            target = record;

        planProgram (target, plan);
        sound.applyPlan (plan);
    }

    sound.announcePlan (plan);
}

bool ProgramLibrary::loadBank (int index)
{
    if (index < 0 || index >= numBanks)
        return false;

    // Read outside the lock: the audio thread never waits for the disk.
    if (! loadBankFile (bankFiles[(size_t) index], records->scratch))
        return false;

    const juce::ScopedLock sl (lock);
    std::memcpy (records->bank, records->scratch, sizeof (records->bank));
    currentBank = index;
    return true;
}

bool ProgramLibrary::selectBank (int index)
{
    if (! loadBank (index))
        return false;

    const int slot = currentSlot();
    // The shown name is the slot's applied name, or the new bank's name if that is empty; storing
    // it keeps the shown name stable.
    const auto shownName = getProgramName (slot);

    {
        const juce::ScopedLock sl (lock);
        setNameField (records->applied[slot].name, shownName);
    }

    notifyBankShown (index);
    return true;
}

bool ProgramLibrary::makeUserBankCurrent()
{
    // Succeeds at once when the user bank is already current or can be loaded.
    if (currentBank.load() == userBankIndex || loadBank (userBankIndex))
        return true;

    // A user bank file that exists but cannot be read is left for the user to
    // rescue; only a missing one is started afresh.
    if (bankFiles[userBankIndex].exists())
        return false;

    const juce::ScopedLock sl (lock);

    // These init programs exist only in memory until a later store writes the file.
    for (int i = 0; i < programsPerBank; ++i)
        records->bank[i] = makeInitProgram (i);

    currentBank = userBankIndex;
    return true;
}

void ProgramLibrary::storeProgram (int slot, const juce::String& name)
{
    if (! isSlot (slot))
        return;

    if (! makeUserBankCurrent())
    {
        postNotSaved (messages);
        return;
    }

    // The sound's values are read before the lock is taken.
    const auto values = currentValues();

    {
        const juce::ScopedLock sl (lock);
        currentProgram = slot;
        storeSoundInRecord (records->bank[slot], name, values);
        clearUnusedEntriesLocked();
    }

    // Only this thread changes the bank, so it can be written without the lock.
    if (! writeBankImage (bankFiles[userBankIndex], records->bank))
        postNotSaved (messages);

    {
        const juce::ScopedLock sl (lock);
        // The applied record is updated after the write, so the slot shows the stored name even if
        // the write failed.
        records->applied[slot] = records->bank[slot];
    }

    // The stored slot is the current program now, as if chosen from the list.
    sound.announceProgramChange();
    notifyBankShown (userBankIndex);

    // Storing to slot 0 posts no confirmation.
    if (slot != 0)
        messages.post (UserMessages::Kind::programStored, "Program stored.",
                       "Program <<" + name + ">> Stored to location n. " + juce::String (slot));
}

void ProgramLibrary::deleteProgram (int slot)
{
    // Writing while another bank is current would put that bank's programs
    // into the user bank file.
    if (! isSlot (slot) || currentBank.load() != userBankIndex)
        return;

    {
        const juce::ScopedLock sl (lock);
        // The applied record is not reset, so the slot can still show its former name until it is
        // selected again.
        records->bank[slot] = makeInitProgram (slot);
        clearUnusedEntriesLocked();
    }

    if (! writeBankImage (bankFiles[userBankIndex], records->bank))
        postNotSaved (messages);
}

void ProgramLibrary::swapPrograms (int slotA, int slotB)
{
    if (! isSlot (slotA) || ! isSlot (slotB) || currentBank.load() != userBankIndex)
        return;

    {
        const juce::ScopedLock sl (lock);
        std::swap (records->bank[slotA], records->bank[slotB]);
        clearUnusedEntriesLocked();
    }

    writeBankImage (bankFiles[userBankIndex], records->bank); // a failure is silent
}

void ProgramLibrary::copyProgram()
{
    copyProgram (currentSlot());
}

void ProgramLibrary::copyProgram (int slot)
{
    if (! isSlot (slot))
        return;

    {
        const juce::ScopedLock sl (lock);
        records->clipboard = records->bank[slot];
        // The flag lets pasteProgram tell an empty clipboard from a stored record.
        clipboardFilled = true;
    }

    messages.post (UserMessages::Kind::warning, "Warning",
                   "current_Program: " + korvane::getProgramName (records->clipboard) + " into clipboard");
}

void ProgramLibrary::pasteProgram (int slot)
{
    // An empty clipboard would wipe the slot and rewrite the bank file.
    if (! isSlot (slot) || ! clipboardFilled)
        return;

    // The clipboard is copied first, so later copies into the clipboard cannot change what is
    // pasted.
    const Program pasted = records->clipboard;

    {
        const juce::ScopedLock sl (lock);
        records->bank[slot] = pasted;
    }

    // The sound takes the pasted program through the current slot's applied record, whichever slot
    // it was pasted into.
    applyProgram (pasted);

    const auto name = korvane::getProgramName (pasted);
    messages.post (UserMessages::Kind::warning, "Warning", "writing: " + name + " into slot:" + juce::String (slot));

    overwriteCurrentBank (name);
}

void ProgramLibrary::overwriteCurrentBank (const juce::String& name)
{
    const auto values = currentValues();
    const int bank = currentBank.load();
    // Writes whichever bank is current, which may be a factory bank's file in the data folder.
    const auto& file = bankFiles[(size_t) bank];

    {
        const juce::ScopedLock sl (lock);
        storeSoundInRecord (records->bank[currentSlot()], name, values);
    }

    // Refuses when the path is a directory or its folder cannot be created, before anything is
    // written.
    if (file.isDirectory() || ! file.getParentDirectory().createDirectory().wasOk())
    {
        postNotSaved (messages);
        return;
    }

    {
        const juce::ScopedLock sl (lock);
        clearUnusedEntriesLocked();
        const int slot = currentSlot();
        records->applied[slot] = records->bank[slot];
    }

    if (writeBankImage (file, records->bank))
        messages.post (UserMessages::Kind::information, "Done", "File has been overwritten 100%");
    else
        postNotSaved (messages);
}

//==============================================================================
void ProgramLibrary::getState (juce::MemoryBlock& dest)
{
    PluginStateSnapshot snapshot;

    const NameBytes name = [&]
    {
        const juce::ScopedLock sl (lock);
        // Bank, slot and name are read under one lock, so they belong together.
        snapshot.bank = currentBank.load();
        snapshot.program = currentSlot();
        return NameBytes (records->applied[snapshot.program]);
    }();

    snapshot.programName = name.toString();

    for (int i = 0; i < numParameters; ++i)
    {
        // Each parameter is read outside the lock, so the values reflect the sound at the moment
        // each one is read.
        snapshot.normalised[(size_t) i] = sound.getParameterNormalised (i);
        snapshot.values[(size_t) i] = sound.getParameterValue (i);
    }

    snapshot.tuning = sound.getTuningFiles();
    snapshot.mpe = sound.getMpeSettings();

    writePluginState (snapshot, dest);
}

void ProgramLibrary::setState (const void* data, int sizeInBytes)
{
    // The time is recorded before parsing, so even a block that is refused starts the guard.
    lastStateRestoreTime = clock();

    const auto content = readPluginState (data, sizeInBytes);

    if (! content)
        return;

    if (content->bank)
        loadBank (*content->bank); // a bank that cannot be read keeps the former one

    // Parameters the state does not give keep slot 0's init values.
    auto fresh = makeInitProgram (0);

    for (int i = 0; i < numParameters; ++i)
        if (const auto& value = content->values[(size_t) i])
            fresh.entries[i].setMidiValue (*value);

    setNameField (fresh.name, content->programName);

    if (content->programNumber)
        currentProgram = *content->programNumber; // without telling the host

    // Runs after currentProgram is set, so the fresh record becomes the restored slot's applied
    // record.
    applyProgram (fresh);
    // A state without "TUNING" or "MPE" resets them to none and to defaults, rather than keeping
    // the current ones.
    sound.restoreTuningFiles (content->tuning.value_or (TuningFiles {}));
    sound.restoreMpeSettings (content->mpe.value_or (MpeSettings {}));

    stateRestored = true;
}

} // namespace korvane
