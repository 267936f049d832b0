#include "ZdfFilter.h"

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
    constexpr float kMaxCutoffHz = 8000.0f;

    // Key tracking at the lowest note and s = 0 gives about 3.5 Hz; this floor only
    // keeps the tangent positive for inputs the control path cannot produce (NaN).
    constexpr float kMinCutoffHz = 1.0f;

    constexpr double kPi = 3.141592653589793;
}

ZdfFilter::ZdfFilter() noexcept
{
    prepare (44100.0f);
}

void ZdfFilter::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    coefficientsCurrent = false;
    updateCoefficients (lastS, lastR);
    reset();
}

void ZdfFilter::setNote (int note) noexcept
{
    noteIndex = std::clamp (note, 48, 175) - 48;
}

void ZdfFilter::updateCoefficients (float s, float r) noexcept
{
    lastS = s;
    lastR = r;

    float x = s * s;
    float base = 0.0f;

    if (keyTracking)
    {
        x = (x + 0.02f) * 0.06f * NoteTable::get()[noteIndex];
        base = -100.0f;
    }

    // The tangent below runs at twice the sample rate; 0.45 of that rate keeps it
    // finite for rates under 17.8 kHz, which the engine (>= 16 kHz) could be given.
    const float upper = std::min (kMaxCutoffHz, 0.9f * sampleRate);
    const float wanted = std::min (x * 8000.0f + 25.0f + base, upper);
    const float newCutoffHz = wanted > kMinCutoffHz ? wanted : kMinCutoffHz;

    const float resonance = r > 0.0f ? std::min (r, 1.0f) : 0.0f;
    const float newK = 2.0f - 2.0f * 0.992f * resonance;

    // A held note with a settled control asks for the same cutoff over and over:
    // the tangent and the coefficients would come out the same.
    if (coefficientsCurrent && sameBits (newCutoffHz, cutoffHz) && sameBits (newK, k))
        return;

    cutoffHz = newCutoffHz;
    k = newK;
    coefficientsCurrent = true;

    g = std::tan (kPi * (double) cutoffHz / (2.0 * (double) sampleRate));
    a1 = 1.0 / (1.0 + g * (g + (double) k));
    a2 = g * a1;
    a3 = g * a2;
}

float ZdfFilter::process (float input, int mode) noexcept
{
    const double x = input;
    double bandOut = 0.0, lowOut = 0.0;

    for (int pass = 0; pass < 2; ++pass)
    {
        const double diff = x - ic2;
        bandOut = a1 * ic1 + a2 * diff;
        lowOut = ic2 + a2 * ic1 + a3 * diff;
        ic1 = flushTiny (2.0 * bandOut - ic1);
        ic2 = 2.0 * lowOut - ic2;

        // Once ic2 only feeds a flushed amount into ic1, drop it too instead of letting
        // it creep down by the tiny a3 per pass.
        if (std::abs (ic2 * a2) < (double) kTinyThreshold)
            ic2 = 0.0;
    }

    double out;

    switch (mode)
    {
        case 0:  out = lowOut; break;
        case 1:  out = bandOut; break;
        case 2:  out = x - (double) k * bandOut - lowOut; break;
        default: return 0.0f;
    }

    return flushTiny ((float) (out * 1.2));
}

void ZdfFilter::processAndAdd (const float* input, const float* control, int updatePhase, float resonance, int mode,
                             const float* gain, float* sum, int numSamples, int stride) noexcept
{
    runKernel ([&] () __attribute__ ((always_inline))
    {
        // A local copy keeps the state in registers through the loop.
        ZdfFilter f = *this;

        for (int i = 0, phase = 0; i < numSamples; ++i)
        {
            if (phase == updatePhase)
                f.updateCoefficients (control[i * stride], resonance);

            if (++phase == 3)
                phase = 0;

            sum[i] += f.process (input[i * stride], mode) * gain[i * stride];
        }

        *this = f;
    });
}

void ZdfFilter::reset() noexcept
{
    ic1 = ic2 = 0.0;
}

// Filters side by side, each lane with process()'s operations, the eight lanes in the
// pieces the kernel's copy holds doubles in (DoubleLanes).
void ZdfFilter::processLanes (ZdfFilter* const* filters, int count, int mode, const float* input,
                              const CoefficientRows& coefficients, const float* gain, float* out, int stride,
                              int length) noexcept
{
    runKernel<InstructionSet::avx512> ([&] (auto set) __attribute__ ((always_inline))
    {
        using Piece = DoubleLanes<decltype (set)>;
        constexpr int pieces = piecesOfEight<Piece>, pieceWidth = widthOf<Piece>;
        Piece ic1[pieces] {}, ic2[pieces] {};

        // Lanes past count repeat the last filter and are never written back.
        for (int lane = 0; lane < maxLanes; ++lane)
        {
            const auto& f = *filters[lane < count ? lane : count - 1];
            ic1[lane / pieceWidth][lane % pieceWidth] = f.ic1;
            ic2[lane / pieceWidth][lane % pieceWidth] = f.ic2;
        }

        for (int i = 0; i < length; ++i)
        {
            const int row = i * stride;
            const Floats8 x8 = loadRow<Floats8> (input + row);
            Piece scaled[pieces];

            for (int p = 0; p < pieces; ++p)
            {
                const int at = row + pieceWidth * p;
                const Piece a1 = loadRow<Piece> (coefficients.a1 + at);
                const Piece a2 = loadRow<Piece> (coefficients.a2 + at);
                const Piece a3 = loadRow<Piece> (coefficients.a3 + at);
                const Piece x = toDoubles<Piece> (x8, p);
                const Piece two = splat<Piece> (2.0);
                Piece bandOut {}, lowOut {};
                Piece& c1 = ic1[p];
                Piece& c2 = ic2[p];

                for (int pass = 0; pass < 2; ++pass)
                {
                    const Piece diff = x - c2;
                    bandOut = a1 * c1 + a2 * diff;
                    lowOut = c2 + a2 * c1 + a3 * diff;
                    c1 = flushTiny (two * bandOut - c1);
                    c2 = two * lowOut - c2;
                    c2 = isTiny (c2 * a2) ? Piece {} : c2;
                }

                Piece chosen;

                if (mode == 0)
                    chosen = lowOut;
                else if (mode == 1)
                    chosen = bandOut;
                else
                    chosen = x - loadRow<Piece> (coefficients.damping + at) * bandOut - lowOut;

                scaled[p] = chosen * splat<Piece> (1.2);
            }

            // Any other mode gives silence while the states run on, as process() does.
            const Floats8 y = (mode >= 0 && mode <= 2) ? flushTiny (toFloats<Floats8> (scaled)) : Floats8 {};
            const Floats8 result = y * loadRow<Floats8> (gain + row);
            std::memcpy (out + row, &result, sizeof (result));
        }

        for (int lane = 0; lane < count; ++lane)
        {
            auto& f = *filters[lane];
            f.ic1 = ic1[lane / pieceWidth][lane % pieceWidth];
            f.ic2 = ic2[lane / pieceWidth][lane % pieceWidth];
        }
    });
}

} // namespace korvane
