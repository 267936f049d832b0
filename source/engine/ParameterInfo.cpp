/*
 * Holds the parameter table and looks rows up by id. Each row gives a parameter's tag, id, display
 * name, maximum raw value, default, a CC column and a kind column. findParameterIndex() compares
 * ids exactly and returns the matching row's index, or -1 when the id is null or no row matches.
 */
#include "ParameterInfo.h"

#include <cstring>

namespace korvane
{

// Ids and display names differ in some rows (the "Weird Echo" control has id "voltype"), so
// lookups must use the id. Every default lies between 0 and its row's maximum. Volume's 64 becomes
// c = 64/127 ≈ 0.504, a master gain of 0.628·0.254 ≈ 0.16. LFO Wave's maximum of 5 matches the
// values shapeForWaveValue() maps, and its default 0 selects sine. The CC column is -1 in every
// row except LFO Rate.
const ParameterInfo parameterTable[numParameters] = {
    // tag        id               name               max default  CC kind
    { "syn_com", "volume",       "Volume",          127,  64,  -1, 1 },
    { "syn_com", "vol1",         "Osc1 Level",      127,  64,  -1, 0 },
    { "syn_com", "waveform1",    "Waveform1",         2,   1,  -1, 1 },
    { "syn_com", "pw1",          "PW1",             127,   0,  -1, 1 },
    { "syn_com", "range1",       "Range1",            4,   2,  -1, 1 },
    { "syn_com", "vol2",         "Osc2 Level",      127,  64,  -1, 0 },
    { "syn_com", "waveform2",    "Waveform2",         2,   1,  -1, 0 },
    { "syn_com", "fine2",        "Tune Fine2",      127,   0,  -1, 1 },
    { "syn_com", "range2",       "Range2",            4,   2,  -1, 1 },
    { "syn_com", "masterpitch",  "Master Pitch",    127,  64,  -1, 1 },
    { "syn_com", "noise",        "Noise Lvl",       127,   0,  -1, 1 },
    { "syn_com", "attack1",      "Attack1",         127,   1,  -1, 1 },
    { "syn_com", "sustain1",     "Sustain1",        127,  72,  -1, 1 },
    { "syn_com", "decay1",       "Decay1",          127,  44,  -1, 1 },
    { "syn_com", "attack2",      "Attack2",         127,   1,  -1, 1 },
    { "syn_com", "decay2",       "Decay2",          127,  80,  -1, 1 },
    { "syn_com", "delay2",       "Delay2",          127,   1,  -1, 1 },
    { "syn_com", "filtermod",    "2ToFilter",       127,  64,  -1, 1 },
    { "syn_com", "filterfreq",   "Frequency",       127,  44,  -1, 1 },
    { "syn_com", "filterrez",    "Resonance",       127,   5,  -1, 1 },
    { "syn_com", "filtertype",   "Type Filter",       2,   0,  -1, 0 },
    { "syn_com", "lforate",      "LFO Rate",        127,  25,   1, 1 },
    { "syn_com", "lfowave",      "LFO Wave",          5,   0,  -1, 1 },
    { "syn_com", "lfopitch",     "LFO Pitch",       127,   0,  -1, 1 },
    { "syn_com", "lfofilter",    "LFO Filter",      127,  64,  -1, 1 },
    { "syn_com", "glide",        "Glide Amt",       127,   0,  -1, 1 },
    { "syn_com", "glideauto",    "Glide Auto",        1,   0,  -1, 2 },
    { "syn_com", "maxvoices",    "Max Voices",       16,   2,  -1, 0 },
    { "syn_com", "voltype",      "Weird Echo",      127,   0,  -1, 1 },
    { "syn_com", "pitchbend",    "PB Range",        127,  24,  -1, 1 },
    { "syn_com", "prsneq",       "Presence",          1,   0,  -1, 2 },
    { "syn_com", "velocity",     "Velocity",          9,   9,  -1, 1 },
    { "syn_com", "filtervelo",   "Filter Velocity",   9,   9,  -1, 1 },
    { "syn_com", "filtersmooth", "Filter Smooth",     1,   0,  -1, 2 },
    { "syn_com", "quality",      "Filter Quality",    2,   0,  -1, 2 },
    { "syn_com", "filterkt",     "FilterKeyTrack",    1,   0,  -1, 2 },
    { "syn_com", "synclfo",      "LfoBmpSync",        1,   0,  -1, 2 },
    { "syn_com", "boost",        "Boost Spkr",      127,   0,  -1, 1 },
};

int findParameterIndex (const char* id) noexcept
{
    // A null id matches nothing and is never read.
    if (id == nullptr)
        return -1;

    // Called for every entry of every program applied, also on the audio thread:
    // the first letter settles most rows without a call.
    for (int i = 0; i < numParameters; ++i)
        if (parameterTable[i].id[0] == id[0] && std::strcmp (parameterTable[i].id, id) == 0)
            return i;

    // Ids that differ from a row only in letter case also end here, since strcmp compares exactly.
    return -1;
}

} // namespace korvane
