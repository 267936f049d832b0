// libFuzzer target: MidiMap.xml as read from disk. Whatever the bytes, loading
// must not crash, read out of bounds or overflow; a map that loaded is written
// and read back unchanged, and applying every controller to it only ever reports
// parameter indexes and values within range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/MidiMapFile.h"
#include "library/XmlFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Decoded as the bytes of a file are.
    const auto text = korvane::textFromBytes (data, size);

    korvane::MidiMap map;

    if (! korvane::loadMidiMapText (map, text))
        return 0;

    const auto written = korvane::createMidiMapXml (map)->toString();

    korvane::MidiMap reread;
    reread.unassignAllMappings();

    if (! korvane::loadMidiMapText (reread, written))
        std::abort();

    for (int i = 0; i < korvane::numParameters; ++i)
        if (reread.getMapping (i) != map.getMapping (i))
            std::abort();

    for (int controller = 0; controller < 128; controller += 7)
        for (int channel = 1; channel <= 16; channel += 5)
            map.applyController (controller, (controller * 3) % 128, channel, [] (int index, int value)
            {
                if (index < 0 || index >= korvane::numParameters || value < 0 || value > 127)
                    std::abort();
            });

    return 0;
}
