#include "EchoLine.h"

#include <algorithm>

namespace korvane
{

EchoLine::EchoLine() : buffer (new float[(size_t) length])
{
    clear();
}

double EchoLine::limitDelay (float samples) noexcept
{
    // Written so that NaN gives the shortest delay.
    return samples > 4.0f ? (double) std::min (samples, (float) (length - 1)) : 4.0;
}

void EchoLine::setTargetDelay (float samples) noexcept
{
    target = limitDelay (samples);
}

void EchoLine::setDelay (float samples) noexcept
{
    target = delay = limitDelay (samples);
}

float EchoLine::read() const noexcept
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

void EchoLine::clear() noexcept
{
    std::fill (buffer.get(), buffer.get() + length, 0.0f);
}

bool EchoLine::isSilent() const noexcept
{
    return std::all_of (buffer.get(), buffer.get() + length, [] (float v) { return v == 0.0f; });
}

} // namespace korvane
