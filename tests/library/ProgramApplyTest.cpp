/*
 * Tests how a processor applies a program record. Parameters the record does not name fall back to
 * their defaults. A later duplicate entry beats an earlier one. A value outside 0..127 moves the
 * parameter object but never the engine. The host listener hears program and parameter changes. A
 * MIDI program change takes effect inside the block that carries it. offDefaultRecord and
 * ChangeCounter build a record in which every value differs from its default and count the
 * listener callbacks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ProcessorLibraryFixture.h"
#include "support/AllocationCounter.h"
#include "support/ProgramRecordBuilders.h"

using namespace korvane;
using korvane::test::ProcessorLibraryFixture;
using korvane::test::setEntry;
using korvane::test::zeroRecord;

namespace
{

/** A record whose every parameter is one step away from its default. */
Program offDefaultRecord()
{
    auto p = makeInitProgram (0);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];
        // A value sitting at its maximum steps down and any other steps up, so every value stays
        // in range: volume's default 64 becomes 65, which the first test checks.
        p.entries[i].setMidiValue (row.defaultValue == row.maxValue ? row.defaultValue - 1 : row.defaultValue + 1);
    }

    return p;
}

struct ChangeCounter : juce::AudioProcessorListener
{
    // Counts every parameter callback whatever its index, so one full program apply adds
    // numParameters.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Other change notices, such as parameter-info changes, are ignored.
        if (details.programChanged)
            ++programChanges;
    }

    int parameterChanges = 0, programChanges = 0;
};

} // namespace

using ProgramApply = ProcessorLibraryFixture;

// Parameters a record does not name end at their defaults, in the engine too.
TEST_F (ProgramApply, AllZeroRecordGivesTheDefaults)
{
    auto p = makeProcessor();
    // Every parameter is moved off its default first, so a return to the defaults is visible.
    p->applyProgram (offDefaultRecord());
    ASSERT_EQ (intValue (*p, param::volume), 65);
    ASSERT_EQ (p->getEngine().getLastAppliedValue (param::volume), 65);

    p->applyProgram (zeroRecord());
    expectDefaults (*p);
    // The zero record has an empty name, so the applied record of slot 0 has an empty name too.
    EXPECT_EQ (getProgramName (p->getLibrary().getAppliedProgram (0)), juce::String());
}

TEST_F (ProgramApply, LaterDuplicateWins)
{
    auto p = makeProcessor();
    auto record = zeroRecord();
    // Entries are matched by id, not by position: volume at 150 comes after volume at 0 and wins,
    // and glide at 151 shows that far positions are still read.
    setEntry (record, 0, "volume", 10);
    setEntry (record, 150, "volume", 100);
    setEntry (record, 151, "glide", 30);

    p->applyProgram (record);
    EXPECT_EQ (intValue (*p, param::volume), 100);
    EXPECT_EQ (p->getEngine().getLastAppliedValue (param::volume), 100);
    EXPECT_EQ (p->getEngine().getLastAppliedValue (param::glide), 30);
    EXPECT_EQ (intValue (*p, param::filterfreq), parameterTable[param::filterfreq].defaultValue);
}

// A value outside 0..127 moves the parameter but never reaches the engine,
// neither now nor at the next block.
TEST_F (ProgramApply, OutOfRangeValuesStayOutOfTheEngine)
{
    auto p = makeProcessor();
    auto record = makeInitProgram (0);
    record.entries[param::filterfreq].setMidiValue (30);
    p->applyProgram (record);
    // The engine starts at a known 30, so seeing 30 afterwards shows that the wild value never
    // replaced it.
    ASSERT_EQ (p->getEngine().getLastAppliedValue (param::filterfreq), 30);

    struct Case { int parameter; std::int32_t value; };
    const Case cases[] = { { param::filterfreq, 200 }, { param::filterfreq, -5 }, { param::maxvoices, 128 },
                           { param::filterfreq, std::numeric_limits<std::int32_t>::min() } };

    for (const auto& c : cases)
    {
        auto prior = makeInitProgram (0);
        prior.entries[c.parameter].setMidiValue (30);
        // Each case first applies a record holding 30, so the engine's last value is known before
        // the wild record arrives.
        p->applyProgram (prior);

        auto wild = makeInitProgram (0);
        wild.entries[c.parameter].setMidiValue (c.value);
        p->applyProgram (wild);

        auto& param = p->getTableParameter (c.parameter);
        // The parameter object holds the raw value divided by the maximum: 200, -5, 128 and the
        // int32 minimum are not limited there.
        EXPECT_EQ (param.getValue(), (float) c.value / (float) param.getMaxValue()) << c.value;
        EXPECT_EQ (p->getEngine().getLastAppliedValue (c.parameter), 30) << c.value;

        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        // An empty block must not carry the parameter's wild value into the engine either.
        p->processBlock (buffer, midi);
        EXPECT_EQ (p->getEngine().getLastAppliedValue (c.parameter), 30) << c.value << " after a block";
    }
}

