#pragma once

#include "DspUtil.h"
#include "InstructionSet.h"

#include <cstring>
#include <type_traits>
#include <utility>

/** Voices side by side: the vector types of the engine's per-voice kernels, lane l
    holding voice l of a group of four or eight. Each lane takes exactly the operations
    of the voice's own code in the same order, so a kernel gives every voice the bits it
    would get alone. (Engine sources compile without floating-point contraction, so no
    multiply and add fuse.)

    Kernels written with these types run through runKernel() (see InstructionSet.h),
    which builds them for the baseline and for AVX2. The helpers below always inline
    into the kernels, so vectors never cross a call and the two instruction sets cannot
    disagree about how to pass them. */

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane::lanes
{

constexpr int width = 4;

typedef float Floats __attribute__ ((vector_size (16)));
typedef double Doubles __attribute__ ((vector_size (32)));
typedef int Ints __attribute__ ((vector_size (16)));
typedef decltype (Doubles {} < Doubles {}) DoubleMask;

// Eight lanes, for kernels whose chains are too long to keep the processor busy with four.
typedef float Floats8 __attribute__ ((vector_size (32)));

// Sixteen floats: one register of the AVX-512 copy.
typedef float Floats16 __attribute__ ((vector_size (64)));

// Eight doubles: one register of the AVX-512 copy. The other copies work eight lanes of
// doubles as two Doubles (DoubleLanes below): GCC splits the comparisons of a wider
// vector into single lanes for them.
typedef double Doubles8 __attribute__ ((vector_size (64)));

/** The vector a kernel's copy holds eight lanes of doubles in, as many pieces as fit:
    one Doubles8 in the AVX-512 copy, two Doubles in the others. Lane l is element
    l % widthOf<Piece> of piece l / widthOf<Piece>. */
template <typename Set>
using DoubleLanes = std::conditional_t<Set::value == InstructionSet::avx512, Doubles8, Doubles>;

template <typename Vector>
constexpr int widthOf = (int) (sizeof (Vector) / sizeof (Vector {}[0]));

template <typename Piece>
constexpr int piecesOfEight = 8 / widthOf<Piece>;

// The helpers below also take a plain float or double, a single lane, so that code
// written once serves one voice and voices side by side.
template <typename Value, typename = void>
struct Element
{
    using Type = Value;
};

template <typename Vector>
struct Element<Vector, std::void_t<decltype (std::declval<Vector>()[0])>>
{
    using Type = std::remove_cv_t<std::remove_reference_t<decltype (std::declval<Vector>()[0])>>;
};

template <typename Value>
using ElementOf = typename Element<Value>::Type;

template <typename Vector>
[[gnu::always_inline]] inline Vector splat (ElementOf<Vector> x) noexcept
{
    if constexpr (std::is_arithmetic_v<Vector>)
    {
        return x;
    }
    else
    {
        Vector v {};

        for (int i = 0; i < (int) (sizeof (Vector) / sizeof (x)); ++i)
            v[i] = x;

        return v;
    }
}

[[gnu::always_inline]] inline Floats splat (float x) noexcept     { return splat<Floats> (x); }
[[gnu::always_inline]] inline Doubles splat (double x) noexcept   { return splat<Doubles> (x); }

/** std::abs() of each lane: the sign bit cleared. */
template <typename Vector>
[[gnu::always_inline]] inline Vector magnitude (Vector x) noexcept
{
    if constexpr (std::is_arithmetic_v<Vector>)
    {
        return std::abs (x);
    }
    else
    {
        using Mask = decltype (x < x);
        const Mask signBit = (Mask) splat<Vector> (-0.0f);
        return (Vector) ((Mask) x & ~signBit);
    }
}

/** std::min (b, a) of each lane: a where it is below b, b otherwise (so also where a
    is NaN). */
template <typename Value>
[[gnu::always_inline]] inline Value smaller (Value a, Value b) noexcept
{
    return a < b ? a : b;
}

/** The lanes whose magnitude is below kTinyThreshold (never NaN). One comparison of
    the magnitude: GCC keeps it in vector registers at every width, where the two
    comparisons of the signed value joined by & fall apart into single lanes for eight
    doubles. */
template <typename Vector>
[[gnu::always_inline]] inline auto isTiny (Vector x) noexcept
{
    const auto tiny = (ElementOf<Vector>) kTinyThreshold;

    if constexpr (std::is_arithmetic_v<Vector>)
        return std::abs (x) < tiny;
    else
        return magnitude (x) < splat<Vector> (tiny);
}

/** flushTiny() of each lane. */
template <typename Vector>
[[gnu::always_inline]] inline Vector flushTiny (Vector x) noexcept
{
    return isTiny (x) ? Vector {} : x;
}

/** The values of consecutive lanes from a row of the engine's stretch buffers. */
template <typename Vector, typename Scalar>
[[gnu::always_inline]] inline Vector loadRow (const Scalar* row) noexcept
{
    Vector v;
    std::memcpy (&v, row, sizeof (v));
    return v;
}

/** Piece p of a vector of floats, in double precision: the whole of it, or the half a
    Piece holds. */
template <typename Piece, typename FloatLanes>
[[gnu::always_inline]] inline Piece toDoubles (FloatLanes x, int p) noexcept
{
    constexpr int lanes = widthOf<FloatLanes>, width = widthOf<Piece>;

    if constexpr (lanes == width)
    {
        return __builtin_convertvector (x, Piece);
    }
    else if constexpr (lanes == 8)
    {
        static_assert (width == 4);
        return p == 0 ? __builtin_convertvector (__builtin_shufflevector (x, x, 0, 1, 2, 3), Piece)
                      : __builtin_convertvector (__builtin_shufflevector (x, x, 4, 5, 6, 7), Piece);
    }
    else
    {
        static_assert (lanes == 16 && width == 8);
        return p == 0 ? __builtin_convertvector (__builtin_shufflevector (x, x, 0, 1, 2, 3, 4, 5, 6, 7), Piece)
                      : __builtin_convertvector (__builtin_shufflevector (x, x, 8, 9, 10, 11, 12, 13, 14, 15), Piece);
    }
}

/** The lanes of doubles held in pieces, in single precision. */
template <typename FloatLanes, typename Piece>
[[gnu::always_inline]] inline FloatLanes toFloats (const Piece* pieces) noexcept
{
    constexpr int lanes = widthOf<FloatLanes>, width = widthOf<Piece>;

    if constexpr (lanes == width)
    {
        return __builtin_convertvector (pieces[0], FloatLanes);
    }
    else if constexpr (lanes == 8)
    {
        static_assert (width == 4);
        const Floats first = __builtin_convertvector (pieces[0], Floats);
        const Floats second = __builtin_convertvector (pieces[1], Floats);
        return __builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    else
    {
        static_assert (lanes == 16 && width == 8);
        const Floats8 first = __builtin_convertvector (pieces[0], Floats8);
        const Floats8 second = __builtin_convertvector (pieces[1], Floats8);
        return __builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
}

/** Whether any lane of a comparison's result is true. */
template <typename Mask>
[[gnu::always_inline]] inline bool anyLane (Mask m) noexcept
{
    if constexpr (std::is_arithmetic_v<Mask>)
    {
        return m != 0;
    }
    else
    {
        auto any = m[0];

        for (int i = 1; i < (int) (sizeof (m) / sizeof (m[0])); ++i)
            any |= m[i];

        return any != 0;
    }
}

} // namespace korvane::lanes

#pragma GCC diagnostic pop
