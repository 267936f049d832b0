// The oscillator section of a voice, and of many voices side by side.

#include "VoiceOscillators.h"

#include "DspUtil.h"
#include "InstructionSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{

using namespace lanes;

void VoiceOscillators::prepare (float sampleRate) noexcept
{
    double ratio = std::min (0.5, 19500.0 / (4.0 * (double) sampleRate));

    if (ratio < 1.0e-6)
        ratio = 1.0e-6;

    coefficient = std::exp (-kTwoPi * ratio);
}

bool VoiceOscillators::canRenderLanes (const OscillatorMix& mix) const noexcept
{
    const auto ready = [] (const WavePlayer& o)
    {
        return o.hasSteadyTable() && o.increment < o.loopLengthAsDouble;
    };

    return (! mix.osc1On || ready (osc1)) && (! mix.osc2On || ready (osc2));
}

// renderLanes() gives each section what nextSample() gives it, in two passes over a
// stretch. The first reads the oscillators of four sections at a time, lane l being
// section l; reads depend on each other only through their positions, so they overlap
// freely. The second runs the decimation of up to four such groups side by side: the
// stages are feedback chains, and independent chains keep the processor busy.
namespace
{
    constexpr int maxGroups = VoiceOscillators::maxLaneSections / width;

    // Longest piece of a stretch the passes take at once (the engine's stretches).
    constexpr int maxPiece = 32;

    typedef double Pairs __attribute__ ((vector_size (32)));
    typedef float FloatPairs __attribute__ ((vector_size (32)));

    /** Two neighbouring table samples as one 8-byte value. */
    [[gnu::always_inline]] inline double samplePair (const float* samples) noexcept
    {
        double pair;
        std::memcpy (&pair, samples, sizeof (pair));
        return pair;
    }

    /** One oscillator of four sections reading one table: read positions, steps and
        loop windows per lane. */
    struct OscillatorLanes
    {
        Doubles position {}, step {}, loopEnd {}, loopLength {};
        const float* table = nullptr;

        /** Takes a player's values into a lane. The first read of the stretch wraps as
            often as it has to, as WavePlayer::readAndAdvance() would, so every later
            read wraps at most once. */
        void load (int lane, double p, double increment, double end, double loop, bool isRead) noexcept
        {
            if (isRead)
                while (p >= end)
                    p -= loop;

            position[lane] = p;
            step[lane] = increment;
            loopEnd[lane] = end;
            loopLength[lane] = loop;
        }

        /** One read of each lane, as WavePlayer::readAndAdvance() does it. */
        [[gnu::always_inline]] Floats read() noexcept
        {
            // Steps are shorter than the loop and the positions start inside their
            // windows, so one wrap is all readAndAdvance() can do. Subtracting 0 would
            // leave a lane as it is, so the lanes past the end take the subtraction and
            // the others keep their position.
            const Doubles wrapped = position - loopLength;
            position = position >= loopEnd ? wrapped : position;

            const Ints index = __builtin_convertvector (position, Ints);
            const Floats fraction = __builtin_convertvector (position - __builtin_convertvector (index, Doubles), Floats);

            // Each lane's two neighbouring samples come in one 8-byte load.
            const Pairs pairs { samplePair (table + index[0]), samplePair (table + index[1]),
                                samplePair (table + index[2]), samplePair (table + index[3]) };
            const FloatPairs both = (FloatPairs) pairs;
            const Floats left = __builtin_shufflevector (both, both, 0, 2, 4, 6);
            const Floats right = __builtin_shufflevector (both, both, 1, 3, 5, 7);

            position += step;
            return left + (right - left) * fraction;
        }
    };

    /** The first pass for one group: the four sub-samples of the mix for each sample,
        with the oscillators the mix reads fixed at compile time. */
    template <bool read1, bool read2>
    [[gnu::always_inline]] inline void readGroup (OscillatorLanes& lanes1, OscillatorLanes& lanes2, const OscillatorMix& mix,
                                                  int length, Floats (*mixed)[4]) noexcept
    {
        // Local copies keep the positions in registers through the loop.
        OscillatorLanes o1 = lanes1, o2 = lanes2;
        const Floats level1 = splat (mix.level1), level2 = splat (mix.level2);

        for (int k = 0; k < length; ++k)
        {
            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
            {
                Floats v {};

                if constexpr (read1)
                    v = v + o1.read() * level1;

                if constexpr (read2)
                    v = v + o2.read() * level2;

                mixed[k][sub] = v;
            }
        }

        lanes1.position = o1.position;
        lanes2.position = o2.position;
    }

