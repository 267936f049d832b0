#include "ClassicFilter.h"

#include "DspUtil.h"
#include "InstructionSet.h"
#include "NoteTable.h"
#include "VoiceLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{

using namespace lanes;

namespace
{
    constexpr float kTwoPiApprox = 6.28319f;
    constexpr double kStabilityMargin = 0.9;

    /** Flushes the low-pass integrator of a two-integrator loop. Flushing it only below
        kTinyThreshold could leave it stuck: once its feedback into the band integrator
        (coefficient × low) falls below the threshold, the band state is flushed every
        sample and nothing drains the low state any more. So it goes to 0 as soon as that
        feedback would be flushed, a level still far below anything audible. */
    template <typename Value>
    [[gnu::always_inline]] inline Value flushLowState (Value low, Value coefficient) noexcept
    {
        return isTiny (low * coefficient) ? Value {} : low;
    }
}

ClassicFilter::ClassicFilter() noexcept
{
    prepare (44100.0f);
}

void ClassicFilter::prepare (float sampleRate) noexcept
{
    coefficientRate = std::max (22050.0f, sampleRate);
    coefficientBase = (double) kTwoPiApprox / (double) coefficientRate;
    dcCoefficient = kTwoPiApprox * 10.0f / coefficientRate;
    colourCoefficient = kTwoPiApprox * 1000.0f / coefficientRate;
    updateStabilityLimit();
    updateIntegratorCoefficient();
    reset();
}

void ClassicFilter::setQuality (int quality) noexcept
{
    const bool crunchy = quality == 1;
    drive = crunchy ? 0.5f : 2.0f;
    clipScale = 1.0f / (4.0f * drive);
    crunch = crunchy ? 1.8f : 1.0f;
}

void ClassicFilter::setNote (int note) noexcept
{
    noteIndex = std::clamp (note, 48, 175) - 48;
}

void ClassicFilter::setResonance (float r) noexcept
{
    // NaN falls to the least resonant setting.
    const float limited = r > 0.3f ? std::min (r, 0.968f) : 0.3f;
    damping = 2.0f * (1.0f - limited);
    updateStabilityLimit();
    updateIntegratorCoefficient();
}

void ClassicFilter::updateStabilityLimit() noexcept
{
    // Poles of the two-integrator loop reach z = -1 when g² + 2·g·k = 4.
    const double k = damping;
    stableLimit = kStabilityMargin * (std::sqrt (k * k + 4.0) - k);
}

/** The flushes of process(): states below kTinyThreshold go to 0. */
struct ClassicFilter::Flushes
{
    template <typename Type>
    static Type state (Type x) noexcept                       { return flushTiny (x); }

    template <typename Type>
    static Type lowState (Type low, Type coefficient) noexcept { return flushLowState (low, coefficient); }
};

/** Instead of flushing, keeps the smallest magnitude each flush would test (a NaN
    never replaces it): while none is below kTinyThreshold the flushes would have
    changed nothing. */
struct ClassicFilter::TinyWatch
{
    float smallest = kTinyThreshold;
    double smallestDouble = (double) kTinyThreshold;

    float state (float x) noexcept
    {
        smallest = std::min (smallest, std::abs (x));
        return x;
    }

    double state (double x) noexcept
    {
        smallestDouble = std::min (smallestDouble, std::abs (x));
        return x;
    }

    template <typename Type>
    Type lowState (Type low, Type coefficient) noexcept
    {
        state (low * coefficient);
        return low;
    }

    bool sawTiny() const noexcept
    {
        return smallest < kTinyThreshold || smallestDouble < (double) kTinyThreshold;
    }
};

template <typename Keep>
[[gnu::always_inline]] inline float ClassicFilter::filterSample (float x, int outputMode, Keep& keep) noexcept
{
    const float in = x + 0.4f * inputMemory;
    inputMemory = keep.state (in);

    // Soft clip: a parabola up to ±2w, flat at ±w beyond.
    float driven;

    if (std::abs (in) <= 2.0f * drive)
        driven = in - in * std::abs (in) * clipScale;
    else
        driven = in > 0.0f ? drive : -drive;

    driven *= crunch;

    const float u = driven - dcState;
    dcState = keep.state (dcState + dcCoefficient * u);

    const float h = u - 0.4f * colourBand - colourLow;
    colourBand = keep.state (colourBand + colourCoefficient * h);
    colourLow = keep.lowState (colourLow + colourCoefficient * colourBand, colourCoefficient);

    const double input = (double) (u + 0.16f * colourBand);
    const double hp = input - ((double) damping * band + low);
    band = keep.state (band + g * hp);
    low = keep.lowState (low + g * band, g);

    switch (outputMode)
    {
        case 0:  lastOutput = keep.state ((float) low);  break;
        case 1:  lastOutput = keep.state ((float) band); break;
        case 2:  lastOutput = keep.state ((float) hp);   break;
        default: break;
    }

    return lastOutput;
}

