// libFuzzer target: the plug-in state block a host hands back. Whatever the
// bytes, reading must not crash, hang or read out of bounds; the restored bank
// and slot stay within 0..7 and 0..127; the engine only ever receives values in
// 0..127; and the state written afterwards reads back as the values now set.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "library/PluginState.h"
#include "processor/Korvane_bisAudioProcessor.h"

namespace
{

/** One processor for the whole run, in a data folder of its own. */
struct Fixture
{
    Fixture()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("korvane-fuzz-state-", {}, false))
    {
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<Korvane_bisAudioProcessor>();
    }

    ~Fixture()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    const juce::File folder;
    std::unique_ptr<Korvane_bisAudioProcessor> processor;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void check (bool condition)
{
    if (! condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) 1 << 20)
        return 0;

    const auto content = korvane::readPluginState (data, (int) size);

    if (content)
    {
        check (! content->bank || (*content->bank >= 0 && *content->bank <= 7));
        check (! content->programNumber || (*content->programNumber >= 0 && *content->programNumber <= 127));
    }

    auto& p = *fixture().processor;
    p.setStateInformation (data, (int) size);

    check (p.getCurrentProgram() >= 0 && p.getCurrentProgram() <= 127);
    check (p.getLibrary().getCurrentBank() >= 0 && p.getLibrary().getCurrentBank() <= 7);

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        const int v = p.getEngine().getLastAppliedValue (i);
        check (v >= 0 && v <= 127);
    }

    juce::MemoryBlock written;
    p.getStateInformation (written);
    const auto back = korvane::readPluginState (written.getData(), (int) written.getSize());
    check (back.has_value());
    check (back->programNumber == p.getCurrentProgram());

    for (int i = 0; i < korvane::numParameters; ++i)
        check (back->values[(size_t) i] == p.getQarnParameter (i).getIntValue());

    return 0;
}
