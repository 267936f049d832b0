// The host's program interface and the plug-in state.

#include "Korvane_bisAudioProcessor.h"

using korvane::numParameters;
using korvane::parameterTable;

namespace
{
    constexpr juce::int64 stateRestoreGuardMs = 200;
}

int Korvane_bisAudioProcessor::getNumPrograms()
{
    return numPrograms;
}

int Korvane_bisAudioProcessor::getCurrentProgram()
{
    return currentProgram.load();
}

void Korvane_bisAudioProcessor::setCurrentProgram (int index)
{
    if (index == currentProgram.load() || index < 0 || index >= numPrograms)
        return;

    currentProgram = index;
    updateHostDisplay();

    // A host that selects a program right after restoring its state must not
    // replace the restored sound.
    if (juce::Time::currentTimeMillis() - lastStateRestoreTime.load() >= stateRestoreGuardMs)
        applyDefaultsToSlot (index);
}

void Korvane_bisAudioProcessor::applyDefaultsToSlot (int index)
{
    juce::ignoreUnused (index);

    // Until banks are loaded every slot holds the initial program: all defaults.
    const juce::ScopedLock sl (processLock);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];
        auto& p = *parameters[(size_t) i];
        p.setValueNotifyingHost ((float) row.defaultValue / (float) row.maxValue);

        const int v = p.getIntValue();

        if (engine != nullptr && v >= 0 && v <= 127)
            engine->setParameter (i, v);

        midiValueCache[i] = v;
    }
}

const juce::String Korvane_bisAudioProcessor::getProgramName (int index)
{
    juce::ignoreUnused (index);
    return "Init Program";
}

void Korvane_bisAudioProcessor::changeProgramName (int, const juce::String&)
{
}

void Korvane_bisAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void Korvane_bisAudioProcessor::setStateInformation (const void*, int)
{
}

