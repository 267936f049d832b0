#include "ClassicFilter.h"

#include "DspUtil.h"
#include "VoiceLanes.h"
#include "NoteTable.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    constexpr float kTwoPiApprox = 6.28319f;
    constexpr double kStabilityMargin = 0.9;

    /** Flushes the low-pass integrator of a two-integrator loop. Flushing it only below
        kTinyThreshold could leave it stuck: once its feedback into the band integrator
        (coefficient × low) falls below the threshold, the band state is flushed every
        sample and nothing drains the low state any more. So it goes to 0 as soon as that
        feedback would be flushed, a level still far below anything audible. */
    template <typename Type>
    Type flushLowState (Type low, Type coefficient) noexcept
    {
        return std::abs (low * coefficient) < (Type) kTinyThreshold ? Type (0) : low;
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

float ClassicFilter::process (float x) noexcept
{
    const float in = x + 0.4f * inputMemory;
    inputMemory = flushTiny (in);

    // Soft clip: a parabola up to ±2w, flat at ±w beyond.
    float driven;

    if (std::abs (in) <= 2.0f * drive)
        driven = in - in * std::abs (in) / (4.0f * drive);
    else
        driven = in > 0.0f ? drive : -drive;

    driven *= crunch;

    const float u = driven - dcState;
    dcState = flushTiny (dcState + dcCoefficient * u);

    const float h = u - 0.4f * colourBand - colourLow;
    colourBand = flushTiny (colourBand + colourCoefficient * h);
    colourLow = flushLowState (colourLow + colourCoefficient * colourBand, colourCoefficient);

    const double input = (double) (u + 0.16f * colourBand);
    const double hp = input - ((double) damping * band + low);
    band = flushTiny (band + g * hp);
    low = flushLowState (low + g * band, g);

    switch (mode)
    {
        case 0:  lastOutput = flushTiny ((float) low);  break;
        case 1:  lastOutput = flushTiny ((float) band); break;
        case 2:  lastOutput = flushTiny ((float) hp);   break;
        default: break;
    }

    return lastOutput;
}

KORVANE_LANE_CLONES
void ClassicFilter::processAndAdd (const float* input, const float* control, int updatePhase,
                             const float* gain, float* sum, int numSamples, int stride) noexcept
{
    // A local copy keeps the state in registers through the loop.
    ClassicFilter f = *this;

    for (int i = 0, phase = 0; i < numSamples; ++i)
    {
        if (phase == updatePhase)
            f.updateCutoff (control[i * stride]);

        if (++phase == 3)
            phase = 0;

        sum[i] += f.process (input[i * stride]) * gain[i * stride];
    }

    *this = f;
}

void ClassicFilter::reset() noexcept
{
    inputMemory = 0.0f;
    dcState = 0.0f;
    colourBand = colourLow = 0.0f;
    band = low = 0.0;
    lastOutput = 0.0f;
}

} // namespace korvane
