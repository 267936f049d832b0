#pragma once

#include "DspUtil.h"

#include <cmath>

namespace korvane
{

/** A second-order filter from the audio-cookbook formulas, run in direct form I
    (y = b0·x + b1·x1 + b2·x2 - a1·y1 - a2·y2) with its four memories flushed to 0 below
    kTinyThreshold.

    The echo uses two with a very low Q, where α = sin (ω) / 0.2 (Q = 0.1), so each is
    two real poles: a gentle slope rather than a corner. */
class CookbookBiquad
{
public:
    /** Cookbook low-pass; frequency in hertz, 0 < frequency < sampleRate / 2. */
    static CookbookBiquad lowPass (float sampleRate, float frequency, float q) noexcept
    {
        const auto w = omega (sampleRate, frequency);
        const auto cosW = std::cos (w);
        const auto alpha = std::sin (w) / (2.0 * q);
        return fromUnnormalised ((1.0 - cosW) * 0.5, 1.0 - cosW, (1.0 - cosW) * 0.5,
                                 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
    }

    /** Cookbook high-pass; frequency in hertz, 0 < frequency < sampleRate / 2. */
    static CookbookBiquad highPass (float sampleRate, float frequency, float q) noexcept
    {
        const auto w = omega (sampleRate, frequency);
        const auto cosW = std::cos (w);
        const auto alpha = std::sin (w) / (2.0 * q);
        return fromUnnormalised ((1.0 + cosW) * 0.5, -(1.0 + cosW), (1.0 + cosW) * 0.5,
                                 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
    }

    float process (float x) noexcept
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = flushTiny (x);
        y2 = y1;
        y1 = flushTiny (y);
        return y1;
    }

    /** Clears the four memories. */
    void reset() noexcept    { x1 = x2 = y1 = y2 = 0.0f; }

private:
    static double omega (float sampleRate, float frequency) noexcept
    {
        return 2.0 * 3.141592653589793 * (double) frequency / (double) sampleRate;
    }

    static CookbookBiquad fromUnnormalised (double nb0, double nb1, double nb2,
                                            double na0, double na1, double na2) noexcept
    {
        CookbookBiquad f;
        f.b0 = (float) (nb0 / na0);
        f.b1 = (float) (nb1 / na0);
        f.b2 = (float) (nb2 / na0);
        f.a1 = (float) (na1 / na0);
        f.a2 = (float) (na2 / na0);
        return f;
    }

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

} // namespace korvane
