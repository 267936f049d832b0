// Four voices' classic filters side by side.

#include "ClassicFilter.h"
#include "VoiceLanes.h"

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{

using namespace lanes;

namespace
{
    /** flushLowState() of each lane. */
    template <typename Vector>
    KORVANE_LANE_INLINE Vector flushLowState (Vector low, Vector coefficient) noexcept
    {
        using Scalar = decltype (low[0] + 0);
        return magnitude (low * coefficient) < splat ((Scalar) kTinyThreshold) ? Vector {} : low;
    }
}

KORVANE_LANE_CLONES
void ClassicFilter::processLanes (ClassicFilter* const* filters, int count, const float* const* input,
                                  const double* const* coefficients, const float* const* gain,
                                  float* const* out, int length) noexcept
{
    const ClassicFilter& settings = *filters[0];
    Floats inputMemory {}, dcState {}, colourBand {}, colourLow {};
    Doubles band {}, low {};

    // Lanes past count repeat the last filter and are never written back.
    const float* in[width];
    const double* g[width];
    const float* gains[width];

    for (int lane = 0; lane < width; ++lane)
    {
        const int from = lane < count ? lane : count - 1;
        const auto& f = *filters[from];
        inputMemory[lane] = f.inputMemory;
        dcState[lane] = f.dcState;
        colourBand[lane] = f.colourBand;
        colourLow[lane] = f.colourLow;
        band[lane] = f.band;
        low[lane] = f.low;
        in[lane] = input[from];
        g[lane] = coefficients[from];
        gains[lane] = gain[from];
    }

    const Floats drive = splat (settings.drive), twiceDrive = splat (2.0f * settings.drive);
    const Floats fourTimesDrive = splat (4.0f * settings.drive), crunch = splat (settings.crunch);
    const Floats dcCoefficient = splat (settings.dcCoefficient);
    const Floats colourCoefficient = splat (settings.colourCoefficient);
    const Doubles damping = splat ((double) settings.damping);
    const int mode = settings.mode;
    Floats output {};

    for (int i = 0; i < length; ++i)
    {
        const Floats x { in[0][i], in[1][i], in[2][i], in[3][i] };
        const Floats driveIn = x + splat (0.4f) * inputMemory;
        inputMemory = flushTiny (driveIn);

        // Soft clip: a parabola up to ±2w, flat at ±w beyond (NaN takes -w, as in process()).
        const Floats size = magnitude (driveIn);
        const Floats parabola = driveIn - driveIn * size / fourTimesDrive;
        const Floats flat = driveIn > Floats {} ? drive : -drive;
        const Floats driven = (size <= twiceDrive ? parabola : flat) * crunch;

        const Floats u = driven - dcState;
        dcState = flushTiny (dcState + dcCoefficient * u);

        const Floats h = u - splat (0.4f) * colourBand - colourLow;
        colourBand = flushTiny (colourBand + colourCoefficient * h);
        colourLow = flushLowState (colourLow + colourCoefficient * colourBand, colourCoefficient);

        const Doubles integrator { g[0][i], g[1][i], g[2][i], g[3][i] };
        const Doubles filterIn = __builtin_convertvector (u + splat (0.16f) * colourBand, Doubles);
        const Doubles hp = filterIn - (damping * band + low);
        band = flushTiny (band + integrator * hp);
        low = flushLowState (low + integrator * band, integrator);

        const Doubles chosen = mode == 0 ? low : (mode == 1 ? band : hp);
        output = flushTiny (__builtin_convertvector (chosen, Floats));

        const Floats scaled = output * Floats { gains[0][i], gains[1][i], gains[2][i], gains[3][i] };

        for (int lane = 0; lane < count; ++lane)
            out[lane][i] = scaled[lane];
    }

    for (int lane = 0; lane < count; ++lane)
    {
        auto& f = *filters[lane];
        f.inputMemory = inputMemory[lane];
        f.dcState = dcState[lane];
        f.colourBand = colourBand[lane];
        f.colourLow = colourLow[lane];
        f.band = band[lane];
        f.low = low[lane];

        if (length > 0)
            f.lastOutput = output[lane];
    }
}

} // namespace korvane
