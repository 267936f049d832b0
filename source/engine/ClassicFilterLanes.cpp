// Four voices' classic filters side by side.

#include "ClassicFilter.h"
#include "InstructionSet.h"
#include "VoiceLanes.h"

#include <cstring>

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{

using namespace lanes;

namespace
{
    /** flushLowState() of each lane. */
    template <typename Vector>
    [[gnu::always_inline]] inline Vector flushLowState (Vector low, Vector coefficient) noexcept
    {
        // A lane's low state goes to 0 as soon as its feedback into the band integrator (low ×
        // coefficient) would be flushed. Otherwise the band state would be flushed every sample
        // and nothing would drain the low state. Each lane decides on its own.
        return isTiny (low * coefficient) ? Vector {} : low;
    }

    constexpr int filterWidth = ClassicFilter::maxLanes;
    using FilterFloats = Floats8;

    /** The double-precision part of eight lanes, as two halves of four. */
    struct FilterDoubles
    {
        // Lanes 0..3 sit in half[0] and lanes 4..7 in half[1], so lane l is element l % 4 of
        // half[l / 4].
        Doubles half[2] {};

        // Widens the eight floats to doubles in lane order, elements 0..3 into the first half and
        // 4..7 into the second; every float converts to double exactly.
        [[gnu::always_inline]] inline static FilterDoubles fromFloats (FilterFloats x) noexcept
        {
            return { { __builtin_convertvector (__builtin_shufflevector (x, x, 0, 1, 2, 3), Doubles),
                       __builtin_convertvector (__builtin_shufflevector (x, x, 4, 5, 6, 7), Doubles) } };
        }

        // Rounds each double back to float and joins the halves, so lane l lands at index l again.
        [[gnu::always_inline]] inline FilterFloats toFloats() const noexcept
        {
            const Floats first = __builtin_convertvector (half[0], Floats);
            const Floats second = __builtin_convertvector (half[1], Floats);
            return __builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7);
        }

        [[gnu::always_inline]] inline double& operator[] (int lane) noexcept
        {
            // Lane 5, for example, is element 1 of half[1].
            return reinterpret_cast<double*> (&half[lane / 4])[lane % 4];
        }
    };

}

void ClassicFilter::processLanes (ClassicFilter* const* filters, int count, const float* input,
                                  const double* coefficients, const float* gain, float* out, int stride,
                                  int length) noexcept
{
    runKernel ([&] () __attribute__ ((always_inline))
    {
        // The filters share their settings, so drive, clip scale, fixed coefficients, damping and
        // mode are read from the first filter only and spread across all lanes.
        const ClassicFilter& settings = *filters[0];
        FilterFloats inputMemory {}, dcState {}, colourBand {}, colourLow {};
        FilterDoubles band, low;

        // Lanes past count repeat the last filter and are never written back.
        for (int lane = 0; lane < filterWidth; ++lane)
        {
            const auto& f = *filters[lane < count ? lane : count - 1];
            inputMemory[lane] = f.inputMemory;
            dcState[lane] = f.dcState;
            colourBand[lane] = f.colourBand;
            colourLow[lane] = f.colourLow;
            band[lane] = f.band;
            low[lane] = f.low;
        }

        const auto floats = [] (float x) { return splat<FilterFloats> (x); };
        const FilterFloats drive = floats (settings.drive), twiceDrive = floats (2.0f * settings.drive);
        const FilterFloats clipScale = floats (settings.clipScale), crunch = floats (settings.crunch);
        const FilterFloats dcCoefficient = floats (settings.dcCoefficient);
        const FilterFloats colourCoefficient = floats (settings.colourCoefficient);
        const Doubles damping = splat ((double) settings.damping);
        const int mode = settings.mode;
        FilterFloats output {};

        for (int i = 0; i < length; ++i)
        {
            const FilterFloats x = loadRow<FilterFloats> (input + i * stride);
            const FilterFloats driveIn = x + floats (0.4f) * inputMemory;
            inputMemory = flushTiny (driveIn);

            // Soft clip: a parabola up to ±2w, flat at ±w beyond (NaN takes -w, as in process()).
            const FilterFloats size = magnitude (driveIn);
            // Both branches are computed for every lane and the compare picks each lane's. With
            // drive 2 (clip scale 0.125), an input of 1 gives 1 - 1·1·0.125 = 0.875.
            const FilterFloats parabola = driveIn - driveIn * size * clipScale;
            const FilterFloats flat = driveIn > FilterFloats {} ? drive : -drive;
            const FilterFloats driven = (size <= twiceDrive ? parabola : flat) * crunch;

            const FilterFloats u = driven - dcState;
            // The 10 Hz DC blocker: its state follows the driven signal, and u is what is left
            // after removing it.
            dcState = flushTiny (dcState + dcCoefficient * u);

            const FilterFloats h = u - floats (0.4f) * colourBand - colourLow;
            colourBand = flushTiny (colourBand + colourCoefficient * h);
            colourLow = flushLowState (colourLow + colourCoefficient * colourBand, colourCoefficient);

            // The main filter in double precision, a half of the lanes at a time.
            const FilterDoubles filterIn = FilterDoubles::fromFloats (u + floats (0.16f) * colourBand);
            FilterDoubles chosen;

            for (int half = 0; half < 2; ++half)
            {
                Doubles& bandHalf = band.half[half];
                Doubles& lowHalf = low.half[half];
                // The integrator coefficients for lanes 4·half to 4·half + 3 come from the
                // caller's row for this sample. They are used instead of each filter's own g, so
                // cutoff changes between samples arrive through this row.
                const Doubles integrator = loadRow<Doubles> (coefficients + i * stride + 4 * half);
                const Doubles hp = filterIn.half[half] - (damping * bandHalf + lowHalf);
                bandHalf = flushTiny (bandHalf + integrator * hp);
                lowHalf = flushLowState (lowHalf + integrator * bandHalf, integrator);
                // A single mode serves every lane. Any value other than 0 or 1 takes the high-pass
                // output, which is why canProcessLanes() must hold for filters[0].
                chosen.half[half] = mode == 0 ? lowHalf : (mode == 1 ? bandHalf : hp);
            }

            // The output is flushed after rounding to float, as process() flushes its last output.
            output = flushTiny (chosen.toFloats());
            const FilterFloats scaled = output * loadRow<FilterFloats> (gain + i * stride);
            // The store always writes a full vector of lanes, so each row needs room for them even
            // when count is smaller.
            std::memcpy (out + i * stride, &scaled, sizeof (scaled));
        }

        // Only the first count lanes are written back; padded lanes repeat the last filter and are
        // dropped.
        for (int lane = 0; lane < count; ++lane)
        {
            auto& f = *filters[lane];
            f.inputMemory = inputMemory[lane];
            f.dcState = dcState[lane];
            f.colourBand = colourBand[lane];
            f.colourLow = colourLow[lane];
            f.band = band[lane];
            f.low = low[lane];

            // With no samples, output still holds its initial zeros, so the last output is left as
            // it was.
            if (length > 0)
                f.lastOutput = output[lane];
        }
    });
}

} // namespace korvane
