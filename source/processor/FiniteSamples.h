#pragma once

#include <cstdint>
#include <cstring>

namespace korvane
{

/** Whether none of the n samples is NaN or infinite. Tests the exponent bits of
    every sample without branching, so the loop vectorises; a block costs a few
    dozen instructions per hundred samples. */
inline bool allSamplesFinite (const float* samples, int n) noexcept
{
    // A non-finite float has all exponent bits set; adding one to that exponent
    // carries into the top bit, which no finite value's sum reaches.
    std::uint32_t carried = 0;

    for (int i = 0; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        carried |= (bits & 0x7f800000u) + 0x00800000u;
    }

    return (carried & 0x80000000u) == 0;
}

} // namespace korvane
