#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::test
{

/** A host play head reporting whatever tempo the test sets, playing. */
struct TempoPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        return info;
    }

    double bpm = 120.0;
};

} // namespace korvane::test
