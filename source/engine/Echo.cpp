#include "Echo.h"

#include "DspUtil.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    constexpr float kLineMultipliers[3] = { 7.0f, 5.0f, 3.0f };

    // Keeps the cookbook designs below Nyquist at low sample rates.
    float designFrequency (float frequency, float sampleRate) noexcept
    {
        return std::min (frequency, 0.45f * sampleRate);
    }
}

Echo::Echo (float rate)
    : sampleRate (rate),
      lowPass (CookbookBiquad::lowPass (rate, designFrequency (3500.0f, rate), 0.1f)),
      highPass (CookbookBiquad::highPass (rate, designFrequency (200.0f, rate), 0.1f))
{
    // Start where a silent echo settles, so the first echoes sit at 140, 100 and 60 ms.
    const float baseDelay = baseDelayMs * sampleRate * 0.001f;

    for (int i = 0; i < 3; ++i)
        lines[i].setDelay (kLineMultipliers[i] * baseDelay);

    lfo.setShape (Lfo::sampleAndHold);
    lfo.setIncrement (20.0f / std::max (22050.0f, sampleRate));
}

float Echo::process (float y, float amount, RandomSource& random) noexcept
{
    for (auto& line : lines)
        line.smoothDelay();

    const float taps = flushTiny (lines[0].read() + lines[1].read() - lines[2].read());
    const float f = highPass.process (lowPass.process (taps));

    const float h = lfo.step (random);
    const float baseDelay = (baseDelayMs + 5.0f * h * std::abs (2.5f * f)) * sampleRate * 0.001f;

    for (int i = 0; i < 3; ++i)
        lines[i].setTargetDelay (kLineMultipliers[i] * baseDelay);

    const float w = flushTiny (amount * y - (amount + 1.6f) * f);

    for (auto& line : lines)
        line.write (w);

    ++writtenSinceClear;

    return (1.0f - 0.5f * amount) * y + 0.6f * f;
}

int Echo::callsBeforeRandomDraw (int limit) const noexcept
{
    // The LFO's steps do not depend on the signal: a copy of it shows when it will draw.
    Lfo ahead = lfo;
    RandomSource probe;
    const RandomSource untouched = probe;

    for (int call = 0; call < limit; ++call)
    {
        ahead.advance (probe);

        if (! probe.sameState (untouched))
            return call;
    }

    return limit;
}

void Echo::clear() noexcept
{
    for (auto& line : lines)
        line.clearLast ((int) std::min (writtenSinceClear, (std::uint64_t) EchoLine::length));

    writtenSinceClear = 0;
    lowPass.reset();
    highPass.reset();
}

} // namespace korvane
