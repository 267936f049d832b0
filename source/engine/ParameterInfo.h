#pragma once

#include <cstdint>

namespace korvane
{

/** One row of the static table of synth parameters. A parameter is addressed
    everywhere by its row index; values travel between subsystems as integers
    0..maxValue, and only the host boundary uses normalised floats. */
struct ParameterInfo
{
    char tag[16];
    char id[16];
    char name[128];
    std::int32_t maxValue;
    std::int32_t defaultValue;
    std::int32_t midiController; // -1: no controller bound by default
    std::int32_t kind;           // presentation only: 0, 1, or 2 for on/off and "Filter Quality"
};

constexpr int numParameters = 38;

/** The table, in host order. Never reorder or remove rows: the index is the
    parameter's identity in hosts, programs, banks and the MIDI map. */
extern const ParameterInfo parameterTable[numParameters];

/** Indexes of the rows, for code that names a parameter. */
namespace param
{
    enum Index
    {
        volume = 0, vol1, waveform1, pw1, range1, vol2, waveform2, fine2, range2, masterpitch,
        noise, attack1, sustain1, decay1, attack2, decay2, delay2, filtermod, filterfreq, filterrez,
        filtertype, lforate, lfowave, lfopitch, lfofilter, glide, glideauto, maxvoices, voltype, pitchbend,
        prsneq, velocity, filtervelo, filtersmooth, quality, filterkt, synclfo, boost
    };
}

/** Row index of the parameter with this id, or -1. */
int findParameterIndex (const char* id) noexcept;

} // namespace korvane
