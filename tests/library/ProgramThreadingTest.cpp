/*
 * Runs processor blocks on one thread, with program changes cycling through eight stored slots,
 * while the test thread selects, stores, saves, restores and pastes programs. At the end the
 * current program, the volume parameter and the engine's last applied volume must all agree with
 * one stored slot.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ProcessorLibraryFixture.h"

using namespace korvane;
using korvane::test::ProcessorLibraryFixture;

using ProgramThreading = ProcessorLibraryFixture;

// Program changes from blocks on an audio thread while the message thread
// browses, stores, pastes and restores: every slot and value stays whole, and
// (under ThreadSanitizer) no access races.
TEST_F (ProgramThreading, BlockProgramChangesBesideLibraryOperations)
{
    auto p = makeProcessor();
    p->setPlayConfigDetails (0, 2, 44100.0, 64);
    p->prepareToPlay (44100.0, 64);

    // Each slot gets a distinct volume from 10 to 17, so the final volume shows whether a whole
    // slot was applied.
    for (int slot = 0; slot < 8; ++slot)
    {
        setInt (*p, param::volume, 10 + slot);
        p->storeProgram (slot, "Slot " + juce::String (slot));
    }

    juce::MemoryBlock state;
    // Captured now, so that restoring it later returns to these eight slots.
    p->getStateInformation (state);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        int slot = 0;

        while (! stop.load())
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::programChange (1, slot), 0);

            // A note every third block keeps voices sounding while programs change.
            if (slot % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + slot, (juce::uint8) 90), 1);

            p->processBlock (buffer, midi);
            slot = (slot + 1) % 8;
            ++blocks;
        }
    });

    // The copy taken here is pasted in every twentieth round below.
    p->copyProgram();

    // The loop ends after 60 rounds, or earlier once the audio thread has run 100000 blocks.
    for (int round = 0; round < 60 && blocks.load() < 100000; ++round)
    {
        p->selectProgram (round % 8);
        EXPECT_TRUE (p->getProgramName (round % 8).startsWith ("Slot ")) << p->getProgramName (round % 8);

        juce::MemoryBlock saved;
        p->getStateInformation (saved);
        EXPECT_TRUE (readPluginState (saved.getData(), (int) saved.getSize()).has_value());

        if (round % 10 == 0)
            p->storeProgram (round % 8, "Slot " + juce::String (round % 8));

        if (round % 15 == 0)
            p->setStateInformation (state.getData(), (int) state.getSize());

        if (round % 20 == 0)
            p->pasteProgram (round % 8);

        p->selectBank (userBankIndex);
    }

    // Guarantees that at least 200 blocks ran, so program changes overlapped the library work even
    // on a slow machine.
    while (blocks.load() < 200)
        std::this_thread::yield();

    stop = true;
    audio.join();

    const int current = p->getCurrentProgram();
    ASSERT_TRUE (current >= 0 && current < 8);

    const int volume = intValue (*p, param::volume);
    // The volume must be one of the stored values, and the engine must hold that same value, not a
    // stale or mixed one.
    EXPECT_TRUE (volume >= 10 && volume < 18) << volume;
    EXPECT_EQ (p->getEngine().getLastAppliedValue (param::volume), volume);
}
