#pragma once

#include <cstdint>

#include "CookbookBiquad.h"
#include "EchoLine.h"
#include "Lfo.h"
#include "RandomSource.h"

namespace korvane
{

/** The three-line "Weird Echo".

    Three lines A, B and C hold the same signal and are read at 7, 5 and 3 times a base
    delay D of 20 ms (so 140, 100 and 60 ms); their sum A + B - C passes a 3500 Hz
    low-pass and a 200 Hz high-pass (cookbook, Q 0.1) to give the echo signal f. The
    lines are fed e·y - (e + 1.6)·f: a strong inverted feedback, but the two low-Q
    filters take enough away that the echo dies by itself (about 1/e per half second at
    full amount). A sample-and-hold LFO (a new value five
    times a second) stretches D by 5·h·|2.5·f| ms, so loud echoes wander in pitch while a
    silent echo sits at exactly 20 ms. All memory is allocated at construction. */
class Echo
{
public:
    /** @param sampleRate  rate in hertz (> 0) */
    explicit Echo (float sampleRate);

    Echo (const Echo&) = delete;
    Echo& operator= (const Echo&) = delete;

    /** Runs one sample through the echo and returns the mix (1 - 0.5·e)·y + 0.6·f.
        @param y       the dry signal
        @param amount  the echo amount e, 0..1 (call only while it is above 0.0001)
        @param random  the engine's random source, for the echo LFO */
    float process (float y, float amount, RandomSource& random) noexcept;

    /** Zeroes the three lines and both filter memories; delays and the LFO are kept. */
    void clear() noexcept;

    /** How many of the next calls of process() (up to limit) leave the random source
        alone: the index of the first call whose LFO step draws a number, or limit. */
    int callsBeforeRandomDraw (int limit) const noexcept;

    /** The line 0 (A), 1 (B) or 2 (C). */
    const EchoLine& getLine (int index) const noexcept    { return lines[index]; }

    /** The base delay D in milliseconds when the echo signal is silent. */
    static constexpr float baseDelayMs = 20.0f;

private:
    float sampleRate;
    EchoLine lines[3];
    CookbookBiquad lowPass, highPass;
    Lfo lfo;
    // Samples written into the lines since they were last clear, so that clearing a
    // mostly idle echo does not zero 1.5 MB. 64 bits: it never wraps.
    std::uint64_t writtenSinceClear = EchoLine::length;
};

} // namespace korvane
