// Eight voices' high-resolution filters side by side.

#include "ZdfFilter.h"
#include "InstructionSet.h"
#include "VoiceLanes.h"

#include <cstring>

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{

using namespace lanes;

// Loads the states of up to eight filters into two four-wide double vectors, runs every sample
// through the same two trapezoidal passes as process() with each lane's own coefficients from the
// rows, and stores the states back only into the count real filters.
void ZdfFilter::processLanes (ZdfFilter* const* filters, int count, int mode, const float* input,
                              const CoefficientRows& coefficients, const float* gain, float* out, int stride,
                              int length) noexcept
{
    runKernel ([&] () __attribute__ ((always_inline))
    {
        // Four lanes to a vector of doubles, two vectors for the eight filters.
        Doubles ic1[2] {}, ic2[2] {};

        // Lanes past count repeat the last filter and are never written back.
        for (int lane = 0; lane < maxLanes; ++lane)
        {
            // count must be at least 1: with count 3, lanes 3..7 all start from filter 2's states,
            // and what they compute is never stored back.
            const auto& f = *filters[lane < count ? lane : count - 1];
            // lane / 4 picks the vector and lane % 4 the element, so lane 5 is element 1 of the
            // second vector.
            ic1[lane / 4][lane % 4] = f.ic1;
            ic2[lane / 4][lane % 4] = f.ic2;
        }

        for (int i = 0; i < length; ++i)
        {
            const int row = i * stride;
            const Floats8 x8 = loadRow<Floats8> (input + row);
            Floats result[2];

            for (int half = 0; half < 2; ++half)
            {
                // The second half reads lanes 4..7 of each coefficient row and the upper four
                // floats of the input row.
                const int at = row + 4 * half;
                const Doubles a1 = loadRow<Doubles> (coefficients.a1 + at);
                const Doubles a2 = loadRow<Doubles> (coefficients.a2 + at);
                const Doubles a3 = loadRow<Doubles> (coefficients.a3 + at);
                const Doubles x = __builtin_convertvector (half == 0 ? __builtin_shufflevector (x8, x8, 0, 1, 2, 3)
                                                                     : __builtin_shufflevector (x8, x8, 4, 5, 6, 7), Doubles);
                Doubles bandOut {}, lowOut {};
                Doubles& c1 = ic1[half];
                Doubles& c2 = ic2[half];

                for (int pass = 0; pass < 2; ++pass)
                {
                    // Per pass, v3 = x - ic2, band = a1·ic1 + a2·v3 and low = ic2 + a2·ic1 +
                    // a3·v3, then each state becomes twice its output minus its old value; only
                    // the second pass's outputs are used.
                    const Doubles diff = x - c2;
                    bandOut = a1 * c1 + a2 * diff;
                    lowOut = c2 + a2 * c1 + a3 * diff;
                    c1 = flushTiny (splat (2.0) * bandOut - c1);
                    c2 = splat (2.0) * lowOut - c2;
                    // The low-pass state is zeroed per lane where its product with a2 tests tiny,
                    // not where the state itself does.
                    c2 = isTiny (c2 * a2) ? Doubles {} : c2;
                }

                Doubles chosen;

                // Any mode other than 0 or 1 computes the high-pass x - k·band - low; an invalid
                // mode is then silenced below.
                if (mode == 0)
                    chosen = lowOut;
                else if (mode == 1)
                    chosen = bandOut;
                else
                    chosen = x - loadRow<Doubles> (coefficients.damping + at) * bandOut - lowOut;

                result[half] = flushTiny (__builtin_convertvector (chosen * splat (1.2), Floats));
            }

            // Any other mode gives silence while the states run on, as process() does.
            const Floats8 y = (mode >= 0 && mode <= 2) ? __builtin_shufflevector (result[0], result[1], 0, 1, 2, 3, 4, 5, 6, 7)
                                                       : Floats8 {};
            const Floats8 scaled = y * loadRow<Floats8> (gain + row);
            // Writes all eight slots of the row, lanes past count included, which is why each row
            // needs room for maxLanes.
            std::memcpy (out + row, &scaled, sizeof (scaled));
        }

        // Only the first count lanes go back to filters; the padding lanes' states are dropped.
        for (int lane = 0; lane < count; ++lane)
        {
            auto& f = *filters[lane];
            f.ic1 = ic1[lane / 4][lane % 4];
            f.ic2 = ic2[lane / 4][lane % 4];
        }
    });
}

} // namespace korvane
