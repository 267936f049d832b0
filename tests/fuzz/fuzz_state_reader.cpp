// libFuzzer target: the plug-in state block a host hands back. Whatever the
// bytes, reading must not crash, hang or read out of bounds; the restored bank
// and slot stay within 0..7 and 0..127; the engine only ever receives values in
// 0..127; and the state written afterwards reads back as the values now set.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "library/PluginState.h"
#include "FuzzSupport.h"

namespace
{

using korvane::fuzz::check;
using Fixture = korvane::fuzz::ProcessorFixture;

Fixture& fixture()
{
    static Fixture f ("state");
    return f;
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

    fixture().checkEngineValues();

    juce::MemoryBlock written;
    p.getStateInformation (written);
    const auto back = korvane::readPluginState (written.getData(), (int) written.getSize());
    check (back.has_value());
    check (back->programNumber == p.getCurrentProgram());

    for (int i = 0; i < korvane::numParameters; ++i)
        check (back->values[(size_t) i] == p.getQarnParameter (i).getIntValue());

    return 0;
}
