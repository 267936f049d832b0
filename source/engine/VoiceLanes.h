#pragma once

#include "DspUtil.h"
#include "TargetClones.h"

#include <cstring>
#include <type_traits>
#include <utility>

/** Voices side by side: the vector types of the engine's per-voice kernels, lane l
    holding voice l of a group of four or eight. Each lane takes exactly the operations
    of the voice's own code in the same order, so a kernel gives every voice the bits it
    would get alone. (Engine sources compile without floating-point contraction, so no
    multiply and add fuse.)

    Kernels written with these types are KORVANE_TARGET_CLONES (see TargetClones.h);
    kernels written with AVX2 intrinsics (KORVANE_AVX2_LANES, GCC on x86-64 only) are
    chosen at run time next to a portable form. */

#if KORVANE_GCC_X86_64
 #define KORVANE_AVX2_LANES 1
 #define KORVANE_AVX2_INLINE inline __attribute__ ((target ("avx2"), always_inline))
 #include <immintrin.h>
#else
 #define KORVANE_AVX2_LANES 0
#endif

// The helpers below always inline into the kernels, so vectors never cross a call
// and the two instruction sets cannot disagree about how to pass them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#define KORVANE_LANE_INLINE KORVANE_FORCE_INLINE

namespace korvane::lanes
{

constexpr int width = 4;

typedef float Floats __attribute__ ((vector_size (16)));
typedef double Doubles __attribute__ ((vector_size (32)));
typedef int Ints __attribute__ ((vector_size (16)));
typedef decltype (Doubles {} < Doubles {}) DoubleMask;

// Eight lanes, for kernels whose chains are too long to keep the processor busy with four.
typedef float Floats8 __attribute__ ((vector_size (32)));

template <typename Vector>
using ElementOf = std::remove_cv_t<std::remove_reference_t<decltype (std::declval<Vector>()[0])>>;

template <typename Vector>
KORVANE_LANE_INLINE Vector splat (ElementOf<Vector> x) noexcept
{
    Vector v {};

    for (int i = 0; i < (int) (sizeof (Vector) / sizeof (x)); ++i)
        v[i] = x;

    return v;
}

KORVANE_LANE_INLINE Floats splat (float x) noexcept     { return splat<Floats> (x); }
KORVANE_LANE_INLINE Doubles splat (double x) noexcept   { return splat<Doubles> (x); }

/** std::abs() of each lane: the sign bit cleared. */
template <typename Vector>
KORVANE_LANE_INLINE Vector magnitude (Vector x) noexcept
{
    using Mask = decltype (x < x);
    const Mask signBit = (Mask) splat<Vector> (-0.0f);
    return (Vector) ((Mask) x & ~signBit);
}

/** The lanes whose magnitude is below kTinyThreshold (never NaN). */
template <typename Vector>
KORVANE_LANE_INLINE auto isTiny (Vector x) noexcept
{
    const auto tiny = (ElementOf<Vector>) kTinyThreshold;
    return (x < splat<Vector> (tiny)) & (x > splat<Vector> (-tiny));
}

/** flushTiny() of each lane. */
template <typename Vector>
KORVANE_LANE_INLINE Vector flushTiny (Vector x) noexcept
{
    return isTiny (x) ? Vector {} : x;
}

/** The values of consecutive lanes from a row of the engine's stretch buffers. */
template <typename Vector, typename Element>
KORVANE_LANE_INLINE Vector loadRow (const Element* row) noexcept
{
    Vector v;
    std::memcpy (&v, row, sizeof (v));
    return v;
}

KORVANE_LANE_INLINE bool anyLane (DoubleMask m) noexcept    { return (m[0] | m[1] | m[2] | m[3]) != 0; }

} // namespace korvane::lanes

#pragma GCC diagnostic pop
