#pragma once

// Structure-aware mutation of FXP programs: the fields the import reads (the
// identifier, the name, the 38 values) and the header counts it ignores change
// one at a time, the file is cut or extended at and around field boundaries,
// and a share of inputs gets plain byte mutation.

#include "engine/ParameterInfo.h"
#include "library/FxpImport.h"
#include "MutationKit.h"

namespace korvane::fuzz
{

namespace fxpfile
{
    /** A value whose converted integer lies on a step of parameter index's
        scale, or one ulp either side of it. */
    inline float stepEdge (Random& random, int index) noexcept
    {
        const auto maximum = (float) parameterTable[index].maxValue;
        float f = (float) random.below ((std::size_t) parameterTable[index].maxValue + 1) / maximum;

        if (index == param::volume)
            f /= 0.8f;

        switch (random.below (3))
        {
            case 0:  return std::nextafter (f, 0.0f);
            case 1:  return std::nextafter (f, 2.0f);
            default: return f;
        }
    }

    /** A length at or next to the end of a field: the identifier, the name, any value. */
    inline std::size_t fieldEdge (Random& random) noexcept
    {
        static const std::size_t ends[] = { 0, fxp::identifierOffset, fxp::identifierOffset + 4, fxp::nameOffset,
                                            fxp::valuesOffset, fxp::chunkEnd };
        const std::size_t end = random.chance (50) ? random.pick (ends)
                                                   : fxp::valuesOffset + 4 * random.below (numParameters + 1);
        return end + random.below (3) - std::min<std::size_t> (end, 1);
    }
}

inline std::size_t mutateFxp (unsigned int seed, std::uint8_t* data, std::size_t size, std::size_t maxSize)
{
    Random random (seed);
    const int choice = (int) random.below (100);

    if (choice < 10 || maxSize < fxp::chunkEnd)
        return LLVMFuzzerMutate (data, size, maxSize);

    if (choice < 20) // a length that cuts into a field or runs past the chunk
    {
        const auto length = random.chance (80) ? fxpfile::fieldEdge (random) : fxp::chunkEnd + random.below (64);
        const auto newSize = std::min (length, maxSize);

        for (auto at = size; at < newSize; ++at)
            data[at] = (std::uint8_t) (at < fxp::chunkEnd ? 0 : random.next());

        return newSize;
    }

    // The fields lie within the chunk; a short file grows to hold them.
    if (size < fxp::chunkEnd)
    {
        std::memset (data + size, 0, fxp::chunkEnd - size);
        size = fxp::chunkEnd;
    }

    if (choice < 55)
    {
        const int index = (int) random.below (numParameters);
        writeFloatLE (data + fxp::valuesOffset + 4 * (std::size_t) index,
                      random.chance (50) ? fxpfile::stepEdge (random, index) : edgeFloat (random));
    }
    else if (choice < 75)
    {
        mutateTextField (random, data + fxp::nameOffset, fxp::nameSize);
    }
    else if (choice < 82)
    {
        static const char identifiers[][4] = { { 'T', 'e', 'v', 'o' }, { 'T', 'e', 'v', 'O' }, { 'o', 'v', 'e', 'T' },
                                               { 'F', 'x', 'C', 'k' }, { 0, 0, 0, 0 } };
        std::memcpy (data + fxp::identifierOffset, identifiers[random.below (std::size (identifiers))], 4);
    }
    else if (choice < 88) // header counts that disagree with the file: byte size, parameter count, chunk size
    {
        static const std::size_t counts[] = { 4, 24, 56 };
        const auto value = (std::uint32_t) edgeInteger (random, random.chance (50) ? numParameters : 228);
        const auto at = random.pick (counts);

        for (int i = 0; i < 4; ++i)
            data[at + (std::size_t) i] = (std::uint8_t) (value >> (24 - 8 * i)); // big-endian, as FXP headers are
    }
    else // byte mutation of the name and values, the header staying whole
    {
        const auto length = LLVMFuzzerMutate (data + fxp::nameOffset, fxp::chunkEnd - fxp::nameOffset,
                                              fxp::chunkEnd - fxp::nameOffset);
        std::memset (data + fxp::nameOffset + length, 0, fxp::chunkEnd - fxp::nameOffset - length);
    }

    return size;
}

/** The name and header of the first program with the values of the second from some parameter on. */
inline std::size_t crossOverFxp (unsigned int seed, const std::uint8_t* a, std::size_t sizeA,
                                 const std::uint8_t* b, std::size_t sizeB, std::uint8_t* out, std::size_t maxSize)
{
    Random random (seed);
    const auto size = std::min (sizeA, maxSize);
    std::memcpy (out, a, size);

    const auto from = fxp::valuesOffset + 4 * random.below (numParameters);
    const auto to = std::min ({ size, sizeB, fxp::chunkEnd });

    if (from < to)
        std::memcpy (out + from, b + from, to - from);

    return size;
}

} // namespace korvane::fuzz
