#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "RenderScore.h"

namespace korvane::render
{

/** The host transport of an offline render: playing, at the score's tempo and
    position for the block about to be processed. */
class ScorePlayHead : public juce::AudioPlayHead
{
public:
    ScorePlayHead (const RenderScore& score, double sampleRate);

    /** Moves the transport to the first sample of the next block. */
    void setPosition (juce::int64 samplePosition) noexcept    { position = samplePosition; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    const RenderScore& score;
    const double sampleRate;
    juce::int64 position = 0;
};

} // namespace korvane::render
