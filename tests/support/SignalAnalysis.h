#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace korvane::test
{

/** Frequency of a periodic signal from its falling zero crossings (mean removed,
    with hysteresis so that ripple near zero does not count), interpolated between
    samples. Returns 0 when fewer than two crossings are found. */
inline double measureFrequency (const std::vector<float>& x, double sampleRate, double hysteresis = 0.02)
{
    if (x.empty())
        return 0.0;

    double mean = 0.0;

    for (float v : x)
        mean += v;

    mean /= (double) x.size();

    double peak = 0.0;

    for (float v : x)
        peak = std::fmax (peak, std::abs (v - mean));

    const double h = hysteresis * peak;
    bool armed = false;
    double first = -1.0, last = -1.0;
    int count = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        const double a = x[i - 1] - mean, b = x[i] - mean;

        if (a > h)
            armed = true;

        if (armed && a > 0.0 && b <= 0.0)
        {
            const double t = (double) (i - 1) + a / (a - b);

            if (first < 0.0)
                first = t;

            last = t;
            ++count;
            armed = false;
        }
    }

    return count < 2 ? 0.0 : (double) (count - 1) * sampleRate / (last - first);
}

inline float peakOf (const std::vector<float>& x)
{
    float p = 0.0f;

    for (float v : x)
        p = std::fmax (p, std::abs (v));

    return p;
}

inline float rmsOf (const std::vector<float>& x)
{
    double sum = 0.0;

    for (float v : x)
        sum += (double) v * v;

    return x.empty() ? 0.0f : (float) std::sqrt (sum / (double) x.size());
}

/** Amplitude of the component at freq hertz: a single bin of a Fourier transform
    over the whole signal, Hann-windowed so that neighbouring components leak little. */
inline double componentAmplitude (const std::vector<float>& x, double freq, double sampleRate)
{
    const double pi = 3.14159265358979323846;
    const double n = (double) x.size();
    double re = 0.0, im = 0.0, windowSum = 0.0;

    for (size_t i = 0; i < x.size(); ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / n);
        const double phase = 2.0 * pi * freq * (double) i / sampleRate;
        re += w * x[i] * std::cos (phase);
        im += w * x[i] * std::sin (phase);
        windowSum += w;
    }

    return windowSum > 0.0 ? 2.0 * std::sqrt (re * re + im * im) / windowSum : 0.0;
}

} // namespace korvane::test
