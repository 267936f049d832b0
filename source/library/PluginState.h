#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>

#include "MpeSettings.h"
#include "ScalaTuning.h"
#include "engine/ParameterInfo.h"

namespace korvane
{

/** What the plug-in state block that hosts keep in their projects says: the
    current bank by number, the current program's slot and name, and each
    parameter's value on its integer scale. The bank's programs stay in its file. */
struct PluginStateContent
{
    /** The bank to read again; none when the state names no bank within 0..7. */
    std::optional<int> bank;

    /** The current slot; 0 when the state has no "PROGRAM" element, none when
        it has one but no number within 0..127. */
    std::optional<int> programNumber;

    /** The program's name as written (empty when missing). */
    juce::String programName;

    /** "ValueMidi" per parameter, where the state gives one. */
    std::array<std::optional<std::int32_t>, numParameters> values;

    /** The tuning files' texts of a "TUNING" element; none when the state has none. */
    std::optional<TuningFiles> tuning;

    /** The MPE settings of an "MPE" element (attributes it lacks at their defaults);
        none when the state has none. */
    std::optional<MpeSettings> mpe;
};

/** Reads a state block: "VC2!", a little-endian length, the UTF-8 text of a
    "PRESET" document and a zero byte. Returns nothing for a block that is too
    short, has another magic, a length of 0 or above 2^31 - 1, text that does not
    parse, or another root. Safe for any bytes: malformed UTF-8 is replaced,
    and the text goes through parseBoundedXml, which refuses what JUCE's
    parser cannot read safely. Integer attributes read as atoi reads them. */
std::optional<PluginStateContent> readPluginState (const void* data, int sizeInBytes);

/** What a state block is written from. */
struct PluginStateSnapshot
{
    int bank = 0;
    int program = 0;
    juce::String programName;
    std::array<float, numParameters> normalised {}; // each parameter's value
    std::array<int, numParameters> values {};       // and its integer value, trunc(maximum × value)

    /** The instance's tuning files; with none loaded the block has no "TUNING"
        element and is what it was before tunings existed. */
    TuningFiles tuning;

    /** The instance's MPE settings; at their defaults the block has no "MPE" element. */
    MpeSettings mpe;
};

/** Writes the state block of snapshot into dest (replacing its contents): "BANK",
    "PROGRAM", the 38 "PARAM" elements and, when a tuning is loaded, a "TUNING"
    element whose "SCL" and "KBM" attributes hold the files' texts. */
void writePluginState (const PluginStateSnapshot& snapshot, juce::MemoryBlock& dest);

struct Program;

/** What an instance holds right after applying record in slot of bank: every
    parameter at its default, then the record's entries, as applying it does. */
PluginStateSnapshot snapshotOfProgram (int bank, int slot, const Program& record);

} // namespace korvane
