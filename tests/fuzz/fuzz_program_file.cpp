// libFuzzer target: program files as the FILES menu imports them. Whatever the
// bytes, reading must not crash or read out of bounds; only a file of exactly
// one record with a program tag is taken, byte for byte; a refused file leaves
// the current slot and the sound exactly as they were; an imported one hands
// the engine only values in 0..127, renders finite samples and exports back to
// the same bytes. The renderer's reader of program or FXP files takes a program
// file as such and anything else as the FXP import does. The mutator changes a
// record a field at a time (ProgramMutation.h).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "library/FxpImport.h"
#include "library/ProgramFiles.h"
#include "FuzzSupport.h"
#include "ProgramMutation.h"

namespace
{

using korvane::fuzz::check;
using Fixture = korvane::fuzz::ProcessorFixture;

Fixture& fixture()
{
    static Fixture f ("program");
    return f;
}

bool isProgramFile (const std::uint8_t* data, std::size_t size)
{
    return size == korvane::programFileSize
        && (std::memcmp (data, "kVrn", 4) == 0 || std::memcmp (data, "6Vrn", 4) == 0);
}

/** What a failed import must not change. */
struct Snapshot
{
    explicit Snapshot (const Korvane_bisAudioProcessor& p)
        : program (p.getLibrary().getCurrentProgram()), applied (p.getLibrary().getAppliedProgram (program))
    {
        for (int i = 0; i < korvane::numParameters; ++i)
        {
            normalised[i] = p.getTableParameter (i).getValue();
            engine[i] = p.getEngine().getLastAppliedValue (i);
        }
    }

    bool operator== (const Snapshot& other) const
    {
        return program == other.program
            && std::memcmp (&applied, &other.applied, sizeof (applied)) == 0
            && std::memcmp (normalised, other.normalised, sizeof (normalised)) == 0
            && std::memcmp (engine, other.engine, sizeof (engine)) == 0;
    }

    int program;
    korvane::Program applied;
    float normalised[korvane::numParameters];
    int engine[korvane::numParameters];
};

void checkSoundIsSafe (Fixture& f)
{
    f.checkEngineValues();
    f.checkNoteRenders();
    f.processor->releaseResources();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 4 * korvane::programFileSize)
        return 0;

    auto& f = fixture();
    auto& p = *f.processor;
    const bool valid = isProgramFile (data, size);

    // The image reader.
    const auto image = korvane::readProgramImage (data, size);
    check (image.has_value() == valid);

    if (image)
        check (std::memcmp (&*image, data, korvane::programFileSize) == 0);

    // The same bytes as a file, imported through the processor into the current slot.
    const auto file = f.folder.getChildFile ("input.KorvaneProgram");
    file.deleteFile();
    check (size == 0 || file.replaceWithData (data, size));

    const auto either = korvane::loadProgramOrFxpFile (file);
    const auto expected = valid ? image : korvane::makeProgramFromFxp (data, size);
    check (either.has_value() == expected.has_value());
    check (! either || std::memcmp (&*either, &*expected, sizeof (korvane::Program)) == 0);

    const Snapshot before (p);
    const auto outcome = p.importProgram (file);

    if (! valid)
    {
        check (outcome == korvane::TransferOutcome::failed);
        check (Snapshot (p) == before);
        return 0;
    }

    check (outcome == korvane::TransferOutcome::done);
    const auto applied = p.getLibrary().getAppliedProgram (p.getCurrentProgram());
    check (std::memcmp (&applied, data, korvane::programFileSize) == 0);
    check (juce::CharPointer_UTF8::isValidString (p.getProgramName (p.getCurrentProgram()).toRawUTF8(), -1));
    checkSoundIsSafe (f);

    // Exporting writes the record back unchanged.
    const auto out = f.folder.getChildFile ("output.KorvaneProgram");
    check (p.exportProgram (out) == korvane::TransferOutcome::done);
    const auto back = korvane::loadProgramFile (out);
    check (back && std::memcmp (&*back, data, korvane::programFileSize) == 0);

    return 0;
}

// Left out of the _blind copy, which shows what plain byte mutation reaches.
#ifndef KORVANE_FUZZ_BLIND_MUTATION
extern "C" std::size_t LLVMFuzzerCustomMutator (std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    korvane::fuzz::Random random (seed);

    if (size < korvane::programFileSize || random.chance (25))
        return LLVMFuzzerMutate (data, size, maxSize);

    korvane::fuzz::mutateRecord (random, data);
    return size;
}
#endif
