#pragma once

#include <cmath>

namespace korvane
{

/** Magnitude below which engine state variables are set to exactly zero, so that
    decaying filter, decimation and glide states never reach subnormal numbers. */
constexpr float kTinyThreshold = 1.17549435e-32f;

inline float flushTiny (float x) noexcept   { return std::abs (x) < kTinyThreshold ? 0.0f : x; }
inline double flushTiny (double x) noexcept { return std::abs (x) < (double) kTinyThreshold ? 0.0 : x; }

constexpr double kTwoPi = 6.283185307179586;

/** Whether two floats are the same bits (unlike ==, tells -0 from +0 and NaN equals itself). */
inline bool sameBits (float a, float b) noexcept
{
    return __builtin_bit_cast (unsigned int, a) == __builtin_bit_cast (unsigned int, b);
}

} // namespace korvane
