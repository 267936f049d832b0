/*
 * Sets κ for a 10 Hz one-pole updated every third sample.
 */
#include "CutoffControl.h"

#include "DspUtil.h"

namespace korvane
{

void CutoffControl::prepare (float sampleRate) noexcept
{
    kappa = (float) (kTwoPi * 10.0 * 3.0 / (double) sampleRate);
}

} // namespace korvane
