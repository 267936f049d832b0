#include "OfflineRender.h"

#include <cmath>

#include "ScorePlayHead.h"

namespace korvane::render
{

namespace
{
    juce::int64 sampleOf (double seconds, double sampleRate) noexcept
    {
        return (juce::int64) std::llround (seconds * sampleRate);
    }
}

juce::int64 renderLength (const RenderScore& score, const RenderSettings& settings)
{
    return sampleOf (score.getEndSeconds() + settings.tailSeconds, settings.sampleRate);
}

bool renderScore (juce::AudioProcessor& processor,
                  const RenderScore& score,
                  const RenderSettings& settings,
                  const std::function<bool (const juce::AudioBuffer<float>&, int)>& sink,
                  const std::function<void (double, double)>& progress)
{
    const double rate = settings.sampleRate;
    const int blockSize = settings.blockSize;
    const juce::int64 total = renderLength (score, settings);

    ScorePlayHead playHead (score, rate);
    processor.setPlayHead (&playHead);
    processor.setNonRealtime (true);
    processor.setPlayConfigDetails (0, 2, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    const int numChannels = juce::jmax (2, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    const auto& events = score.getEvents();
    int nextEvent = 0;
    bool completed = true;

    for (juce::int64 start = 0; start < total; start += blockSize)
    {
        const int numSamples = (int) juce::jmin ((juce::int64) blockSize, total - start);

        midi.clear();

        for (; nextEvent < events.getNumEvents(); ++nextEvent)
        {
            const auto& message = events.getEventPointer (nextEvent)->message;
            const auto position = sampleOf (message.getTimeStamp(), rate);

            if (position >= start + numSamples)
                break;

            midi.addEvent (message, (int) juce::jmax ((juce::int64) 0, position - start));
        }

        playHead.setPosition (start);
        buffer.setSize (numChannels, numSamples, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);

        if (! sink (buffer, numSamples))
        {
            completed = false;
            break;
        }

        progress ((double) (start + numSamples) / rate, (double) total / rate);
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);
    return completed;
}

} // namespace korvane::render