    /** The second pass: the decimation of `groups` groups side by side. */
    template <int groups>
    [[gnu::always_inline]] inline void decimateGroups (const Floats (*mixed)[maxPiece][4], Doubles* y1, Doubles* y2,
                                                       const Doubles* coefficient, int length, float* out,
                                                       int stride) noexcept
    {
        Doubles stage1[groups], stage2[groups];

        for (int g = 0; g < groups; ++g)
        {
            stage1[g] = y1[g];
            stage2[g] = y2[g];
        }

        for (int k = 0; k < length; ++k)
        {
            #pragma GCC unroll 4
            for (int g = 0; g < groups; ++g)
            {
                Doubles x[4];

                for (int sub = 0; sub < 4; ++sub)
                    x[sub] = __builtin_convertvector (mixed[g][k][sub], Doubles);

                const Floats output = __builtin_convertvector (
                    VoiceOscillators::decimate (x, coefficient[g], stage1[g], stage2[g]), Floats);
                std::memcpy (out + k * stride + width * g, &output, sizeof (output));
            }
        }

        for (int g = 0; g < groups; ++g)
        {
            y1[g] = stage1[g];
            y2[g] = stage2[g];
        }
    }

    template <bool read1, bool read2>
    [[gnu::always_inline]] inline void renderPiece (OscillatorLanes* lanes1, OscillatorLanes* lanes2, Doubles* y1,
                                                    Doubles* y2, const Doubles* coefficient, int groups,
                                                    const OscillatorMix& mix, int length, float* out,
                                                    int stride) noexcept
    {
        Floats mixed[maxGroups][maxPiece][4];

        for (int g = 0; g < groups; ++g)
            readGroup<read1, read2> (lanes1[g], lanes2[g], mix, length, mixed[g]);

        switch (groups)
        {
            case 1:  decimateGroups<1> (mixed, y1, y2, coefficient, length, out, stride); break;
            case 2:  decimateGroups<2> (mixed, y1, y2, coefficient, length, out, stride); break;
            case 3:  decimateGroups<3> (mixed, y1, y2, coefficient, length, out, stride); break;
            default: decimateGroups<4> (mixed, y1, y2, coefficient, length, out, stride); break;
        }
    }
}

void VoiceOscillators::renderLanes (VoiceOscillators* const* sections, int count, const OscillatorMix& mix,
                                    int length, float* out, int stride) noexcept
{
    // The engine gives all voices the same waves; sections that differ take their
    // own plain path.
    for (int lane = 1; lane < count; ++lane)
    {
        if ((mix.osc1On && sections[lane]->osc1.table != sections[0]->osc1.table)
            || (mix.osc2On && sections[lane]->osc2.table != sections[0]->osc2.table))
        {
            for (int l = 0; l < count; ++l)
                for (int k = 0; k < length; ++k)
                    out[k * stride + l] = sections[l]->nextSample (sections[l]->osc1.lfoFactor, mix);

            return;
        }
    }

    const int groups = (count + width - 1) / width;
    OscillatorLanes lanes1[maxGroups], lanes2[maxGroups];
    Doubles y1[maxGroups] {}, y2[maxGroups] {}, coefficient[maxGroups] {};

    // Lanes past count repeat the last section and are never written back.
    for (int g = 0; g < groups; ++g)
    {
        lanes1[g].table = sections[0]->osc1.table;
        lanes2[g].table = sections[0]->osc2.table;

        for (int lane = 0; lane < width; ++lane)
        {
            const auto& s = *sections[std::min (width * g + lane, count - 1)];
            lanes1[g].load (lane, s.osc1.position, s.osc1.increment, s.osc1.loopEndAsDouble, s.osc1.loopLengthAsDouble,
                            mix.osc1On);
            lanes2[g].load (lane, s.osc2.position, s.osc2.increment, s.osc2.loopEndAsDouble, s.osc2.loopLengthAsDouble,
                            mix.osc2On);

            y1[g][lane] = s.decimation1;
            y2[g][lane] = s.decimation2;
            coefficient[g][lane] = s.coefficient;
        }
    }

    runKernel ([&] () __attribute__ ((always_inline))
    {
        for (int start = 0; start < length; start += maxPiece)
        {
            const int piece = std::min (maxPiece, length - start);
            float* const pieceOut = out + start * stride;

            if (mix.osc1On && mix.osc2On)
                renderPiece<true, true> (lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
            else if (mix.osc1On)
                renderPiece<true, false> (lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
            else if (mix.osc2On)
                renderPiece<false, true> (lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
            else
                renderPiece<false, false> (lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
        }
    });

    for (int index = 0; index < count; ++index)
    {
        auto& s = *sections[index];
        const int g = index / width, lane = index % width;

        if (mix.osc1On)
            s.osc1.position = lanes1[g].position[lane];

        if (mix.osc2On)
            s.osc2.position = lanes2[g].position[lane];

        s.decimation1 = y1[g][lane];
        s.decimation2 = y2[g][lane];
    }
}

} // namespace korvane
