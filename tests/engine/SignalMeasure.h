#pragma once

// Small measurements on signals for the engine tests: gain of a sine through a
// processor, the frequency of a ringing or periodic signal from its zero crossings,
// and a check for values that are not finite or not normal.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace signal_measure
{

constexpr double kPi = 3.141592653589793;

/** RMS gain of a processor for a sine: runs `settle` seconds, then measures over
    `measure` seconds (both rounded to whole periods by the caller's choice of times). */
inline double sineGain (const std::function<float (float)>& process, double frequency,
                        double sampleRate, double amplitude = 0.01,
                        double settle = 0.3, double measure = 0.2)
{
    const auto settleSamples = (int) (settle * sampleRate);
    const auto measureSamples = (int) (measure * sampleRate);
    double inEnergy = 0.0, outEnergy = 0.0;

    for (int n = 0; n < settleSamples + measureSamples; ++n)
    {
        const auto x = amplitude * std::sin (2.0 * kPi * frequency * n / sampleRate);
        const auto y = (double) process ((float) x);

        if (n >= settleSamples)
        {
            inEnergy += x * x;
            outEnergy += y * y;
        }
    }

    return std::sqrt (outEnergy / inEnergy);
}

/** Frequency in hertz of a signal from its upward zero crossings (interpolated),
    counted from sample `from` on; 0 if there are fewer than two crossings. */
inline double crossingFrequency (const std::vector<float>& signal, double sampleRate, size_t from = 0)
{
    double first = -1.0, last = -1.0;
    int count = 0;

    for (size_t n = std::max<size_t> (from, 1); n < signal.size(); ++n)
    {
        const double a = signal[n - 1], b = signal[n];

        if (a < 0.0 && b >= 0.0)
        {
            const double instant = (double) (n - 1) + a / (a - b);

            if (count == 0)
                first = instant;

            last = instant;
            ++count;
        }
    }

    return count < 2 ? 0.0 : (count - 1) * sampleRate / (last - first);
}

/** True for NaN, infinity and subnormal numbers. */
inline bool isAbnormal (float x)
{
    const auto kind = std::fpclassify (x);
    return kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL;
}

} // namespace signal_measure
