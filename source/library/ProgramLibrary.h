#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "BankFile.h"
#include "BankTable.h"
#include "PluginState.h"
#include "ProgramRecord.h"
#include "UserMessages.h"

namespace korvane
{

/** The sound library of one plug-in instance: the current bank as read from its
    file, the record last applied per slot, the clipboard, the current bank and
    program, and the operations the host and the editor call on them.

    Threads: everything runs on the message thread except setCurrentProgram, which
    a MIDI program change calls from within a processing block. The audio thread
    holds soundLock for its whole block; the library takes the same lock whenever
    it changes what the audio thread reads (the bank in memory, the applied
    records, the sound), and never reads or writes a file while holding it. */
class ProgramLibrary
{
public:
    /** The sound that programs are applied to: implemented by the processor. */
    class Sound
    {
    public:
        virtual ~Sound() = default;

        /** Parameter index's integer value now: trunc(maximum × normalised value). */
        virtual int getParameterValue (int index) const = 0;

        /** Parameter index's normalised value now. */
        virtual float getParameterNormalised (int index) const = 0;

        /** Makes plan the current sound (parameters and engine) without telling the
            host. Called with soundLock held; must not allocate. */
        virtual void applyPlan (const ProgramPlan& plan) = 0;

        /** Tells the host the values that plan set. Called after the lock is
            released, or from within a block; must not allocate. */
        virtual void announcePlan (const ProgramPlan& plan) = 0;

        /** Tells the host that the current program changed; must not allocate. */
        virtual void announceProgramChange() = 0;

        /** The tuning files the instance plays (empty: none), kept in its state. */
        virtual TuningFiles getTuningFiles() const { return {}; }

        /** A restored state's tuning files; empty ones (a state without a tuning)
            return the instance to twelve equal steps. */
        virtual void restoreTuningFiles (const TuningFiles&) {}

        /** The instance's MPE settings, kept in its state. */
        virtual MpeSettings getMpeSettings() const { return {}; }

        /** A restored state's MPE settings; the defaults (MPE off) for a state without any. */
        virtual void restoreMpeSettings (const MpeSettings&) {}
    };

    /** Wall-clock milliseconds; replaceable so tests need not sleep. */
    using Clock = std::function<juce::int64()>;

    /** Sets up the data folder and the eight bank paths; touches no file. */
    ProgramLibrary (Sound& sound, juce::CriticalSection& soundLock, UserMessages& messages,
                    const juce::File& dataFolder, const juce::File& factoryBankFolder);

    /** The start-up steps: 128 initial programs, the user bank file created if
        missing, missing factory banks copied into the data folder, bank 0 read.
        The current program stays -1 until the first setCurrentProgram. */
    void initialise();

    //==============================================================================
    // The host's program interface.

    int getCurrentProgram() const noexcept { return currentProgram.load(); }

    /** Selects slot index (0..127; others are ignored). Nothing happens for the
        current slot. Tells the host, then applies the slot's record unless a host
        state was restored less than 200 ms ago. Never allocates or touches a file. */
    void setCurrentProgram (int index);

    /** The name of the record last applied in slot index, or else of the bank's record. */
    juce::String getProgramName (int index) const;

    /** Renames slot index of the bank in memory (not its file). */
    void changeProgramName (int index, const juce::String& newName);

    //==============================================================================
    // Operations the editor calls.

    /** Makes record the current sound: it becomes the applied record of the
        current slot; parameters it does not name go to their defaults. */
    void applyProgram (const Program& record);

    /** Selects and applies slot, even when it is already the current slot. */
    void selectProgram (int slot);

    /** Makes slot the current program again without applying its record (the
        window's undo puts back the sound it had separately). Tells the host. */
    void reselectProgram (int slot);

    /** Reads bank index's file into memory and makes it the current bank. A file
        that cannot be read changes nothing (the former bank stays current). */
    bool loadBank (int index);

    /** The bank menu's choice: loadBank, then the current slot keeps its shown
        name, and onBankShown tells the editor. */
    bool selectBank (int index);

    /** Stores the current sound as name into slot of the user bank and writes the
        user bank file. Reads the user bank first when another bank is current; an
        unreadable user bank file is never overwritten. */
    void storeProgram (int slot, const juce::String& name);

    /** Resets slot of the user bank to the initial record and writes the file.
        Only while the user bank is current. */
    void deleteProgram (int slot);

    /** Exchanges two slots of the user bank and writes the file. Only while the
        user bank is current. */
    void swapPrograms (int slotA, int slotB);

    /** Copies the current slot's stored record into the clipboard. */
    void copyProgram();

    /** Copies slot's stored record of the bank in memory into the clipboard. */
    void copyProgram (int slot);

    /** Makes the clipboard the current sound and slot's record, then overwrites
        the current bank. Does nothing while nothing has been copied. */
    void pasteProgram (int slot);

    /** Stores the current sound as name into the current slot and rewrites the
        current bank's file. */
    void overwriteCurrentBank (const juce::String& name);

    //==============================================================================
    // The plug-in state.

    /** Writes the state block: current bank, slot, name and parameter values. */
    void getState (juce::MemoryBlock& dest);

    /** Restores a state block; bad blocks change nothing but the restore time. */
    void setState (const void* data, int sizeInBytes);

    /** True after a host state restore until the editor clears it. */
    std::atomic<bool> stateRestored { false };

    juce::int64 getLastStateRestoreTime() const noexcept { return lastStateRestoreTime.load(); }

    //==============================================================================
    int getCurrentBank() const noexcept { return currentBank.load(); }
    juce::File getDataFolder() const { return dataFolder; }
    juce::File getBankFile (int index) const;

    /** The bank's record in slot (message thread only). */
    const Program& getBankProgram (int slot) const;

    /** A copy of the record last applied in slot. */
    Program getAppliedProgram (int slot) const;

    bool hasClipboard() const noexcept { return clipboardFilled; }
    const Program& getClipboard() const noexcept { return records->clipboard; }

    /** Replaces the clock (before the library is used from several threads). */
    void setClock (Clock newClock) { clock = std::move (newClock); }

    /** Called on the message thread when another bank was read for the editor to show. */
    std::function<void (int bank)> onBankShown;

    /** Within this many milliseconds of a state restore, program changes apply nothing. */
    static constexpr juce::int64 stateRestoreGuardMs = 200;

private:
    struct Records
    {
        BankPrograms bank;     // the current bank with the user's stores into it
        BankPrograms applied;  // per slot, the record last applied as the current sound
        Program clipboard;
        BankPrograms scratch;  // a bank file being read (message thread only)
    };

    static bool isSlot (int index) noexcept { return index >= 0 && index < programsPerBank; }
    int currentSlot() const noexcept;
    void changeProgram (int index, bool evenIfCurrent);
    bool makeUserBankCurrent();
    std::array<int, numParameters> currentValues() const;
    void clearUnusedEntriesLocked() noexcept;
    void notifyBankShown (int bank);

    Sound& sound;
    juce::CriticalSection& lock;
    UserMessages& messages;
    Clock clock;

    const juce::File dataFolder;
    const juce::File factoryFolder;
    std::array<juce::File, numBanks> bankFiles;

    std::unique_ptr<Records> records;
    bool clipboardFilled = false;

    std::atomic<int> currentBank { 0 };
    std::atomic<int> currentProgram { -1 };
    std::atomic<juce::int64> lastStateRestoreTime { 0 };

    JUCE_DECLARE_NON_COPYABLE (ProgramLibrary)
};

} // namespace korvane
