/*
 * Forwards the editor's requests to the processor and to its program library, MIDI map and edit
 * history. Parameter, setting and slot indexes are checked here, so an index out of range gives 0,
 * an empty string or a default mapping, or does nothing. The edit history is told of each window
 * gesture before the host gesture begins and again after it ends, so it has the start value and
 * the final one. readScope is the only method here that takes the processor's lock itself, and it
 * only tries for it.
 */
#include "EditorConnection.h"

#include "Korvane_bisAudioProcessor.h"
#include "library/ProgramRecord.h"

namespace korvane
{

EditorConnection::EditorConnection (Korvane_bisAudioProcessor& p) noexcept : processor (p) {}

juce::AudioProcessor& EditorConnection::getAudioProcessor() noexcept { return processor; }

// Valid indexes are [0, numParameters), the same range EditHistory uses.
static bool isParameter (int index) noexcept { return index >= 0 && index < numParameters; }

float EditorConnection::getParameterValue (int index) const noexcept
{
    // An index out of range reads as 0.0f, the same as a real value at the bottom of the range.
    return isParameter (index) ? processor.getTableParameter (index).getValue() : 0.0f;
}

float EditorConnection::getParameterDefaultValue (int index) const noexcept
{
    return isParameter (index) ? processor.getTableParameter (index).getDefaultValue() : 0.0f;
}

void EditorConnection::beginParameterGesture (int index)
{
    if (! isParameter (index))
        return;

    // Each gesture of the window is a step of the edit history.
    processor.getEditHistory().gestureBegan (index);
    // The history keeps the value from before the host gesture opens, while setParameterValue has
    // not yet moved it.
    processor.getTableParameter (index).beginChangeGesture();
}

void EditorConnection::setParameterValue (int index, float normalised)
{
    if (! isParameter (index))
        return;

    // The next block hands the value to the engine, as it does the host's: a
    // write to the engine from here sounded no different, block for block.
    processor.getTableParameter (index).setValueNotifyingHost (normalised);
}

int EditorConnection::getParameterMaximum (int index) const noexcept
{
    return isParameter (index) ? parameterTable[index].maxValue : 0;
}

void EditorConnection::endParameterGesture (int index)
{
    if (! isParameter (index))
        return;

    // The host's gesture closes before the history compares the final value with the one it kept
    // at the start.
    processor.getTableParameter (index).endChangeGesture();
    processor.getEditHistory().gestureEnded (index);
}

juce::String EditorConnection::getParameterValueText (int index) const
{
    return isParameter (index) ? processor.parameterValueText (index) : juce::String();
}

int EditorConnection::getSetting (int index) const noexcept
{
    // The atomic setting is loaded; an index outside [0, numSettings) reads as 0.
    return index >= 0 && index < numSettings ? processor.globalSettings[(size_t) index].load() : 0;
}

void EditorConnection::changeSetting (int index, int value)
{
    processor.changeSetting (index, value);
}

bool EditorConnection::saveSettings() { return processor.saveSettings(); }

int EditorConnection::getCurrentProgram() const noexcept { return processor.getLibrary().getCurrentProgram(); }
int EditorConnection::getCurrentBank() const noexcept { return processor.getLibrary().getCurrentBank(); }

void EditorConnection::setCurrentProgram (int slot) { processor.setCurrentProgram (slot); }
juce::String EditorConnection::getProgramName (int slot) const { return processor.getLibrary().getProgramName (slot); }
juce::File EditorConnection::getBankFile (int bank) const { return processor.getLibrary().getBankFile (bank); }
bool EditorConnection::selectBank (int bank) { return processor.selectBank (bank); }
bool EditorConnection::loadBank (int bank) { return processor.getLibrary().loadBank (bank); }
void EditorConnection::overwriteCurrentBank (const juce::String& name) { processor.overwriteCurrentBank (name); }

void EditorConnection::setBankShownCallback (std::function<void (int)> callback)
{
    // The callback is moved into the library, replacing any one set before.
    processor.getLibrary().onBankShown = std::move (callback);
}

juce::String EditorConnection::getBankProgramName (int slot) const
{
    // The korvane:: qualifier is needed because this class's own getProgramName member would
    // otherwise hide the free function that reads a record's name.
    return slot >= 0 && slot < Korvane_bisAudioProcessor::numPrograms
               ? korvane::getProgramName (processor.getLibrary().getBankProgram (slot))
               : juce::String();
}

ProgramSearch EditorConnection::readProgramSearch() const
{
    // Only the paths of the numBanks bank files are gathered here; ProgramSearch is built from
    // them.
    std::array<juce::File, numBanks> files;
    for (int b = 0; b < numBanks; ++b)
        files[(size_t) b] = processor.getLibrary().getBankFile (b);
    return ProgramSearch (files);
}

void EditorConnection::selectProgram (int slot) { processor.selectProgram (slot); }
void EditorConnection::storeProgram (int slot, const juce::String& name) { processor.storeProgram (slot, name); }
void EditorConnection::deleteProgram (int slot) { processor.deleteProgram (slot); }
void EditorConnection::swapPrograms (int a, int b) { processor.swapPrograms (a, b); }
void EditorConnection::copyProgram (int slot) { processor.getLibrary().copyProgram (slot); }
void EditorConnection::pasteProgram (int slot) { processor.pasteProgram (slot); }
bool EditorConnection::hasCopiedProgram() const noexcept { return processor.getLibrary().hasClipboard(); }

bool EditorConnection::takeStateRestored() noexcept
{
    // exchange clears the flag as it reads it, so each restore is reported to one call only.
    return processor.getLibrary().stateRestored.exchange (false);
}

TransferOutcome EditorConnection::exportProgram (const juce::File& chosen) { return processor.exportProgram (chosen); }
TransferOutcome EditorConnection::importProgram (const juce::File& chosen) { return processor.importProgram (chosen); }

int EditorConnection::getMidiLearnTarget() const noexcept { return processor.midiMap.getLearnTarget(); }

std::uint32_t EditorConnection::getMidiLearnCount() const noexcept { return processor.midiMap.getLearnCount(); }

void EditorConnection::beginMidiLearn (int index)
{
    // An invalid index starts no learn at all.
    if (isParameter (index))
        processor.beginMidiLearn (index);
}

void EditorConnection::finishMidiLearn() { processor.finishMidiLearn(); }
void EditorConnection::cancelMidiLearn() { processor.cancelMidiLearn(); }

MidiMapping EditorConnection::getMidiMapping (int index) const noexcept
{
    return isParameter (index) ? processor.midiMap.getMapping (index) : MidiMapping {};
}

void EditorConnection::setMidiMapping (int index, const MidiMapping& mapping) noexcept
{
    if (isParameter (index))
        processor.midiMap.setMapping (index, mapping);
}

void EditorConnection::unassignMidiMapping (int index) noexcept
{
    if (isParameter (index))
        processor.midiMap.unassignMapping (index);
}

void EditorConnection::assignDefaultMidiMapping (int index) noexcept
{
    if (isParameter (index))
        processor.midiMap.assignDefaultMapping (index);
}

void EditorConnection::unassignAllMidiMappings() noexcept { processor.midiMap.unassignAllMappings(); }
void EditorConnection::assignAllDefaultMidiMappings() noexcept { processor.midiMap.assignAllDefaultMappings(); }

// The processor takes the map file as a full path string, the same form the constructor and
// destructor use for the user's map file.
bool EditorConnection::loadMidiMap (const juce::File& file) { return processor.loadMidiMap (file.getFullPathName()); }
bool EditorConnection::saveMidiMap (const juce::File& file) { return processor.saveMidiMap (file.getFullPathName()); }

juce::Result EditorConnection::loadTuningScale (const juce::File& file) { return processor.loadTuningScale (file); }
juce::Result EditorConnection::loadTuningMapping (const juce::File& file) { return processor.loadTuningMapping (file); }
void EditorConnection::resetTuning() { processor.resetTuning(); }
juce::String EditorConnection::getTuningDescription() const { return processor.getTuningDescription(); }

juce::MidiKeyboardState& EditorConnection::getKeyboardState() noexcept { return processor.keyboardState; }

std::uint32_t EditorConnection::getNotesReleasedCount() const noexcept
{
    // A relaxed load is enough because only the count itself is read; no other data depends on it.
    return processor.notesReleasedCount.load (std::memory_order_relaxed);
}

int EditorConnection::readScope (float* dest, int capacity, bool& silent)
{
    // The message thread never waits for a block to finish: while processBlock holds the lock,
    // this returns -1.
    const juce::ScopedTryLock lock (processor.processLock);
    if (! lock.isLocked())
        return -1;

    const auto& scope = processor.scopeBuffer;
    // processBlock's scope copy clears the buffer for a silent block, and the cleared flag reports
    // that here.
    silent = scope.hasBeenCleared();
    if (silent || scope.getNumChannels() < 1)
        return 0;

    // The newest samples sit at the end: with 512 in the scope and a capacity of 256, samples 256
    // to 511 are copied.
    const int count = juce::jmin (capacity, scope.getNumSamples());
    juce::FloatVectorOperations::copy (dest, scope.getReadPointer (0, scope.getNumSamples() - count), count);
    return count;
}
// These references point into the processor, so they are valid only while it exists.
UserMessages& EditorConnection::getUserMessages() noexcept { return processor.userMessages; }
EditHistory& EditorConnection::getEditHistory() noexcept { return processor.getEditHistory(); }

} // namespace korvane
