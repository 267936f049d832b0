#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ProgramRecord.h"

namespace korvane
{

/** Where an FXP program keeps what the import reads; every other byte,
    including the usual header fields, is ignored. */
namespace fxp
{
    constexpr std::size_t identifierOffset = 16; // "Tevo"
    constexpr std::size_t nameOffset = 60;       // 24 bytes, zero-terminated if shorter
    constexpr std::size_t nameSize = 24;
    constexpr std::size_t valuesOffset = 84;     // 38 little-endian float32, table order
    constexpr std::size_t chunkEnd = valuesOffset + 4 * (std::size_t) numParameters;
    static_assert (chunkEnd == 236);

    /** An imported name keeps at most this many bytes of UTF-8. */
    constexpr std::size_t maxNameBytes = 15;
}

/** Parameter index's integer value from the FXP value f. f is first limited to
    0..1 (NaN gives 0), so the result always lies within 0..maximum. Then, in
    single precision and truncated: "volume" maximum × f × 0.8; "sustain1" and
    "delay2" 1 for 0 < f < 1/127, else maximum × f; "voltype", "prsneq",
    "quality" and "boost" always 0; every other parameter maximum × f. */
std::int32_t fxpValueToMidiValue (int index, float f) noexcept;

/** Builds a record from the bytes of an FXP file: nothing unless bytes 16..19
    are "Tevo". A file shorter than the full chunk reads its missing bytes as
    zero. The record has tag and version, the FXP name up to its first zero cut
    to 15 bytes at a character boundary (malformed UTF-8 replaced), an empty
    second name, the category, and entries 0..37 with the table ids, the
    converted values and value fields of 0. */
std::optional<Program> makeProgramFromFxp (const void* data, std::size_t size);

/** Reads the first fxp::chunkEnd bytes of file (the rest is never looked at)
    and builds a record from them; nothing for a file that cannot be read or
    lacks the identifier. */
std::optional<Program> loadFxpFile (const juce::File& file);

} // namespace korvane
