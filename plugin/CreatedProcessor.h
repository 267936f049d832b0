#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane
{

/** The processor createPluginFilter made last on the calling thread. A format
    wrapper that lets JUCE construct the processor reads it right after, to reach
    the processor JUCE keeps to itself. */
juce::AudioProcessor*& processorCreatedOnThisThread() noexcept;

} // namespace korvane
