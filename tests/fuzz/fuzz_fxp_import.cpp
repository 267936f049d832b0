// libFuzzer target: FXP programs as the FILES menu imports them. Whatever the
// bytes (short files included), the conversion must not crash, read outside the
// data or convert a float to an integer it cannot hold; a record is built
// exactly when bytes 16..19 are "Tevo"; it carries a valid name of at most 15
// bytes and values within each parameter's range; the file reader agrees with
// the image reader; and the imported sound hands the engine only values in
// 0..127 and renders finite samples, while a refused file changes nothing.
// The mutator (FxpMutation.h) changes the fields the import reads one at a time.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "library/FxpImport.h"
#include "FuzzSupport.h"
#include "FxpMutation.h"

namespace
{

using korvane::fuzz::check;
using Fixture = korvane::fuzz::ProcessorFixture;

Fixture& fixture()
{
    static Fixture f ("fxp");
    return f;
}

void checkRecord (const korvane::Program& record)
{
    check (std::memcmp (record.tag, "kVrn", 4) == 0);
    check (std::memchr (record.name, 0, sizeof (record.name)) != nullptr);
    check (std::strlen (record.name) <= korvane::fxp::maxNameBytes);
    check (juce::CharPointer_UTF8::isValidString (record.name, (int) sizeof (record.name)));
    check (record.nameCopy[0] == 0);

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        const auto& entry = record.entries[i];
        check (std::strcmp (entry.id, korvane::parameterTable[i].id) == 0);
        check (entry.getMidiValue() >= 0 && entry.getMidiValue() <= korvane::parameterTable[i].maxValue);
        check (entry.getValue() == 0.0f);
    }

    for (int i = korvane::numParameters; i < korvane::Program::numEntries; ++i)
        check (record.entries[i].id[0] == 0 && record.entries[i].getMidiValue() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;

    auto& f = fixture();
    auto& p = *f.processor;
    const bool tagged = size >= 20 && std::memcmp (data + korvane::fxp::identifierOffset, "Tevo", 4) == 0;

    const auto record = korvane::makeProgramFromFxp (data, size);
    check (record.has_value() == tagged);

    if (record)
        checkRecord (*record);

    // The same bytes as a file, through the file reader and the processor.
    const auto file = f.folder.getChildFile ("input.fxp");
    file.deleteFile();
    check (size == 0 || file.replaceWithData (data, size));

    const auto fromFile = korvane::loadFxpFile (file);
    check (fromFile.has_value() == tagged);

    if (fromFile)
        check (std::memcmp (&*fromFile, &*record, sizeof (korvane::Program)) == 0);

    const int program = p.getCurrentProgram();
    const auto appliedBefore = p.getLibrary().getAppliedProgram (program);
    const auto outcome = p.importProgram (file);

    if (! tagged)
    {
        check (outcome == korvane::TransferOutcome::failed);
        const auto appliedAfter = p.getLibrary().getAppliedProgram (program);
        check (std::memcmp (&appliedAfter, &appliedBefore, sizeof (korvane::Program)) == 0);
        return 0;
    }

    check (outcome == korvane::TransferOutcome::done);

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        check (p.getTableParameter (i).getIntValue() == record->entries[i].getMidiValue());
        check (p.getEngine().getLastAppliedValue (i) == record->entries[i].getMidiValue());
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    f.buffer.clear();
    p.processBlock (f.buffer, midi);

    for (int i = 0; i < f.buffer.getNumSamples(); ++i)
        check (std::isfinite (f.buffer.getSample (0, i)));

    p.releaseResources();
    return 0;
}

// Left out of the _blind copy, which shows what plain byte mutation reaches.
#ifndef KORVANE_FUZZ_BLIND_MUTATION
extern "C" std::size_t LLVMFuzzerCustomMutator (std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    return korvane::fuzz::mutateFxp (seed, data, size, maxSize);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver (const std::uint8_t* a, std::size_t sizeA, const std::uint8_t* b,
                                                  std::size_t sizeB, std::uint8_t* out, std::size_t maxSize, unsigned int seed)
{
    return korvane::fuzz::crossOverFxp (seed, a, sizeA, b, sizeB, out, maxSize);
}
#endif
