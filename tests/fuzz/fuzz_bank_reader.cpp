// libFuzzer target: bank files and program records as read from disk. Whatever
// the bytes, reading must not crash or read out of bounds; a refused image must
// leave the bank in memory untouched; names must come out as valid text; applying
// any record through the processor must hand the engine only values in 0..127
// and render finite samples. The mutator (BankMutation.h) changes an input a
// record field at a time. Whether the file reader agrees with the image reader
// is left to the library tests: writing and reading back 857 kB cost more than
// all the checks here together.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/BankFile.h"
#include "BankMutation.h"
#include "FuzzSupport.h"

namespace
{

using korvane::fuzz::check;
using korvane::fuzz::recordSize;

/** One processor for the whole run, the bank image it reads into, and a whole
    image to put the records of an input in front of. */
struct Fixture : korvane::fuzz::ProcessorFixture
{
    Fixture() : ProcessorFixture ("bank")
    {
        for (int i = 0; i < korvane::programsPerBank; ++i)
            initial[i] = korvane::makeInitProgram (i);

        std::memcpy (bank, initial, sizeof (bank));
        std::memcpy (image, initial, sizeof (image));
    }

    korvane::BankPrograms initial, bank, image; // bank and image hold initial between inputs
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void checkName (const korvane::Program& record)
{
    const auto name = korvane::getProgramName (record);
    check (name.toUTF8().sizeInBytes() <= 4 * sizeof (record.name) + 1);
    check (juce::CharPointer_UTF8::isValidString (name.toRawUTF8(), (int) name.getNumBytesAsUTF8()));
}

void checkRecord (const korvane::Program& record)
{
    checkName (record);

    korvane::ProgramPlan plan;
    korvane::planProgram (record, plan);
    check (plan.numSteps >= 0 && plan.numSteps <= korvane::Program::numEntries);

    for (int s = 0; s < plan.numSteps; ++s)
        check (plan.steps[(size_t) s].parameter >= 0 && plan.steps[(size_t) s].parameter < korvane::numParameters);
}

/** Reads an image: one that is refused leaves the bank in memory untouched, one
    that is taken is copied whole, with names that come out as valid text from
    slot firstNamed on (those before it are checked as the records applied). */
void readImage (const void* image, std::size_t size, int firstNamed)
{
    auto& f = fixture();

    if (korvane::readBankImage (image, size, f.bank))
    {
        check (size == korvane::bankFileSize && std::memcmp (f.bank, image, korvane::bankFileSize) == 0);

        for (int i = firstNamed; i < korvane::programsPerBank; ++i)
            checkName (f.bank[i]);

        std::memcpy (f.bank, f.initial, sizeof (f.bank));
    }
    else
    {
        check (std::memcmp (f.bank, f.initial, sizeof (f.bank)) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& f = fixture();

    // The whole input as a bank file image. Its first four records are checked
    // and applied below, as the run of records they also are; the others get
    // their names read.
    readImage (data, size, 4);

    // Inputs stop at the records applied (see LLVMFuzzerInitialize), so an input
    // of one whole record is also read as the first of a whole image, the initial
    // programs after it: its tag decides whether the image is taken. (Only those:
    // reading and comparing 857 kB would double the cost of every input.)
    if (size == recordSize)
    {
        std::memcpy (f.image, data, size);
        readImage (f.image, korvane::bankFileSize, korvane::programsPerBank);
        std::memcpy (f.image, f.initial, size);
    }

    // The input as a run of records (a short tail padded with zero bytes), as
    // program files and the slots of a bank are, each applied in turn while a
    // note sounds, from a silent engine.
    f.processor->releaseResources();

    for (std::size_t offset = 0; offset < size && offset < 4 * recordSize; offset += recordSize)
    {
        korvane::Program record;
        std::memset (&record, 0, sizeof (record));
        std::memcpy (&record, data + offset, std::min (recordSize, size - offset));
        checkRecord (record);
        f.processor->applyProgram (record);
        f.checkEngineValues();
        f.checkNoteRenders();
    }

    return 0;
}

// Left out of the _blind copy, which shows what plain byte mutation reaches.
#ifndef KORVANE_FUZZ_BLIND_MUTATION
extern "C" std::size_t LLVMFuzzerCustomMutator (std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    return korvane::fuzz::mutateBank (seed, data, size, maxSize);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver (const std::uint8_t* a, std::size_t sizeA, const std::uint8_t* b,
                                                  std::size_t sizeB, std::uint8_t* out, std::size_t maxSize, unsigned int seed)
{
    return korvane::fuzz::crossOverBanks (seed, a, sizeA, b, sizeB, out, maxSize);
}
#endif

/** Inputs of at most the four records that are applied, and one byte more: a
    whole bank image is only checked for its size and tag before it is copied,
    and copying, hashing and storing 857 kB inputs cost libFuzzer four times what
    the checks above cost. Every length from the start: the mutator chooses
    lengths by the records. The command line can say otherwise (a -max_len of
    857088 or more lets whole images through again). */
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    static std::vector<char*> args (*argv, *argv + *argc);
    static std::string maxLength = "-max_len=" + std::to_string (4 * recordSize + 1);
    static std::string lengthControl = "-len_control=0";

    if (std::none_of (args.begin(), args.end(), [] (const char* a) { return std::strncmp (a, "-max_len=", 9) == 0; }))
        args.insert (args.begin() + 1, { maxLength.data(), lengthControl.data() });

    *argc = (int) args.size();
    args.push_back (nullptr);
    *argv = args.data();
    return 0;
}
