#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace korvane::render
{

/** Tells when a render may stop by itself: once every channel of the output has
    stayed below a level for a stretch of time, so long releases and echoes
    are heard to their end and nothing after that is rendered. */
class SilenceWatch
{
public:
    SilenceWatch (double sampleRate, double thresholdDb, double quietSeconds);

    /** Looks at the next numSamples samples of the output. */
    void feed (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    /** True once the output has been quiet for the whole stretch. */
    bool heardEnough() const noexcept    { return quietRun >= quietNeeded; }

private:
    float threshold;
    juce::int64 quietNeeded;
    juce::int64 quietRun = 0;
};

} // namespace korvane::render