float ClassicFilter::process (float x) noexcept
{
    Flushes flushes;
    return filterSample (x, mode, flushes);
}

template <typename Keep>
[[gnu::always_inline]] inline void ClassicFilter::processPiece (const float* input, const float* control, int updatePhase,
                                                      const float* gain, float* out, int numSamples, int stride,
                                                      int outputMode, Keep& keep) noexcept
{
    for (int i = 0, phase = 0; i < numSamples; ++i)
    {
        if (phase == updatePhase)
            updateCutoff (control[i * stride]);

        if (++phase == 3)
            phase = 0;

        out[i] = filterSample (input[i * stride], outputMode, keep) * gain[i * stride];
    }
}

void ClassicFilter::processAndAdd (const float* input, const float* control, int updatePhase,
                                   const float* gain, float* sum, int numSamples, int stride) noexcept
{
    runKernel ([&] () __attribute__ ((always_inline))
    {
        // The flushes change nothing while no state comes near kTinyThreshold, which is
        // nearly always: pieces run without them, keeping their tests off the feedback
        // paths, and only a piece that met a tiny value runs again with them.
        constexpr int pieceLength = 64;
        float outputs[pieceLength];

        for (int start = 0; start < numSamples; start += pieceLength)
        {
            const int length = std::min (pieceLength, numSamples - start);
            const int phase = (updatePhase + 3 - start % 3) % 3;
            const float* const in = input + start * stride;
            const float* const controls = control + start * stride;
            const float* const gains = gain + start * stride;

            // A local copy keeps the state in registers through the loop; each mode's
            // loop is its own, so that the output chosen is known in it.
            ClassicFilter f = *this;
            TinyWatch watch;

            switch (mode)
            {
                case 0:  f.processPiece (in, controls, phase, gains, outputs, length, stride, 0, watch); break;
                case 1:  f.processPiece (in, controls, phase, gains, outputs, length, stride, 1, watch); break;
                case 2:  f.processPiece (in, controls, phase, gains, outputs, length, stride, 2, watch); break;
                default: watch.smallest = 0.0f; break;    // a stray mode takes the plain loop
            }

            if (watch.sawTiny())
            {
                f = *this;
                Flushes flushes;
                f.processPiece (in, controls, phase, gains, outputs, length, stride, mode, flushes);
            }

            *this = f;

            for (int i = 0; i < length; ++i)
                sum[start + i] += outputs[i];
        }
    });
}

void ClassicFilter::reset() noexcept
{
    inputMemory = 0.0f;
    dcState = 0.0f;
    colourBand = colourLow = 0.0f;
    band = low = 0.0;
    lastOutput = 0.0f;
}

