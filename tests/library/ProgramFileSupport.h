#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "library/ProgramRecord.h"

namespace korvane::test
{

/** FXP values in parameter table order. */
using FxpValues = std::array<float, numParameters>;

/** The 236 bytes of an FXP program as the import reads them: a header whose
    only checked field is the identifier at 16, the name at 60 (without a
    terminator when it fills all 24 bytes), the values little-endian at 84. */
inline std::vector<std::uint8_t> makeFxpBytes (const char* name, const FxpValues& values, const char* identifier = "Tevo")
{
    std::vector<std::uint8_t> bytes (236, 0);
    std::memcpy (bytes.data(), "CcnK", 4);
    std::memcpy (bytes.data() + 16, identifier, 4);
    std::memcpy (bytes.data() + 60, name, std::min<std::size_t> (std::strlen (name), 24));

    for (int i = 0; i < numParameters; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &values[(size_t) i], 4);

        for (int b = 0; b < 4; ++b)
            bytes[84 + 4 * (size_t) i + (size_t) b] = (std::uint8_t) (bits >> (8 * b));
    }

    return bytes;
}

inline FxpValues fxpValuesOf (float v)
{
    FxpValues values;
    values.fill (v);
    return values;
}

inline void writeBytes (const juce::File& file, const void* data, std::size_t size)
{
    file.deleteFile();
    file.replaceWithData (data, size);
}

inline void writeBytes (const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    writeBytes (file, bytes.data(), bytes.size());
}

inline bool sameBytes (const Program& a, const Program& b)
{
    return std::memcmp (&a, &b, sizeof (Program)) == 0;
}

} // namespace korvane::test
