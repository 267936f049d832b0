#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

#include "RenderScore.h"

namespace korvane::render
{

/** How the processor is run. */
struct RenderSettings
{
    double sampleRate = 44100.0;
    int blockSize = 64;
    double tailSeconds = 2.0;
};

/** Number of samples a render of the score lasts: up to its last event plus the tail. */
juce::int64 renderLength (const RenderScore& score, const RenderSettings& settings);

/** Runs a processor over the score as a host would: prepared for the rate and
    block size, with a playing transport at the score's tempo, its MIDI events
    placed in the blocks they fall in. The processor's output of every block is
    passed to sink (two channels, numSamples long); a sink that returns false
    stops the render. progress is told the rendered and total audio seconds.
    Returns false when the sink stopped it. */
bool renderScore (juce::AudioProcessor& processor,
                  const RenderScore& score,
                  const RenderSettings& settings,
                  const std::function<bool (const juce::AudioBuffer<float>&, int numSamples)>& sink,
                  const std::function<void (double renderedSeconds, double totalSeconds)>& progress);

} // namespace korvane::render
