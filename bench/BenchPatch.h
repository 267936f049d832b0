#pragma once

#include <utility>
#include <vector>

#include "engine/ParameterInfo.h"

namespace korvane::bench
{

/** The patch of the whole-engine scenarios, as (parameter, value) pairs over
    the defaults: both oscillators (sawtooth and square, slightly detuned),
    notes held at full sustain, the filter swept by envelope 2 and the sine LFO,
    16 voices. The echo ("Weird Echo" 64) is added when asked for; otherwise the
    output stage stays at its defaults. */
inline std::vector<std::pair<int, int>> enginePatch (bool echo)
{
    std::vector<std::pair<int, int>> patch {
        { param::waveform1, 1 }, { param::vol1, 100 },
        { param::waveform2, 2 }, { param::vol2, 80 }, { param::fine2, 20 },
        { param::sustain1, 127 },
        { param::filterfreq, 50 }, { param::filterrez, 60 },
        { param::filtermod, 90 }, { param::decay2, 70 },
        { param::lfofilter, 100 }, { param::lforate, 40 }, { param::lfowave, 0 },
        { param::maxvoices, 16 },
    };

    if (echo)
        patch.push_back ({ param::voltype, 64 });

    return patch;
}

/** The note of sounding voice i: spread over four octaves from C2. */
constexpr int noteForVoice (int i) noexcept    { return 36 + 5 * i; }

} // namespace korvane::bench
