#include "CutoffControl.h"

#include "DspUtil.h"

namespace korvane
{

void CutoffControl::prepare (float sampleRate) noexcept
{
    kappa = (float) (kTwoPi * 10.0 * 3.0 / (double) sampleRate);
}

float CutoffControl::update (float envelope2, float lfo) noexcept
{
    const float m = envelope2 * (2.0f * envelopeDepth - 1.0f)
                  + (2.0f * lfoDepth - 1.0f) * (lfo + 1.0f) * 0.5f
                  + cutoff;

    if (smoothing)
        smoothed = smoothed + (m - smoothed) * kappa;
    else
        smoothed = (m + smoothed) * 0.5f;

    smoothed = flushTiny (smoothed);
    return smoothed;
}

} // namespace korvane