// Filters side by side, lane l holding filter l, each lane with process()'s operations.
template <typename FilterFloats, typename FilterDoubles>
[[gnu::always_inline]] inline void ClassicFilter::processLaneGroup (ClassicFilter* const* filters, int count,
                                                                   const float* input, const double* coefficients,
                                                                   const float* gain, float* out, int stride,
                                                                   int length) noexcept
{
    constexpr int filterWidth = widthOf<FilterFloats>;
    constexpr int pieceWidth = widthOf<FilterDoubles>, pieces = filterWidth / pieceWidth;
    const ClassicFilter& settings = *filters[0];
    FilterFloats inputMemory {}, dcState {}, colourBand {}, colourLow {};
    FilterDoubles band[pieces] {}, low[pieces] {};

    // Lanes past count repeat the last filter and are never written back.
    for (int lane = 0; lane < filterWidth; ++lane)
    {
        const auto& f = *filters[lane < count ? lane : count - 1];
        inputMemory[lane] = f.inputMemory;
        dcState[lane] = f.dcState;
        colourBand[lane] = f.colourBand;
        colourLow[lane] = f.colourLow;
        band[lane / pieceWidth][lane % pieceWidth] = f.band;
        low[lane / pieceWidth][lane % pieceWidth] = f.low;
    }

    const auto floats = [] (float x) __attribute__ ((always_inline)) { return splat<FilterFloats> (x); };
    const FilterFloats drive = floats (settings.drive), twiceDrive = floats (2.0f * settings.drive);
    const FilterFloats clipScale = floats (settings.clipScale), crunch = floats (settings.crunch);
    const FilterFloats dcCoefficient = floats (settings.dcCoefficient);
    const FilterFloats colourCoefficient = floats (settings.colourCoefficient);
    const FilterDoubles damping = splat<FilterDoubles> ((double) settings.damping);
    const int mode = settings.mode;
    FilterFloats output {};

    for (int i = 0; i < length; ++i)
    {
        const FilterFloats x = loadRow<FilterFloats> (input + i * stride);
        const FilterFloats driveIn = x + floats (0.4f) * inputMemory;
        inputMemory = flushTiny (driveIn);

        // Soft clip: a parabola up to ±2w, flat at ±w beyond (NaN takes -w, as in process()).
        const FilterFloats size = magnitude (driveIn);
        const FilterFloats parabola = driveIn - driveIn * size * clipScale;
        const FilterFloats flat = driveIn > FilterFloats {} ? drive : -drive;
        const FilterFloats driven = (size <= twiceDrive ? parabola : flat) * crunch;

        const FilterFloats u = driven - dcState;
        dcState = flushTiny (dcState + dcCoefficient * u);

        const FilterFloats h = u - floats (0.4f) * colourBand - colourLow;
        colourBand = flushTiny (colourBand + colourCoefficient * h);
        colourLow = flushLowState (colourLow + colourCoefficient * colourBand, colourCoefficient);

        // The main filter in double precision, a piece of the lanes at a time.
        const FilterFloats filterIn = u + floats (0.16f) * colourBand;
        FilterDoubles chosen[pieces];

        for (int p = 0; p < pieces; ++p)
        {
            const FilterDoubles integrator = loadRow<FilterDoubles> (coefficients + i * stride + pieceWidth * p);
            const FilterDoubles hp = toDoubles<FilterDoubles> (filterIn, p) - (damping * band[p] + low[p]);
            band[p] = flushTiny (band[p] + integrator * hp);
            low[p] = flushLowState (low[p] + integrator * band[p], integrator);
            chosen[p] = mode == 0 ? low[p] : (mode == 1 ? band[p] : hp);
        }

        output = flushTiny (toFloats<FilterFloats> (chosen));
        const FilterFloats scaled = output * loadRow<FilterFloats> (gain + i * stride);
        std::memcpy (out + i * stride, &scaled, sizeof (scaled));
    }

    for (int lane = 0; lane < count; ++lane)
    {
        auto& f = *filters[lane];
        f.inputMemory = inputMemory[lane];
        f.dcState = dcState[lane];
        f.colourBand = colourBand[lane];
        f.colourLow = colourLow[lane];
        f.band = band[lane / pieceWidth][lane % pieceWidth];
        f.low = low[lane / pieceWidth][lane % pieceWidth];

        if (length > 0)
            f.lastOutput = output[lane];
    }
}

void ClassicFilter::processLanes (ClassicFilter* const* filters, int count, const float* input,
                                  const double* coefficients, const float* gain, float* out, int stride,
                                  int length) noexcept
{
    runKernel<InstructionSet::avx512> ([&] (auto set) __attribute__ ((always_inline))
    {
        // Each filter's chains are long: the AVX-512 copy runs more than eight filters in
        // one pass, so that the chains of its two halves overlap. The other copies take
        // eight at a time; their registers would not hold sixteen.
        if constexpr (decltype (set)::value == InstructionSet::avx512)
        {
            if (count > 8)
                processLaneGroup<Floats16, Doubles8> (filters, count, input, coefficients, gain, out, stride, length);
            else
                processLaneGroup<Floats8, Doubles8> (filters, count, input, coefficients, gain, out, stride, length);
        }
        else
        {
            for (int first = 0; first < count; first += 8)
                processLaneGroup<Floats8, Doubles> (filters + first, std::min (8, count - first), input + first,
                                                    coefficients + first, gain + first, out + first, stride, length);
        }
    });
}

} // namespace korvane
