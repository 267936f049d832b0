#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "library/ProgramLibrary.h"
#include "support/TemporaryDataFolder.h"

namespace korvane::test
{

/** A bank on the heap, usable wherever BankPrograms is. */
struct TestBank
{
    BankPrograms programs;

    Program& operator[] (int slot) noexcept { return programs[slot]; }
    const Program& operator[] (int slot) const noexcept { return programs[slot]; }
    operator BankPrograms&() noexcept { return programs; }
};

/** A named bank: slot i is called "<prefix> <i>" and stores value (prefix-dependent) for volume. */
inline std::unique_ptr<TestBank> makeNamedBank (const juce::String& prefix, int volume = 100)
{
    auto bank = std::make_unique<TestBank>();

    for (int i = 0; i < programsPerBank; ++i)
    {
        (*bank)[i] = makeInitProgram (i);
        setNameField ((*bank)[i].name, prefix + " " + juce::String (i));
        (*bank)[i].entries[param::volume].setMidiValue (volume);
    }

    return bank;
}

inline void writeBankTo (const juce::File& file, BankPrograms& bank)
{
    ASSERT_EQ (writeBankFile (file, true, bank), BankWriteResult::Written) << file.getFullPathName();
}

inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

inline std::unique_ptr<TestBank> readBank (const juce::File& file)
{
    auto bank = std::make_unique<TestBank>();
    return loadBankFile (file, bank->programs) ? std::move (bank) : nullptr;
}

/** The sound side of a library under test: the parameter values are plain
    integers the test sets, and each applied plan is kept. */
struct FakeSound : ProgramLibrary::Sound
{
    FakeSound()
    {
        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = parameterTable[i].defaultValue;
    }

    int getParameterValue (int index) const override { return values[(size_t) index]; }

    float getParameterNormalised (int index) const override
    {
        return (float) values[(size_t) index] / (float) parameterTable[index].maxValue;
    }

    void applyPlan (const ProgramPlan& plan) override
    {
        ++plansApplied;

        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = parameterTable[i].defaultValue;

        for (int s = 0; s < plan.numSteps; ++s)
            values[(size_t) plan.steps[(size_t) s].parameter] = plan.steps[(size_t) s].midiValue;
    }

    void announcePlan (const ProgramPlan&) override { ++plansAnnounced; }
    void announceProgramChange() override { ++programChanges; }

    std::array<int, numParameters> values {};
    int plansApplied = 0, plansAnnounced = 0, programChanges = 0;
};

/** A library in an empty temporary data folder, with a factory folder the test
    fills, a clock the test sets, and every message it raises collected. */
class LibraryFixture : public ::testing::Test
{
protected:
    LibraryFixture()
    {
        factory.createDirectory();
        messages.setPresenter ([this] (const UserMessages::Message& m) { raised.push_back (m); });
    }

    ~LibraryFixture() override { factory.deleteRecursively(); }

    /** Builds the library and runs its start-up steps. */
    ProgramLibrary& start()
    {
        library = std::make_unique<ProgramLibrary> (sound, lock, messages, folder.dataFolder(), factory);
        library->setClock ([this] { return now; });
        library->initialise();
        return *library;
    }

    /** Factory banks named "<bank table index> ..." for every bank. */
    void fillFactory()
    {
        for (int b = 0; b < numBanks; ++b)
            writeBankTo (factory.getChildFile (bankTable[b].fileName), *makeNamedBank ("F" + juce::String (b)));
    }

    /** A user bank of the user's own ("U <slot>") in the data folder. */
    void writeUserBank() const
    {
        writeBankTo (bankFile (userBankIndex), *makeNamedBank ("U"));
    }

    /** Puts a folder that holds a file where a file is expected. */
    static void putFullFolderAt (const juce::File& place)
    {
        place.deleteRecursively();
        place.createDirectory();
        place.getChildFile ("something").replaceWithText ("x");
    }

    juce::File bankFile (int index) const { return folder.dataFolder().getChildFile (bankTable[index].fileName); }

    juce::String bankName (int slot) const { return getProgramName (library->getBankProgram (slot)); }

    std::vector<juce::String> texts() const
    {
        std::vector<juce::String> out;

        for (const auto& m : raised)
            out.push_back (m.title + ": " + m.text);

        return out;
    }

    TemporaryDataFolder folder;
    const juce::File factory { folder.root.getChildFile ("bundle-factory") };
    FakeSound sound;
    juce::CriticalSection lock;
    UserMessages messages;
    std::vector<UserMessages::Message> raised;
    juce::int64 now = 1000000;
    std::unique_ptr<ProgramLibrary> library;
};

} // namespace korvane::test
