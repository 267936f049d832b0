/*
 * Counts how many samples in a row stay below a linear threshold on every channel; heardEnough
 * compares that run with the count the stretch of time needs.
 */
#include "SilenceWatch.h"

#include <cmath>

namespace korvane::render
{

SilenceWatch::SilenceWatch (double sampleRate, double thresholdDb, double quietSeconds)
    : threshold ((float) std::pow (10.0, thresholdDb / 20.0)),
      quietNeeded ((juce::int64) std::ceil (sampleRate * quietSeconds))
{
}

void SilenceWatch::feed (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        bool quiet = true;

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            quiet = quiet && std::abs (buffer.getSample (c, i)) < threshold;

        // A single loud sample resets the run, so the quiet has to be unbroken, even across
        // blocks.
        quietRun = quiet ? quietRun + 1 : 0;
    }
}

} // namespace korvane::render
