// libFuzzer target: bank files and program records as read from disk. Whatever
// the bytes, reading must not crash or read out of bounds; a refused image must
// leave the bank in memory untouched; names must come out as valid text; applying
// any record through the processor must hand the engine only values in 0..127
// and render finite samples.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "library/BankFile.h"
#include "FuzzSupport.h"

namespace
{

struct Bank
{
    korvane::BankPrograms programs;
};

using korvane::fuzz::check;

/** One processor for the whole run, and the bank images it compares. */
struct Fixture : korvane::fuzz::ProcessorFixture
{
    Fixture() : ProcessorFixture ("bank") {}
    Bank bank, before;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void checkRecord (const korvane::Program& record)
{
    const auto name = korvane::getProgramName (record);
    check (name.toUTF8().sizeInBytes() <= 4 * sizeof (record.name) + 1);
    check (juce::CharPointer_UTF8::isValidString (name.toRawUTF8(), (int) name.getNumBytesAsUTF8()));

    korvane::ProgramPlan plan;
    korvane::planProgram (record, plan);
    check (plan.numSteps >= 0 && plan.numSteps <= korvane::Program::numEntries);

    for (int s = 0; s < plan.numSteps; ++s)
        check (plan.steps[(size_t) s].parameter >= 0 && plan.steps[(size_t) s].parameter < korvane::numParameters);
}

void applyAndPlay (Fixture& f, const korvane::Program& record)
{
    f.processor->releaseResources();
    f.processor->applyProgram (record);
    f.checkEngineValues();
    f.checkNoteRenders();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& f = fixture();

    // The whole input as a bank file image.
    for (int i = 0; i < korvane::programsPerBank; ++i)
        f.bank.programs[i] = korvane::makeInitProgram (i);

    std::memcpy (&f.before, &f.bank, sizeof (Bank));
    const bool accepted = korvane::readBankImage (data, size, f.bank.programs);

    if (accepted)
    {
        check (std::memcmp (&f.bank, data, korvane::bankFileSize) == 0);

        for (const auto& record : f.bank.programs)
            checkRecord (record);

        applyAndPlay (f, f.bank.programs[0]);
    }
    else
    {
        check (std::memcmp (&f.bank, &f.before, sizeof (Bank)) == 0);
    }

    // The same bytes as a file: the file reader agrees with the image reader.
    if (size == korvane::bankFileSize)
    {
        const auto file = f.folder.getChildFile ("input.KorvaneBank");
        check (file.replaceWithData (data, size));
        auto loaded = std::make_unique<Bank>();
        check (korvane::loadBankFile (file, loaded->programs) == accepted);
    }

    // The input as a run of records (a short tail padded with zero bytes), as
    // program files and the slots of a bank are.
    for (std::size_t offset = 0; offset < size && offset < 4 * sizeof (korvane::Program); offset += sizeof (korvane::Program))
    {
        korvane::Program record;
        std::memset (&record, 0, sizeof (record));
        std::memcpy (&record, data + offset, std::min (sizeof (record), size - offset));
        checkRecord (record);
        applyAndPlay (f, record);
    }

    return 0;
}
