#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

#include "RenderScore.h"

namespace korvane::render
{

/** How the processor is run. */
struct RenderSettings
{
    /** A tail that lasts until the output has stayed below -90 dBFS for a
        quarter of a second, at most a minute after the last event. */
    static constexpr double automaticTail = -1.0;
    static constexpr double longestAutomaticTail = 60.0;
    static constexpr double silenceDb = -90.0;
    static constexpr double silenceSeconds = 0.25;

    double sampleRate = 44100.0;
    int blockSize = 64;
    double tailSeconds = automaticTail; // or a fixed length in seconds

    /** A bank select (controller 0) in the score and the program change that
        follows it are carried out between blocks by these, before the events
        after them, and do not reach the processor: the program change then
        applies its slot of the new bank even when the slot number is the
        current one. Without them they reach the processor as any message. */
    std::function<void (int bank)> selectBank;
    std::function<void (int slot)> selectProgram;

    /** Called once the processor is prepared, before the first block: puts the
        output at its set level so the first note is not faded in. */
    std::function<void()> settleOutput;
};

/** Number of samples a render of the score lasts at most: up to its last event
    plus the tail (the longest automatic tail when it is automatic). */
juce::int64 renderLength (const RenderScore& score, const RenderSettings& settings);

/** Runs a processor over the score as a host would: prepared for the rate and
    block size, with a playing transport at the score's tempo, its MIDI events
    placed in the blocks they fall in. The processor's output of every block is
    passed to sink (two channels, numSamples long); a sink that returns false
    stops the render. progress is told the rendered and total audio seconds.
    An automatic tail ends the render once the output after the last event has
    stayed quiet long enough. Returns false when the sink stopped it; sets
    renderedSamples, when given, to the number of samples passed to the sink. */
bool renderScore (juce::AudioProcessor& processor,
                  const RenderScore& score,
                  const RenderSettings& settings,
                  const std::function<bool (const juce::AudioBuffer<float>&, int numSamples)>& sink,
                  const std::function<void (double renderedSeconds, double totalSeconds)>& progress,
                  juce::int64* renderedSamples = nullptr);

} // namespace korvane::render
