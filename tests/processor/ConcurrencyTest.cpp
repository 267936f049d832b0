/*
 * Runs the processor's block rendering on a second thread while the test thread does, over 200
 * rounds, what the editor and the host do. That work covers parameter changes, on-screen keyboard
 * notes, program, bank, setting and MIDI map operations, scope reads, and state save and restore.
 * AudioThread owns the rendering thread and stops and joins it when destroyed, which happens
 * before releaseResources. The checks are that every rendered left sample stayed finite and that
 * at least 50 blocks were rendered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "library/DataFolder.h"
#include "support/ProcessorHarness.h"

namespace
{

/** Runs blocks on a separate "audio" thread until stopped, as a host does. */
class AudioThread
{
public:
    // thread is declared after stop, finite and blocks, so those atomics are initialised before
    // run starts on the new thread.
    explicit AudioThread (Korvane_bisAudioProcessor& p) : processor (p), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        // Setting stop ends the loop after the current block, and join waits for that, so the
        // processor is not used after this object is gone.
        stop = true;
        thread.join();
    }

    int blocksRendered() const { return blocks.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Notes step from 40 to 80 and wrap. Each block starts the note at sample 0, ends the note
        // seven below it at sample 128, and sends controller 1 with the note number at sample 64.
        int note = 40;

        while (! stop.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note - 7), 128);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, note), 64);
            note = note >= 80 ? 40 : note + 1;

            // Cleared each block, so processBlock starts from silence as it would in a host's
            // buffer.
            buffer.clear();
            processor.processBlock (buffer, midi);

            // Only the left channel is checked.
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (0, i)))
                    finite = false;

            ++blocks;
        }
    }

    Korvane_bisAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

} // namespace

// The message thread does everything the editor and the host do while the audio
// thread renders. Run under ThreadSanitizer by the test command.
TEST (Concurrency, MessageThreadWorkWhileTheAudioThreadRenders)
{
    auto processor = std::make_unique<Korvane_bisAudioProcessor>();
    processor->prepareToPlay (44100.0, 256);
    const auto mapFile = korvane::userDataFolder().getChildFile ("concurrency-map.xml");

    {
        AudioThread audio (*processor);

        for (int round = 0; round < 200; ++round)
        {
            // Each round moves to the next parameter with a value from 0 to 1.0: round 3 gives (21
            // % 11) / 10 = 1.0.
            auto& p = processor->getTableParameter (round % korvane::numParameters);
            p.setValueNotifyingHost ((float) ((round * 7) % 11) / 10.0f);

            // Notes from the on-screen keyboard state, with each off six notes away from that
            // round's on.
            processor->keyboardState.noteOn (1, 60 + round % 12, 0.8f);
            processor->keyboardState.noteOff (1, 60 + (round + 6) % 12, 0.0f);

            // Every tenth round, the host selects a program.
            if (round % 10 == 0)
                processor->setCurrentProgram ((round / 10) % 128);

            // The editor's library, settings and MIDI map operations.
            switch (round % 12)
            {
                // round % 12 picks one editor operation per round. Round 9 of each cycle saves the
                // map file in the user data folder, and round 10 loads it back.
                case 0:  processor->selectProgram (round % 128); break;
                case 1:  processor->storeProgram (round % 128, "Stored " + juce::String (round)); break;
                case 2:  processor->swapPrograms (round % 128, (round * 3) % 128); break;
                case 3:  processor->deleteProgram ((round * 5) % 128); break;
                case 4:  processor->copyProgram(); processor->pasteProgram ((round * 7) % 128); break;
                case 5:  processor->selectBank (round % 8); break;
                case 6:  processor->changeSetting (2, (round / 12) % 17); break;
                case 7:  processor->beginMidiLearn (round % korvane::numParameters); break;
                case 8:  processor->cancelMidiLearn(); break;
                case 9:  processor->saveMidiMap (mapFile.getFullPathName()); break;
                case 10: processor->loadMidiMap (mapFile.getFullPathName()); break;
                default: processor->beginMidiLearn (3); processor->finishMidiLearn(); break;
            }

            juce::ignoreUnused (processor->parameterValueText (round % korvane::numParameters));

            {
                // The scope is read under processLock, while the audio thread fills it.
                const juce::ScopedLock sl (processor->processLock);
                juce::ignoreUnused (processor->scopeBuffer.getMagnitude (0, 0, processor->scopeBuffer.getNumSamples()));
            }

            juce::MemoryBlock state;
            // State is saved every round and restored from that save every twentieth round.
            processor->getStateInformation (state);

            if (round % 20 == 0)
                processor->setStateInformation (state.getData(), (int) state.getSize());

            std::this_thread::yield();
        }

        // Waits for at least 50 rendered blocks, so the finite check covers real rendering even if
        // the rounds finish quickly.
        while (audio.blocksRendered() < 50)
            std::this_thread::yield();

        EXPECT_TRUE (audio.allFinite());
    }

    // Reached only after AudioThread's destructor has joined the rendering thread.
    processor->releaseResources();
}
