#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <memory>

#include "engine/KorvaneSynth.h"
#include "library/GlobalSettings.h"
#include "library/MidiMap.h"
#include "library/ProgramLibrary.h"
#include "library/ProgramTransfer.h"
#include "library/ScalaTuning.h"
#include "library/UserMessages.h"
#include "EditHistory.h"
#include "MessageThreadCall.h"
#include "MpeInput.h"
#include "TableParameter.h"

/** The object the host creates: owns the parameters, the engine, the keyboard
    state shared with the on-screen keyboard and the oscilloscope copy, and turns
    host MIDI and parameter changes into engine calls block by block. */
class Korvane_bisAudioProcessor : public juce::AudioProcessor,
                                  private korvane::ProgramLibrary::Sound
{
public:
    static constexpr int numPrograms = 128;

    /** Makes the window for a processor. The editor layer sits above this one, so the
        plug-in formats hand its factory in; without one the processor has no editor. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (Korvane_bisAudioProcessor&);

    explicit Korvane_bisAudioProcessor (EditorFactory editorFactory = nullptr);
    ~Korvane_bisAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The label the editor shows for parameter index's current value: the text
        of the whole value the engine plays. */
    juce::String parameterValueText (int index) const;

    /** Whether the LFO rate is a division of the tempo (its texts depend on it). */
    bool isLfoSynced() const noexcept;

    TableParameter& getTableParameter (int index) const { return *parameters[(size_t) index]; }

    /** The engine; replaced only by prepareToPlay with a new rate. Callers on the
        message thread hold processLock while they use it. */
    korvane::KorvaneSynth& getEngine() const noexcept { return *engine; }

    float getEngineSampleRate() const noexcept { return engineSampleRate.load(); }

    /** Hands the engine the parameters as they are now and puts its output gains at
        their values at once, so a render that starts with a note starts at full level
        instead of ramping in from silence. Message thread, before the first block. */
    void settleOutputGains();

    /** Blocks whose output held a non-finite sample and were silenced, with the
        engine's states cleared, instead of reaching the host. */
    int getSilencedFaultyBlockCount() const noexcept { return silencedFaultyBlocks.load(); }

    juce::MidiKeyboardState keyboardState;

    /** Counts the times the processor released every sounding note at once
        (controller 120, a change of MIDI channel), so the on-screen keyboard can
        let go of the keys it still shows down. */
    std::atomic<std::uint32_t> notesReleasedCount { 0 };

    /** Held for the whole of every block; the editor takes it to read scopeBuffer. */
    juce::CriticalSection processLock;

    /** The last block's left output, for the oscilloscope (read under processLock). */
    juce::AudioBuffer<float> scopeBuffer;

    /** The instance's MPE settings, read by the audio thread at each block; saved in
        the plug-in state when they differ from the defaults. A controller's MPE
        Configuration Message changes them too. */
    korvane::SharedMpeSettings mpeSettings;

    /** Tooltips, window size and MIDI channel (0 omni, 1..16), read by the audio thread. */
    std::array<std::atomic<int>, 3> globalSettings {};

    /** Stores a global setting (an index outside 0..2 is ignored, the value is
        limited to the setting's range). A real change of the MIDI channel releases
        notes 48..96, so that notes started on the old channel do not hang. */
    void changeSetting (int index, int value);

    /** Reads Settings.xml from the data folder; a missing or broken file gives the defaults. */
    void loadSettings();

    /** Writes Settings.xml to the data folder; false when it could not be written. */
    bool saveSettings() const;

    //==============================================================================
    /** Controller bindings per parameter and the learn target; the editor reads and
        edits the bindings here. Learn through the processor's calls below. */
    korvane::MidiMap midiMap;

    /** Learns parameter index's binding from the next accepted controller messages. */
    void beginMidiLearn (int index);

    /** Ends the learn, keeping the binding learnt. */
    void finishMidiLearn();

    /** Ends the learn and restores the binding as it was when the learn began. */
    void cancelMidiLearn();

    /** Applies the map file at path (an absolute path); false, with the map
        unchanged, when it is missing, unreadable or not a MIDI map. */
    bool loadMidiMap (const juce::String& path);

    /** Writes the map to path (an absolute path), whole or not at all; false when
        it could not be written. */
    bool saveMidiMap (const juce::String& path) const;

    /** MidiMap.xml in the data folder: read at construction, written at destruction. */
    const juce::File& getMidiMapFile() const noexcept { return midiMapFile; }

    //==============================================================================
    // The instance's tuning (not a program's): message thread only.

    /** Reads a scale file (".scl") and plays it with the keyboard mapping in force.
        A file that cannot be read or is malformed fails with a message naming the
        file, its line and what was expected there ("major.scl, line 4: expected
        ..."); the tuning in force stays. */
    juce::Result loadTuningScale (const juce::File& file);

    /** Reads a keyboard mapping file (".kbm") and plays the scale in force (twelve
        equal steps when none is loaded) with it; fails as loadTuningScale does. */
    juce::Result loadTuningMapping (const juce::File& file);

    /** Back to twelve equal steps with the standard mapping. */
    void resetTuning();

    /** The loaded files' texts; both empty while the instance plays twelve equal steps. */
    const korvane::TuningFiles& getLoadedTuningFiles() const noexcept { return tuningFiles; }

    /** The scale's description line; empty while no tuning is loaded. */
    const juce::String& getTuningDescription() const noexcept { return tuningDescription; }

    //==============================================================================
    // The sound library (programs and banks); the editor calls these on the message thread.

    /** Makes record the current sound (import, paste, state restore). */
    void applyProgram (const korvane::Program& record) { library->applyProgram (record); }

    /** Selects and applies slot, even when it is already current. */
    void selectProgram (int slot) { library->selectProgram (slot); }

    /** Reads bank index (0..7) for the bank menu; false when its file cannot be read. */
    bool selectBank (int index) { return library->selectBank (index); }

    /** Stores the current sound as name into slot of the user bank and writes its file. */
    void storeProgram (int slot, const juce::String& name) { library->storeProgram (slot, name); }

    /** Resets slot of the user bank and writes its file. */
    void deleteProgram (int slot) { library->deleteProgram (slot); }

    /** Exchanges two slots of the user bank and writes its file. */
    void swapPrograms (int slotA, int slotB) { library->swapPrograms (slotA, slotB); }

    /** Copies the current slot's stored record into the clipboard. */
    void copyProgram() { library->copyProgram(); }

    /** Pastes the clipboard into slot and the current sound, then rewrites the current bank. */
    void pasteProgram (int slot) { library->pasteProgram (slot); }

    /** Stores the current sound as name into the current slot and rewrites the current bank's file. */
    void overwriteCurrentBank (const juce::String& name) { library->overwriteCurrentBank (name); }

    /** FILES menu export: writes the current slot's applied record to the chosen
        file (".KorvaneProgram" appended unless present) and reports the outcome. */
    korvane::TransferOutcome exportProgram (const juce::File& chosen)
    {
        return korvane::exportCurrentProgram (*library, userMessages, chosen);
    }

    /** FILES menu import: the chosen ".fxp" file or program file becomes the
        current slot's sound; reports the outcome, and a failure changes nothing. */
    korvane::TransferOutcome importProgram (const juce::File& chosen)
    {
        return korvane::importChosenProgramFile (*library, userMessages, chosen);
    }

    /** Imports an FXP file into the current slot and reports the outcome. */
    korvane::TransferOutcome importFxp (const juce::File& file)
    {
        return korvane::importFxpFile (*library, userMessages, file);
    }

    /** The library itself: banks, records, current bank, state-restore flag. */
    korvane::ProgramLibrary& getLibrary() const noexcept { return *library; }

    /** Alerts and dialogs raised for the user; kept until the editor attaches itself. */
    korvane::UserMessages userMessages;

    /** The undo history of the window's edits: the instance's, not the window's,
        and not part of the state. Message thread only. */
    korvane::EditHistory& getEditHistory() noexcept { return editHistory; }

    /** Grows with every state the host restores (or tries to). */
    std::uint32_t getStateRestoreCount() const noexcept { return stateRestores.load(); }

private:
    // korvane::ProgramLibrary::Sound
    int getParameterValue (int index) const override;
    float getParameterNormalised (int index) const override;
    void applyPlan (const korvane::ProgramPlan& plan) override;
    void announcePlan (const korvane::ProgramPlan& plan) override;
    void announceProgramChange() override;
    korvane::TuningFiles getTuningFiles() const override { return tuningFiles; }
    void restoreTuningFiles (const korvane::TuningFiles& files) override;
    korvane::MpeSettings getMpeSettings() const override { return mpeSettings.load(); }
    void restoreMpeSettings (const korvane::MpeSettings& settings) override { mpeSettings.store (settings); }
    void announceAllParameters();

    juce::Result loadTuningFile (const juce::File& file, bool isMapping);
    void playTuning (const korvane::Tuning& tuning);

    void handleControlEvent (const juce::MidiMessage& message);
    void handleController (int controller, int value, int channel);
    void handleMappedController (int controller, int value, int channel);
    void applyPendingParameterChanges();
    void passHostTempo();
    void renderWithEvents (float* out, int numSamples, const juce::MidiBuffer& midi);
    void handleNoteEvent (const juce::MidiMessage& message);
    void silenceFaultyBlock (juce::AudioBuffer<float>& buffer, int numSamples);
    void copyToScope (const juce::AudioBuffer<float>& buffer, int numSamples, bool silent);

    std::array<TableParameter*, korvane::numParameters> parameters {};

    // Touched only under processLock.
    int midiValueCache[korvane::numParameters] {};

    std::unique_ptr<korvane::KorvaneSynth> engine;

    // The tuning files and what they play; the engine gets the keys again when rebuilt.
    korvane::TuningFiles tuningFiles;
    juce::String tuningDescription;
    korvane::KeyTuning keyTuning;
    std::atomic<float> engineSampleRate { 44100.0f };
    std::atomic<bool> engineRebuilding { false };
    std::atomic<int> silencedFaultyBlocks { 0 };

    bool sustainPedalDown = false; // under processLock
    korvane::MpeInput mpeInput;    // under processLock
    float lastGoodTempo = 120.0f;  // audio thread only
    int scopeCapacity = 0;

    // Fixed at construction, so the files written at destruction are those read.
    const juce::File midiMapFile, settingsFile;

    const EditorFactory editorFactory;

    // Tells the host of a program change; from a block, later on the message thread.
    MessageThreadCall hostDisplayUpdate { [this] { updateHostDisplay(); } };

    // Tells the host every parameter value again after the plug-in changed them
    // itself, once the host's own call has returned.
    MessageThreadCall hostParameterSync { [this] { announceAllParameters(); } };
    MessageThreadPoll messageThreadPoll { &hostDisplayUpdate, &hostParameterSync };
    bool constructed = false; // set at the end of the constructor, on the message thread

    std::unique_ptr<korvane::ProgramLibrary> library;

    std::atomic<std::uint32_t> stateRestores { 0 };
    korvane::EditHistory editHistory { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvane_bisAudioProcessor)
};
