#pragma once

// What the structure-aware mutators share: a small random source seeded by
// libFuzzer, the values that sit on and beyond the edges readers test, and the
// byte-level mutations of a text field.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

/** libFuzzer's own mutation of a buffer, for the share of inputs that get plain byte mutation. */
extern "C" std::size_t LLVMFuzzerMutate (std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace korvane::fuzz
{

/** Splitmix64: libFuzzer hands each call a seed, and the same seed must give the same mutation. */
class Random
{
public:
    explicit Random (unsigned int seed) noexcept : state (seed * 0x9e3779b97f4a7c15ull + 1) {}

    std::uint64_t next() noexcept
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** A number in 0..n-1 (0 when n is 0). */
    std::size_t below (std::size_t n) noexcept { return n == 0 ? 0 : (std::size_t) (next() % n); }

    /** True in percent cases out of a hundred. */
    bool chance (int percent) noexcept { return (int) below (100) < percent; }

    template <typename T, std::size_t N>
    const T& pick (const T (&items)[N]) noexcept { return items[below (N)]; }

private:
    std::uint64_t state;
};

/** An integer on or beyond the edges of a 0..maximum field: the ends, one past
    them, the 8-bit and 32-bit edges, or anything at all. */
inline std::int32_t edgeInteger (Random& random, std::int32_t maximum) noexcept
{
    switch (random.below (12))
    {
        case 0:  return 0;
        case 1:  return maximum;
        case 2:  return maximum + 1;
        case 3:  return -1;
        case 4:  return 127;
        case 5:  return 128;
        case 6:  return 255;
        case 7:  return INT_MIN;
        case 8:  return INT_MAX;
        case 9:  return (std::int32_t) random.below ((std::size_t) std::max (maximum, 0) + 1);
        case 10: return -(std::int32_t) random.below (1000);
        default: return (std::int32_t) (std::uint32_t) random.next();
    }
}

/** A float on or near the edges of a normalised 0..1 value: the ends and their
    neighbours, one step of a 0..127 scale, values whose scaled product sits on
    an integer, the non-finite ones, denormals and the huge. */
inline float edgeFloat (Random& random) noexcept
{
    const float step = 1.0f / 127.0f;

    switch (random.below (14))
    {
        case 0:  return 0.0f;
        case 1:  return 1.0f;
        case 2:  return std::nextafter (1.0f, 2.0f);
        case 3:  return std::nextafter (1.0f, 0.0f);
        case 4:  return -0.0f;
        case 5:  return std::numeric_limits<float>::denorm_min();
        case 6:  return std::numeric_limits<float>::quiet_NaN();
        case 7:  return random.chance (50) ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        case 8:  return step;
        case 9:  return std::nextafter (step, random.chance (50) ? 0.0f : 1.0f);
        case 10: return (float) random.below (128) / (float) (random.below (127) + 1);
        case 11: return random.chance (50) ? 1e30f : -1e30f;
        case 12: return -(float) random.below (1000) / 100.0f;
        default: return (float) random.below (1u << 24) / (float) (1u << 24);
    }
}

/** Text bytes a decoder must cope with: plain ASCII, well-formed multi-byte
    characters, and sequences that are malformed, overlong or surrogates. */
inline std::size_t writeTextPiece (Random& random, std::uint8_t* out, std::size_t room) noexcept
{
    static const char* const pieces[] = {
        "a", "Z", " ", "&", "<", "\"", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xb9", // é € 🎹
        "\xff", "\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "\x01", "\x7f",
    };
    const char* piece = random.pick (pieces);
    const std::size_t length = std::min (std::strlen (piece), room);
    std::memcpy (out, piece, length);
    return length;
}

/** Mutates a zero-terminated text field of size bytes in place: its bytes,
    where (and whether) its terminator sits, and a length right at the limit. */
inline void mutateTextField (Random& random, std::uint8_t* field, std::size_t size) noexcept
{
    const auto length = (std::size_t) (std::find (field, field + size, 0) - field);

    switch (random.below (6))
    {
        case 0: // no terminator at all
            for (std::size_t i = length; i < size; ++i)
                field[i] = (std::uint8_t) ('A' + random.below (26));
            break;

        case 1: // the terminator moves, leaving junk or an early end
            field[random.below (size)] = 0;
            break;

        case 2: // exactly as long as the reader allows, or one more
        {
            const std::size_t end = size - random.below (3);
            std::size_t at = 0;

            while (at < end)
                at += std::max<std::size_t> (1, writeTextPiece (random, field + at, end - at));

            if (end < size)
                field[end] = 0;
            break;
        }

        case 3: // a piece written over any position
        {
            const std::size_t at = random.below (std::min (size, length + 1));
            writeTextPiece (random, field + at, size - at);
            break;
        }

        case 4: // a short fresh text
        {
            const std::size_t end = std::min (size - 1, random.below (12));
            std::size_t at = 0;

            while (at < end)
                at += std::max<std::size_t> (1, writeTextPiece (random, field + at, end - at));

            std::fill (field + end, field + size, (std::uint8_t) 0);
            break;
        }

        default: // bytes after the terminator, which carry no meaning
            if (length + 1 < size)
                field[length + 1 + random.below (size - length - 1)] = (std::uint8_t) random.next();
            break;
    }
}

/** libFuzzer's own byte mutation of one field (guided by the comparisons it has
    seen), with room for the field to grow. */
inline std::string mutateFieldBytes (std::string field)
{
    const auto length = field.size();
    field.resize (length * 2 + 16);
    field.resize (LLVMFuzzerMutate (reinterpret_cast<std::uint8_t*> (field.data()), length, field.size()));
    return field;
}

inline void writeInt32LE (std::uint8_t* out, std::int32_t value) noexcept
{
    const auto bits = (std::uint32_t) value;

    for (int i = 0; i < 4; ++i)
        out[i] = (std::uint8_t) (bits >> (8 * i));
}

inline void writeFloatLE (std::uint8_t* out, float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    writeInt32LE (out, (std::int32_t) bits);
}

} // namespace korvane::fuzz
