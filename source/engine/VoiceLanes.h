#pragma once

#include "DspUtil.h"

/** Four voices side by side: the vector types of the engine's per-voice kernels, lane l
    holding voice l of a group. Each lane takes exactly the operations of the voice's
    own code in the same order, so a kernel gives every voice the bits it would get
    alone. (Engine sources compile without floating-point contraction, so no multiply
    and add fuse.) Kernels are compiled twice, for AVX2 and for the baseline
    instruction set, and the processor's features choose one at load time. */

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
 #define KORVANE_LANE_CLONES __attribute__ ((target_clones ("avx2", "default")))
 #define KORVANE_AVX2_LANES 1
 #define KORVANE_AVX2_INLINE inline __attribute__ ((target ("avx2"), always_inline))
 #include <immintrin.h>
#else
 #define KORVANE_LANE_CLONES
 #define KORVANE_AVX2_LANES 0
#endif

// The helpers below always inline into the kernels, so vectors never cross a call
// and the two instruction sets cannot disagree about how to pass them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#define KORVANE_LANE_INLINE inline __attribute__ ((always_inline))

namespace korvane::lanes
{

constexpr int width = 4;

typedef float Floats __attribute__ ((vector_size (16)));
typedef double Doubles __attribute__ ((vector_size (32)));
typedef int Ints __attribute__ ((vector_size (16)));
typedef int FloatMask __attribute__ ((vector_size (16)));
typedef long long DoubleMask __attribute__ ((vector_size (32)));

KORVANE_LANE_INLINE Floats splat (float x) noexcept     { return Floats { x, x, x, x }; }
KORVANE_LANE_INLINE Doubles splat (double x) noexcept   { return Doubles { x, x, x, x }; }

KORVANE_LANE_INLINE Floats magnitude (Floats x) noexcept
{
    return (Floats) ((FloatMask) x & 0x7fffffff);
}

KORVANE_LANE_INLINE Doubles magnitude (Doubles x) noexcept
{
    return (Doubles) ((DoubleMask) x & 0x7fffffffffffffffLL);
}

/** flushTiny() of each lane. */
KORVANE_LANE_INLINE Floats flushTiny (Floats x) noexcept
{
    return magnitude (x) < splat (kTinyThreshold) ? Floats {} : x;
}

KORVANE_LANE_INLINE Doubles flushTiny (Doubles x) noexcept
{
    return magnitude (x) < splat ((double) kTinyThreshold) ? Doubles {} : x;
}

KORVANE_LANE_INLINE bool anyLane (FloatMask m) noexcept     { return (m[0] | m[1] | m[2] | m[3]) != 0; }
KORVANE_LANE_INLINE bool anyLane (DoubleMask m) noexcept    { return (m[0] | m[1] | m[2] | m[3]) != 0; }

} // namespace korvane::lanes

#pragma GCC diagnostic pop
