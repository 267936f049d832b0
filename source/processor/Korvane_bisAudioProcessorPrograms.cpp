// The host's program interface, the plug-in state, and the sound that the
// library's programs are applied to.

#include "Korvane_bisAudioProcessor.h"

using korvane::numParameters;
using korvane::parameterTable;

int Korvane_bisAudioProcessor::getNumPrograms()
{
    return numPrograms;
}

int Korvane_bisAudioProcessor::getCurrentProgram()
{
    return library->getCurrentProgram();
}

void Korvane_bisAudioProcessor::setCurrentProgram (int index)
{
    library->setCurrentProgram (index);
}

const juce::String Korvane_bisAudioProcessor::getProgramName (int index)
{
    return library->getProgramName (index);
}

void Korvane_bisAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    library->changeProgramName (index, newName);
}

void Korvane_bisAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    library->getState (destData);
}

void Korvane_bisAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    library->setState (data, sizeInBytes);
    ++stateRestores;
}

//==============================================================================
int Korvane_bisAudioProcessor::getParameterValue (int index) const
{
    return parameters[(size_t) index]->getIntValue();
}

float Korvane_bisAudioProcessor::getParameterNormalised (int index) const
{
    return parameters[(size_t) index]->getValue();
}

void Korvane_bisAudioProcessor::applyPlan (const korvane::ProgramPlan& plan)
{
    // Held by the library already (or by the block a program change came from);
    // taken again so that this can never run beside a block.
    const juce::ScopedLock sl (processLock);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];
        parameters[(size_t) i]->setValue ((float) row.defaultValue / (float) row.maxValue);
    }

    bool named[numParameters] = {};

    for (int s = 0; s < plan.numSteps; ++s)
    {
        const auto& step = plan.steps[(size_t) s];
        auto& p = *parameters[(size_t) step.parameter];
        p.setValue ((float) step.midiValue / (float) p.getMaxValue());
        named[step.parameter] = true;

        if (step.reachesEngine() && engine != nullptr)
            engine->setParameter (step.parameter, p.getIntValue());
    }

    for (int i = 0; i < numParameters; ++i)
    {
        const int v = parameters[(size_t) i]->getIntValue();

        // A parameter the record does not name is at its default now, and the
        // engine must not keep the value of the sound before.
        if (! named[i] && engine != nullptr)
            engine->setParameter (i, v);

        midiValueCache[i] = v;
    }
}

void Korvane_bisAudioProcessor::announcePlan (const korvane::ProgramPlan& plan)
{
    // The same notifications, in the same order, as setting each value with
    // setValueNotifyingHost; JUCE's path allocates nothing, also in its VST3
    // wrapper (which only caches values set off the message thread).
    for (int s = 0; s < plan.numSteps; ++s)
    {
        const auto& step = plan.steps[(size_t) s];
        auto& p = *parameters[(size_t) step.parameter];
        p.sendValueChangedMessageToListeners ((float) step.midiValue / (float) p.getMaxValue());
    }

    // Not for the first program (see announceProgramChange).
    if (constructed)
        hostParameterSync.callLater();
}

void Korvane_bisAudioProcessor::announceAllParameters()
{
    // A host that changes a program or restores a state ignores the parameter
    // notifications its own call causes (JUCE's VST3 wrapper drops them), so its
    // view would keep the values from before, and a host writing that view back
    // would undo the change. Told again afterwards, from a call of our own, the
    // host takes them: every parameter, since the plan names only some of them.
    for (auto* p : parameters)
        p->sendValueChangedMessageToListeners (p->getValue());
}

void Korvane_bisAudioProcessor::announceProgramChange()
{
    // Answering a display change makes JUCE's VST3 wrapper build strings, so a
    // change made from within a block reaches the host from the message thread.
    // The first program, applied while the processor is being built, has no host
    // display to update yet (and the wrapper is still adding its listeners).
    if (constructed)
        hostDisplayUpdate.call();
}
