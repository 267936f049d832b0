// libFuzzer target: Settings.xml as read from disk. Whatever the bytes, reading
// must not crash, and every setting must come out within its range (the window
// size indexes the size table, the channel is omni or 1..16).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/SettingsFile.h"
#include "library/XmlFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Decoded as the bytes of a file are.
    const auto text = korvane::textFromBytes (data, size);
    const auto values = korvane::readSettingsText (text);

    for (int i = 0; i < korvane::numSettings; ++i)
        if (values[(size_t) i] < 0 || values[(size_t) i] > korvane::settingTable[i].maxValue)
            std::abort();

    if (korvane::readSettingsText (korvane::createSettingsXml (values)->toString()) != values)
        std::abort();

    return 0;
}
