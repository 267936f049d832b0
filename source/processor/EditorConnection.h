#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

#include "EditHistory.h"
#include "engine/ParameterInfo.h"
#include "library/GlobalSettings.h"
#include "library/MidiMap.h"
#include "library/ProgramSearch.h"
#include "library/ProgramTransfer.h"
#include "library/UserMessages.h"

class Korvane_bisAudioProcessor;

namespace korvane
{

/** Everything the editor may read or change of its processor: parameter values
    and gestures, the global settings, the program and bank indexes, the MIDI map
    and its learn target, the keyboard state and the messages raised for the user.
    The editor never reaches the engine; all calls run on the message thread. */
class EditorConnection
{
public:
    explicit EditorConnection (Korvane_bisAudioProcessor& processor) noexcept;

    juce::AudioProcessor& getAudioProcessor() noexcept;

    //==============================================================================
    /** Normalised value (0..1) of parameter index. */
    float getParameterValue (int index) const noexcept;
    float getParameterDefaultValue (int index) const noexcept;

    /** A move of parameter index from the window: the host is told of the value and
        of the gesture around it, so it records the move as automation. Like a
        host's change, the value reaches the engine at the start of the next block.
        Each gesture that moved the value is a step of the edit history. */
    void beginParameterGesture (int index);
    void setParameterValue (int index, float normalised);
    void endParameterGesture (int index);

    /** Maximum of parameter index's integer value. */
    int getParameterMaximum (int index) const noexcept;

    /** The text the window shows for parameter index's current value. */
    juce::String getParameterValueText (int index) const;

    //==============================================================================
    int getSetting (int index) const noexcept;

    /** Stores a global setting; it reaches the settings file at the next save. */
    void changeSetting (int index, int value);

    /** Writes the settings file; false when it could not be written. */
    bool saveSettings();

    //==============================================================================
    int getCurrentProgram() const noexcept;
    int getCurrentBank() const noexcept;

    /** The host's program change: tells the host and applies the slot. */
    void setCurrentProgram (int slot);
    juce::String getProgramName (int slot) const;
    juce::File getBankFile (int bank) const;

    /** The bank menu's choice; the bank shown callback tells of a successful read. */
    bool selectBank (int bank);
    /** Makes bank current without telling anyone (WRITE reads the user bank first). */
    bool loadBank (int bank);
    void overwriteCurrentBank (const juce::String& name);

    /** Called on the message thread with a bank that was read for the window to show. */
    void setBankShownCallback (std::function<void (int bank)> callback);

    /** The name of slot's record in the bank in memory (what the program list shows). */
    juce::String getBankProgramName (int slot) const;

    /** The names of every bank's programs as their files hold them, to search
        by name (reads the eight bank files). */
    ProgramSearch readProgramSearch() const;

    /** The program list's operations (the library writes the bank files). */
    void selectProgram (int slot);
    void storeProgram (int slot, const juce::String& name);
    void deleteProgram (int slot);
    void swapPrograms (int slotA, int slotB);
    void copyProgram (int slot);
    void pasteProgram (int slot);
    bool hasCopiedProgram() const noexcept;

    /** True once after each host state restore. */
    bool takeStateRestored() noexcept;

    TransferOutcome exportProgram (const juce::File& chosen);
    TransferOutcome importProgram (const juce::File& chosen);

    //==============================================================================
    int getMidiLearnTarget() const noexcept;
    /** Grows with every controller message learnt (the learn window's status). */
    std::uint32_t getMidiLearnCount() const noexcept;

    /** MIDI learn of parameter index: the next controller messages bind it; finish
        keeps what was learnt, cancel restores the binding it had at the start. */
    void beginMidiLearn (int index);
    void finishMidiLearn();
    void cancelMidiLearn();

    MidiMapping getMidiMapping (int index) const noexcept;
    void setMidiMapping (int index, const MidiMapping& mapping) noexcept;

    /** The map's resets: one binding or all, to none or to the defaults. */
    void unassignMidiMapping (int index) noexcept;
    void assignDefaultMidiMapping (int index) noexcept;
    void unassignAllMidiMappings() noexcept;
    void assignAllDefaultMidiMappings() noexcept;

    /** A map file chosen by the user: false, with the map untouched, when it is not one. */
    bool loadMidiMap (const juce::File& file);
    /** Writes the map whole or not at all; false when it could not be written. */
    bool saveMidiMap (const juce::File& file);

    /** The tuning's files: a scale or keyboard mapping file chosen by the user; a
        failure carries the message for the user, and the tuning in force stays. */
    juce::Result loadTuningScale (const juce::File& file);
    juce::Result loadTuningMapping (const juce::File& file);
    /** Back to twelve equal steps. */
    void resetTuning();
    /** The loaded scale's description line; empty while none is loaded. */
    juce::String getTuningDescription() const;

    juce::MidiKeyboardState& getKeyboardState() noexcept;

    /** Grows each time the processor releases all sounding notes at once. */
    std::uint32_t getNotesReleasedCount() const noexcept;

    /** Copies the newest output samples (up to capacity) for the oscilloscope and
        meter. Returns the number copied, 0 with silent set when the last block was
        silence, or -1 when a block is running (try again at the next tick). */
    int readScope (float* dest, int capacity, bool& silent);
    UserMessages& getUserMessages() noexcept;

    /** The instance's undo history of the window's edits (parameter gestures are
        recorded here; the window marks its program changes and asks for undo and redo). */
    EditHistory& getEditHistory() noexcept;

private:
    Korvane_bisAudioProcessor& processor;
};

} // namespace korvane
