#pragma once

#include <algorithm>
#include <memory>

namespace korvane
{

/** One delay line of the echo: 131072 samples allocated at construction, a write index,
    and a read delay that glides slowly toward its target so that delay changes bend the
    pitch instead of clicking.

    Reads use 4-point Catmull-Rom interpolation around the fractional read position
    (write index - delay); all indexes wrap modulo the line length. */
class EchoLine
{
public:
    static constexpr int length = 131072;
    static constexpr int indexMask = length - 1;

    EchoLine();

    /** Sets the delay the read position glides toward, in samples; limited to
        4..131071 so the interpolation never reads a sample not yet written. */
    void setTargetDelay (float samples) noexcept    { target = limitDelay (samples); }

    /** Jumps to a delay at once (target and smoothed), in samples, limited as above. */
    void setDelay (float samples) noexcept          { target = delay = limitDelay (samples); }

    /** Moves the smoothed delay 0.000025 of the way to its target (one sample's worth). */
    void smoothDelay() noexcept    { delay += (target - delay) * 0.000025; }

    /** Reads the line at the current smoothed delay. */
    float read() const noexcept
    {
        auto position = (double) writeIndex - delay;

        if (position < 0.0)
            position += (double) length;

        const auto whole = (int) position;
        const auto t = (float) (position - (double) whole);

        const float pm1 = buffer[(size_t) ((whole - 1) & indexMask)];
        const float p0  = buffer[(size_t) (whole & indexMask)];
        const float p1  = buffer[(size_t) ((whole + 1) & indexMask)];
        const float p2  = buffer[(size_t) ((whole + 2) & indexMask)];

        const float c1 = (p1 - pm1) * 0.5f;
        const float c2 = pm1 - 2.5f * p0 + 2.0f * p1 - 0.5f * p2;
        const float c3 = 1.5f * (p0 - p1) + 0.5f * (p2 - pm1);

        return ((c3 * t + c2) * t + c1) * t + p0;
    }

    /** Writes one sample at the write index and advances it. */
    void write (float sample) noexcept
    {
        buffer[(size_t) writeIndex] = sample;
        writeIndex = (writeIndex + 1) & indexMask;
    }

    /** Zeroes the stored samples; the write index and delays are kept. */
    void clear() noexcept;

    /** Zeroes the last `count` samples written (all of them from `length` on), for a
        caller that knows nothing else was written since the line was last clear. */
    void clearLast (int count) noexcept;

    /** Whether every stored sample is exactly 0 (a slow scan, for checks only). */
    bool isSilent() const noexcept;

private:
    static double limitDelay (float samples) noexcept
    {
        // Written so that NaN gives the shortest delay.
        return samples > 4.0f ? (double) std::min (samples, (float) (length - 1)) : 4.0;
    }

    std::unique_ptr<float[]> buffer;
    int writeIndex = 0;
    // Double precision: a float delay of thousands of samples could not take the
    // 0.000025 glide steps and would stall short of its target.
    double target = 4.0, delay = 4.0;
};

} // namespace korvane
