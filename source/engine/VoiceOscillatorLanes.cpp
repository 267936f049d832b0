// The oscillator sections of four voices side by side.

#include "KorvaneSynthVoice.h"
#include "VoiceLanes.h"

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{

using namespace lanes;

namespace
{
    /** One oscillator of four voices: read positions, steps and loop windows per lane. */
    struct OscillatorLanes
    {
        Doubles position {}, step {}, loopEnd {}, loopLength {};
        const float* table[width] {};

        /** Takes a player into a lane. The first read of the stretch wraps as often as
            it has to, as readAndAdvance() would, so every later read wraps at most once. */
        void load (int lane, double p, double increment, double end, double loop, const float* samples,
                   bool isRead) noexcept
        {
            if (isRead)
                while (p >= end)
                    p -= loop;

            position[lane] = p;
            step[lane] = increment;
            loopEnd[lane] = end;
            loopLength[lane] = loop;
            table[lane] = samples;
        }

        /** One read of each lane, as readAndAdvance() does it. */
        KORVANE_LANE_INLINE Floats read() noexcept
        {
            // Steps are shorter than the loop and the positions start inside their
            // windows (see renderLanes), so one wrap is all readAndAdvance() can do.
            const DoubleMask past = position >= loopEnd;
            position = position - (Doubles) ((DoubleMask) loopLength & past);

            const Ints index = __builtin_convertvector (position, Ints);
            const Floats fraction = __builtin_convertvector (position - __builtin_convertvector (index, Doubles), Floats);
            const Floats left { table[0][index[0]], table[1][index[1]], table[2][index[2]], table[3][index[3]] };
            const Floats right { table[0][index[0] + 1], table[1][index[1] + 1],
                                 table[2][index[2] + 1], table[3][index[3] + 1] };

            position += step;
            return left + (right - left) * fraction;
        }
    };
}

bool VoiceOscillators::canRenderLanes (const OscillatorMix& mix) const noexcept
{
    const auto ready = [] (const WavePlayer& o)
    {
        return o.hasSteadyTable() && o.increment < o.loopLengthAsDouble;
    };

    return (! mix.osc1On || ready (osc1)) && (! mix.osc2On || ready (osc2));
}

KORVANE_LANE_CLONES
void VoiceOscillators::renderLanes (VoiceOscillators* const* sections, int count, const OscillatorMix& mix,
                                    int length, float* const* out) noexcept
{
    OscillatorLanes lanes1, lanes2;
    Doubles y1 {}, y2 {}, coefficient {};

    // Lanes past count repeat the last section and are never written back.
    for (int lane = 0; lane < width; ++lane)
    {
        const auto& s = *sections[lane < count ? lane : count - 1];
        lanes1.load (lane, s.osc1.position, s.osc1.increment, s.osc1.loopEndAsDouble, s.osc1.loopLengthAsDouble,
                     s.osc1.table, mix.osc1On);
        lanes2.load (lane, s.osc2.position, s.osc2.increment, s.osc2.loopEndAsDouble, s.osc2.loopLengthAsDouble,
                     s.osc2.table, mix.osc2On);

        y1[lane] = s.decimation1;
        y2[lane] = s.decimation2;
        coefficient[lane] = s.coefficient;
    }

    const Doubles complement = splat (1.0) - coefficient;
    const Doubles tiny = splat ((double) kTinyThreshold);
    const Floats level1 = splat (mix.level1), level2 = splat (mix.level2);

    for (int k = 0; k < length; ++k)
    {
        Doubles x[4];

        for (int sub = 0; sub < 4; ++sub)
        {
            Floats v {};

            if (mix.osc1On)
                v = v + lanes1.read() * level1;

            if (mix.osc2On)
                v = v + lanes2.read() * level2;

            x[sub] = __builtin_convertvector (v, Doubles);
        }

        // decimate(): the chain without flushes, unless a value came near zero.
        const Doubles start1 = y1, start2 = y2;
        Doubles first {};
        DoubleMask tinySeen {};

        for (int sub = 0; sub < 4; ++sub)
        {
            y1 = complement * x[sub] + coefficient * y1;
            y2 = complement * y1 + coefficient * y2;
            tinySeen |= (magnitude (y1) < tiny) | (magnitude (y2) < tiny);

            if (sub == 0)
                first = y2;
        }

        // decimateFlushing() for every lane: where nothing was tiny the flushes change
        // nothing, so those lanes keep their results.
        if (__builtin_expect (anyLane (tinySeen), 0))
        {
            y1 = start1;
            y2 = start2;

            for (int sub = 0; sub < 4; ++sub)
            {
                y1 = flushTiny (complement * x[sub] + coefficient * y1);
                y2 = flushTiny (complement * y1 + coefficient * y2);

                if (sub == 0)
                    first = y2;
            }
        }

        const Floats output = __builtin_convertvector (first, Floats);

        for (int lane = 0; lane < count; ++lane)
            out[lane][k] = output[lane];
    }

    for (int lane = 0; lane < count; ++lane)
    {
        auto& s = *sections[lane];

        if (mix.osc1On)
            s.osc1.position = lanes1.position[lane];

        if (mix.osc2On)
            s.osc2.position = lanes2.position[lane];

        s.decimation1 = y1[lane];
        s.decimation2 = y2[lane];
    }
}

} // namespace korvane