TEST_F (ProgramApply, HostHearsOfProgramAndParameterChanges)
{
    auto p = makeProcessor();
    ChangeCounter counter;
    p->addListener (&counter);

    // A new slot gives one program change and one parameter change for each table parameter.
    p->setCurrentProgram (3);
    EXPECT_EQ (counter.programChanges, 1);
    EXPECT_EQ (counter.parameterChanges, numParameters);

    // Setting the slot that is already current raises nothing.
    p->setCurrentProgram (3);
    EXPECT_EQ (counter.programChanges, 1);

    // selectProgram applies again even when the slot is already current.
    p->selectProgram (3);
    EXPECT_EQ (counter.programChanges, 2);
    EXPECT_EQ (p->getCurrentProgram(), 3);

    // Removed before the counter leaves scope, so the processor keeps no pointer to it.
    p->removeListener (&counter);
}

// A program change message applies the slot inside the block that carries it,
// from memory: no allocation, no file.
TEST_F (ProgramApply, MidiProgramChangeAppliesWithinTheBlock)
{
    auto p = makeProcessor();
    setInt (*p, param::volume, 11);
    setInt (*p, param::glide, 50);
    // Volume 11 and glide 50 are stored into slot 7. Slot 0 is then selected, setting volume back
    // to 64, so the later change to slot 7 can be seen.
    p->storeProgram (7, "Seven");
    p->selectProgram (0);
    ASSERT_EQ (intValue (*p, param::volume), 64);

    p->setPlayConfigDetails (0, 2, 44100.0, 128);
    p->prepareToPlay (44100.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);

    auto programChange = [] (int slot)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (1, slot), 5);
        return midi;
    };

    // A first program change is processed before counting starts, so only the second one is
    // measured.
    auto warmUp = programChange (2);
    p->processBlock (buffer, warmUp);
    ASSERT_EQ (p->getCurrentProgram(), 2);

    auto midi = programChange (7);
    // The MIDI buffer's storage is reserved beforehand, so the buffer itself does not grow inside
    // the counted scope.
    midi.ensureSize (1024);
    {
        test::ScopedAllocationCounter counter;
        p->processBlock (buffer, midi);

        // Where allocation counting is not available, only the results below are checked.
        if (test::ScopedAllocationCounter::isAvailable())
        {
            EXPECT_EQ (counter.allocations(), 0);
            EXPECT_EQ (counter.fileOpens(), 0);
        }
    }

    EXPECT_EQ (p->getCurrentProgram(), 7);
    EXPECT_EQ (intValue (*p, param::volume), 11);
    EXPECT_EQ (p->getEngine().getLastAppliedValue (param::volume), 11);
    EXPECT_EQ (p->getEngine().getLastAppliedValue (param::glide), 50);
    EXPECT_EQ (p->getProgramName (7), "Seven");
}

TEST_F (ProgramApply, HostSeesTheNamesOfTheCurrentBank)
{
    auto p = makeProcessor();
    EXPECT_EQ (p->getNumPrograms(), 128);

    p->storeProgram (9, "Nine");
    EXPECT_EQ (p->getProgramName (9), "Nine");
    EXPECT_EQ (p->getProgramName (10), "Init Program");

    p->changeProgramName (10, "Ten");
    EXPECT_EQ (p->getProgramName (10), "Ten");
}
