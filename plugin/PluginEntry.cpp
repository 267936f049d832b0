/*
 * Creates the processor with the editor factory and records it in a slot that belongs to the
 * calling thread.
 */
#include "CreatedProcessor.h"
#include "editor/PluginEditor.h"
#include "processor/Korvane_bisAudioProcessor.h"

juce::AudioProcessor*& korvane::processorCreatedOnThisThread() noexcept
{
    // Each thread has its own slot, so processors created at the same time on different threads do
    // not overwrite each other's record.
    thread_local juce::AudioProcessor* created = nullptr;
    return created;
}

// The one symbol every plug-in wrapper asks for.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new Korvane_bisAudioProcessor (korvane::createEditor);
    korvane::processorCreatedOnThisThread() = processor;
    return processor;
}
