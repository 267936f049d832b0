/*
 * Drives an audio processor offline over a score, block by block, as a host would. renderScore
 * prepares the processor with a ScorePlayHead. For each block it gathers the score events that
 * fall inside it and passes bank selects and their program changes to BankSelection instead of the
 * processor. It then processes the block and hands it to the sink. BankSelection also shortens a
 * block so that such a message starts the next one, which lets the switch happen between blocks.
 * With an automatic tail, a SilenceWatch that is fed only after the last event can end the loop
 * early.
 */
#include "OfflineRender.h"

#include <cmath>

#include "ScorePlayHead.h"
#include "SilenceWatch.h"

namespace korvane::render
{

namespace
{
    // Rounds to the nearest sample: 0.5 s at 44100 Hz gives sample 22050. Every event position and
    // block length here goes through this, so they agree.
    juce::int64 sampleOf (double seconds, double sampleRate) noexcept
    {
        return (juce::int64) std::llround (seconds * sampleRate);
    }

    /** Carries out bank selects and the program changes after them between
        blocks (see RenderSettings). */
    class BankSelection
    {
    public:
        explicit BankSelection (const RenderSettings& s) : settings (s) {}

        /** Carries the message out when it is the renderer's to carry out, and
            says whether it was. */
        bool consume (const juce::MidiMessage& message)
        {
            // isOurs updates pending here, so a bank select arms the next program change for this
            // object.
            if (! isOurs (message, pending))
                return false;

            // Only a program change that directly follows a bank select gets here; any other
            // consumed message is controller 0, whose value is the bank.
            if (message.isProgramChange())
                settings.selectProgram (message.getProgramChangeNumber());
            else
                settings.selectBank (message.getControllerValue());

            return true;
        }

        /** The length of the block from start, cut short where the renderer
            has a message to carry out after the block's first sample. */
        int blockLength (const juce::MidiMessageSequence& events, int nextEvent, juce::int64 start, int numSamples, double rate) const
        {
            // Works on a copy of pending so that looking ahead does not change what consume sees
            // later.
            bool pendingThen = pending;

            for (int e = nextEvent; e < events.getNumEvents(); ++e)
            {
                const auto& message = events.getEventPointer (e)->message;
                const auto position = sampleOf (message.getTimeStamp(), rate);

                if (position >= start + numSamples)
                    break;

                // A message at the block's first sample needs no cut, since consume handles it
                // before the block is processed. One at start + 10 makes this block 10 samples
                // long, so that the next block begins with it.
                if (isOurs (message, pendingThen) && position > start)
                    return (int) (position - start);
            }

            return numSamples;
        }

    private:
        /** A bank select, or the program change after one (then no longer pending). */
        bool isOurs (const juce::MidiMessage& message, bool& bankPending) const noexcept
        {
            // With either callback missing, bank selects and program changes reach the processor
            // as ordinary messages.
            if (settings.selectBank == nullptr || settings.selectProgram == nullptr)
                return false;

            // The assignment yields true; a second bank select before any program change just
            // keeps the change pending.
            if (message.isController() && message.getControllerNumber() == 0)
                return bankPending = true;

            if (bankPending && message.isProgramChange())
            {
                bankPending = false;
                return true;
            }

            return false;
        }

        const RenderSettings& settings;
        bool pending = false;
    };

    bool tailIsAutomatic (const RenderSettings& settings) noexcept
    {
        return settings.tailSeconds < 0.0;
    }
}

juce::int64 renderLength (const RenderScore& score, const RenderSettings& settings)
{
    // With an automatic tail the length is an upper bound: a score ending at 2.0 s at 44100 Hz
    // gives (2.0 + 60.0) × 44100 = 2734200 samples.
    const double tail = tailIsAutomatic (settings) ? RenderSettings::longestAutomaticTail : settings.tailSeconds;
    return sampleOf (score.getEndSeconds() + tail, settings.sampleRate);
}

bool renderScore (juce::AudioProcessor& processor,
                  const RenderScore& score,
                  const RenderSettings& settings,
                  const std::function<bool (const juce::AudioBuffer<float>&, int)>& sink,
                  const std::function<void (double, double)>& progress,
                  juce::int64* renderedSamples)
{
    const double rate = settings.sampleRate;
    const int blockSize = settings.blockSize;
    const juce::int64 total = renderLength (score, settings);
    // Silence is watched only in blocks that reach past this sample, so quiet gaps inside the
    // score cannot end the render.
    const juce::int64 lastEvent = sampleOf (score.getEndSeconds(), rate);
    SilenceWatch silence (rate, RenderSettings::silenceDb, RenderSettings::silenceSeconds);

    ScorePlayHead playHead (score, rate);
    // The play head, offline mode and channel layout are set before prepareToPlay, so the
    // processor has them when it prepares.
    processor.setPlayHead (&playHead);
    processor.setNonRealtime (true);
    processor.setPlayConfigDetails (0, 2, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    if (settings.settleOutput != nullptr)
        settings.settleOutput();

    // At least two channels, and as many as the processor's wider side, so processBlock may use
    // every channel it has.
    const int numChannels = juce::jmax (2, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    const auto& events = score.getEvents();
    int nextEvent = 0;
    bool completed = true;
    juce::int64 start = 0;
    BankSelection bankSelection (settings);

    for (int numSamples = 0; start < total; start += numSamples)
    {
        // The last block is shorter when total is not a multiple of blockSize.
        numSamples = (int) juce::jmin ((juce::int64) blockSize, total - start);

        numSamples = bankSelection.blockLength (events, nextEvent, start, numSamples, rate);

        midi.clear();

        // nextEvent carries over between blocks, so each event is visited once. An event stamped
        // before start lands at offset 0 through the jmax below.
        for (; nextEvent < events.getNumEvents(); ++nextEvent)
        {
            const auto& message = events.getEventPointer (nextEvent)->message;
            const auto position = sampleOf (message.getTimeStamp(), rate);

            if (position >= start + numSamples)
                break;

            if (bankSelection.consume (message))
                continue;

            midi.addEvent (message, (int) juce::jmax ((juce::int64) 0, position - start));
        }

        playHead.setPosition (start);
        // Resizes without reallocating and clears, so each block starts from silence.
        buffer.setSize (numChannels, numSamples, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);

        // On a refusal start is not advanced and progress is not told, so renderedSamples counts
        // only the blocks the sink accepted.
        if (! sink (buffer, numSamples))
        {
            completed = false;
            break;
        }

        progress ((double) (start + numSamples) / rate, (double) total / rate);

        if (tailIsAutomatic (settings) && start + numSamples > lastEvent)
        {
            silence.feed (buffer, numSamples);

            if (silence.heardEnough())
            {
                // Break skips the loop's increment, so start is advanced here to count this block.
                start += numSamples;
                break;
            }
        }
    }

    if (renderedSamples != nullptr)
        *renderedSamples = juce::jmin (start, total);

    // The play head is a local about to go out of scope, so the processor is detached from it
    // here.
    processor.releaseResources();
    processor.setPlayHead (nullptr);
    return completed;
}

} // namespace korvane::render
