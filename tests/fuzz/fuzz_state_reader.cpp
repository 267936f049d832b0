// libFuzzer target: the plug-in state block a host hands back. Whatever the
// bytes, reading must not crash, hang or read out of bounds, and the restored
// bank and slot stay within 0..7 and 0..127. A block the reader accepts is also
// restored into a whole processor: the slot is the one it names (or stays), the
// bank is the one it names when that bank's file reads (or stays), the name is
// the one it carries, as a name field keeps it, the engine only ever receives
// values in 0..127, the tuning it carries is the one loaded when its files read
// (otherwise none is), and the state written afterwards reads back as what is
// now set (where the name or the tuning asks more of the writer than a copy). A
// refused block skips the processor: its restore begins with the same reader and
// stops there.
// The mutator (StateMutation.h) changes the XML an attribute, element or piece
// of markup at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/BankFile.h"
#include "library/BankTable.h"
#include "library/PluginState.h"
#include "library/ScalaTuning.h"
#include "FuzzSupport.h"
#include "StateMutation.h"

namespace
{

using korvane::fuzz::check;

/** One processor for the whole run, and which of its bank files read. */
struct Fixture : korvane::fuzz::ProcessorFixture
{
    Fixture() : ProcessorFixture ("state")
    {
        for (int i = 0; i < korvane::numBanks; ++i)
            readable[(size_t) i] = korvane::loadBankFile (processor->getLibrary().getBankFile (i), scratch);
    }

    std::array<bool, korvane::numBanks> readable {};
    korvane::BankPrograms scratch;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

/** A name as a name field keeps it: at most 127 bytes of UTF-8, cut between
    characters, with code points UTF-8 cannot carry replaced by U+FFFD. */
juce::String asNameField (const juce::String& name)
{
    juce::String kept;
    std::size_t bytes = 0;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();

        if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)
            c = 0xfffd;

        bytes += juce::CharPointer_UTF8::getBytesRequiredFor (c);

        if (bytes > (std::size_t) korvane::Program::maxNameBytes)
            break;

        kept += juce::String::charToString (c);
    }

    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) 1 << 20)
        return 0;

    const auto content = korvane::readPluginState (data, (int) size);

    if (! content)
        return 0;

    check (! content->bank || (*content->bank >= 0 && *content->bank <= 7));
    check (! content->programNumber || (*content->programNumber >= 0 && *content->programNumber <= 127));

    auto& f = fixture();
    auto& p = *f.processor;
    auto& library = p.getLibrary();
    const int bankBefore = library.getCurrentBank();
    const int programBefore = p.getCurrentProgram();

    p.setStateInformation (data, (int) size);

    const int program = p.getCurrentProgram();
    const int bank = library.getCurrentBank();
    check (program == content->programNumber.value_or (programBefore));
    check (bank == (content->bank && f.readable[(size_t) *content->bank] ? *content->bank : bankBefore));

    const auto name = korvane::readNameField (library.getAppliedProgram (program).name);
    check (name == asNameField (content->programName));

    f.checkEngineValues();

    const auto carried = content->tuning.value_or (korvane::TuningFiles {});
    const auto& tuning = p.getLoadedTuningFiles();
    check (tuning == (! carried.isEmpty() && korvane::readTuning (carried).value ? carried : korvane::TuningFiles {}));

    // What the writer does depends on the input only through the name and the
    // tuning's texts, which it escapes and encodes; the numbers it writes are
    // checked above. A name of letters, digits and spaces is copied as it is, so
    // are texts that add line ends and the signs of numbers and comments (line
    // ends always become the same reference): writing and reading a whole state
    // again (most of the cost of an input) would add nothing for them.
    static const juce::String plainName ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    static const juce::String plainText (plainName + "\n./-+!");

    if (name.containsOnly (plainName) && tuning.scale.containsOnly (plainText) && tuning.mapping.containsOnly (plainText))
        return 0;

    juce::MemoryBlock written;
    p.getStateInformation (written);
    const auto back = korvane::readPluginState (written.getData(), (int) written.getSize());
    check (back.has_value());
    check (back->programNumber == program && back->bank == bank && back->programName == name);
    check (back->tuning.value_or (korvane::TuningFiles {}) == tuning);

    for (int i = 0; i < korvane::numParameters; ++i)
        check (back->values[(size_t) i] == p.getTableParameter (i).getIntValue());

    return 0;
}

// Left out of the _blind copy, which shows what plain byte mutation reaches.
#ifndef KORVANE_FUZZ_BLIND_MUTATION
extern "C" std::size_t LLVMFuzzerCustomMutator (std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    return korvane::fuzz::mutateState (seed, data, size, maxSize);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver (const std::uint8_t* a, std::size_t sizeA, const std::uint8_t* b,
                                                  std::size_t sizeB, std::uint8_t* out, std::size_t maxSize, unsigned int seed)
{
    return korvane::fuzz::crossOverStates (seed, a, sizeA, b, sizeB, out, maxSize);
}
#endif
