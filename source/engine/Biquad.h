#pragma once

#include <juce_dsp/juce_dsp.h>

namespace korvane
{

/** A second-order section in transposed direct form II, for the output stage's
    fixed filters.

    Designed with the framework's coefficient makers and computed in exactly the
    order of its IIR filter's processSample for order 2, so the results are the
    same bits, without the generic per-sample loop over the filter order. */
class Biquad
{
public:
    explicit Biquad (const juce::dsp::IIR::Coefficients<float>::Ptr& design) noexcept
    {
        // Normalised as b0, b1, b2, a1, a2.
        const float* c = design->getRawCoefficients();
        b0 = c[0];
        b1 = c[1];
        b2 = c[2];
        a1 = c[3];
        a2 = c[4];
    }

    float process (float x) noexcept
    {
        const float y = (b0 * x) + s0;
        s0 = (b1 * x) - (a1 * y) + s1;
        s1 = (b2 * x) - (a2 * y);
        return y;
    }

    /** Zeroes both states. */
    void reset() noexcept                  { s0 = 0.0f; s1 = 0.0f; }

    /** Sets states within ±1e-8 (and NaN) to zero, as the framework's snapToZero. */
    void snapToZero() noexcept
    {
        snap (s0);
        snap (s1);
    }

    /** Whether both states are +0, the only state in which silence in gives +0 out
        and leaves the states as they are. */
    bool isClear() const noexcept
    {
        return isPositiveZero (s0) && isPositiveZero (s1);
    }

private:
    static void snap (float& s) noexcept
    {
        if (! (s < -1.0e-8f || s > 1.0e-8f))
            s = 0.0f;
    }

    static bool isPositiveZero (float s) noexcept
    {
        return __builtin_bit_cast (unsigned int, s) == 0u;
    }

    float b0, b1, b2, a1, a2;
    float s0 = 0.0f, s1 = 0.0f;
};

} // namespace korvane
