#include "editor/PluginEditor.h"
#include "processor/Korvane_bisAudioProcessor.h"

// The one symbol every plug-in wrapper asks for.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Korvane_bisAudioProcessor (korvane::createEditor);
}
