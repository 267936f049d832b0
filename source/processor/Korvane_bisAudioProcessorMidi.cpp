// Controller messages of a block, the MIDI map and MIDI learn.

#include "Korvane_bisAudioProcessor.h"

#include "library/MidiMapFile.h"

void Korvane_bisAudioProcessor::handleController (int controller, int value, int channel)
{
    // Learn first, so that the binding just learnt already acts on this message.
    midiMap.learn (controller, channel);

    if (controller == 120)
    {
        engine->allNotesOff();
        notesReleasedCount.fetch_add (1, std::memory_order_relaxed);
    }

    // Controller 64 is always the sustain pedal, even when a parameter is bound to it.
    if (controller == 64)
    {
        const bool down = value >= 64;

        if (down != sustainPedalDown)
        {
            sustainPedalDown = down;
            engine->setSustainPedal (down);
        }

        return;
    }

    handleMappedController (controller, value, channel);
}

void Korvane_bisAudioProcessor::handleMappedController (int controller, int value, int channel)
{
    midiMap.applyController (controller, value, channel, [this] (int index, int mapped)
    {
        auto& p = *parameters[(size_t) index];
        p.setValueNotifyingHost ((float) mapped / 127.0f);

        // The engine hears of it now rather than at the next block's scan.
        engine->setParameter (index, p.getIntValue());
    });
}

//==============================================================================
// Learn begins and ends under processLock: no block is then halfway through
// learning, so cancel restores exactly the binding remembered at the start.

void Korvane_bisAudioProcessor::beginMidiLearn (int index)
{
    const juce::ScopedLock sl (processLock);
    midiMap.beginLearn (index);
}

void Korvane_bisAudioProcessor::finishMidiLearn()
{
    const juce::ScopedLock sl (processLock);
    midiMap.finishLearn();
}

void Korvane_bisAudioProcessor::cancelMidiLearn()
{
    const juce::ScopedLock sl (processLock);
    midiMap.cancelLearn();
}

bool Korvane_bisAudioProcessor::loadMidiMap (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    return korvane::loadMidiMapFile (midiMap, juce::File (path));
}

bool Korvane_bisAudioProcessor::saveMidiMap (const juce::String& path) const
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;

    return korvane::saveMidiMapFile (midiMap, juce::File (path));
}
