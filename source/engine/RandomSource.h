#pragma once

#include <cstdint>

namespace korvane
{

/** The engine's own random number generator.

    Gives integers in the range of the C library's rand() (0 to 2^31 - 1) without
    touching the process-wide rand() state, so renders are reproducible and the host
    is left alone. A 64-bit linear congruential generator whose top 31 bits are
    returned; seeded at construction. */
class RandomSource
{
public:
    static constexpr std::uint32_t maxValue = 0x7fffffffu;

    explicit RandomSource (std::uint64_t seed = 0x4b6f7276616e65ull) noexcept : state (seed) {}

    /** Whether both would give the same numbers from here on. */
    bool sameState (const RandomSource& other) const noexcept { return state == other.state; }

    /** Next value in 0..maxValue. */
    std::uint32_t next() noexcept
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (std::uint32_t) (state >> 33);
    }

    /** Next value mapped as 2 * r * 4.656612873077393e-10 - 1, so -1 <= value < 1. */
    float nextBipolar() noexcept
    {
        return (float) (2.0 * (double) next() * 4.656612873077393e-10 - 1.0);
    }

private:
    std::uint64_t state;
};

} // namespace korvane
