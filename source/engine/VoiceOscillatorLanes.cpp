// The oscillator sections of four voices side by side.

#include "KorvaneSynthVoice.h"
#include "VoiceLanes.h"

#include <cstring>

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvane
{

using namespace lanes;

namespace
{
    constexpr int maxGroups = VoiceOscillators::maxLaneSections / width;

    typedef double Pairs __attribute__ ((vector_size (32)));
    typedef float FloatPairs __attribute__ ((vector_size (32)));

    /** Two neighbouring table samples as one 8-byte value. */
    KORVANE_LANE_INLINE double samplePair (const float* samples) noexcept
    {
        double pair;
        std::memcpy (&pair, samples, sizeof (pair));
        return pair;
    }

    /** One oscillator of four voices reading one table: read positions, steps and
        loop windows per lane. */
    struct OscillatorLanes
    {
        Doubles position {}, step {}, loopEnd {}, loopLength {};
        const float* table = nullptr;

        /** Takes a player's values into a lane. The first read of the stretch wraps as
            often as it has to, as readAndAdvance() would, so every later read wraps at
            most once. */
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

        /** One read of each lane, as readAndAdvance() does it. */
        KORVANE_LANE_INLINE Floats read() noexcept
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

    /** renderLanes() for sections whose oscillators read the same two tables, with the
        oscillators the mix reads fixed at compile time. */
    template <bool read1, bool read2>
    KORVANE_LANE_INLINE void renderSharedTables (OscillatorLanes& lanes1, OscillatorLanes& lanes2, Doubles& y1,
                                                 Doubles& y2, Doubles coefficient, const OscillatorMix& mix,
                                                 int length, float* out, int stride) noexcept
    {
        const Doubles complement = splat (1.0) - coefficient;
        const Floats level1 = splat (mix.level1), level2 = splat (mix.level2);

        for (int k = 0; k < length; ++k)
        {
            Doubles x[4];

            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
            {
                Floats v {};

                if constexpr (read1)
                    v = v + lanes1.read() * level1;

                if constexpr (read2)
                    v = v + lanes2.read() * level2;

                x[sub] = __builtin_convertvector (v, Doubles);
            }

            // decimate(): the chain without flushes, unless a value came near zero.
            const Doubles start1 = y1, start2 = y2;
            Doubles first {};
            DoubleMask tinySeen {};

            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
            {
                y1 = complement * x[sub] + coefficient * y1;
                y2 = complement * y1 + coefficient * y2;
                tinySeen |= isTiny (y1) | isTiny (y2);

                if (sub == 0)
                    first = y2;
            }

            // decimateFlushing() for every lane: where nothing was tiny the flushes
            // change nothing, so those lanes keep their results.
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
            std::memcpy (out + k * stride, &output, sizeof (output));
        }
    }
}

#if KORVANE_AVX2_LANES
namespace
{
    // The longest stretch the engine renders at once; longer ones take the portable path.
    constexpr int maxStretch = 32;

    /** One oscillator of four voices in AVX2 registers, as OscillatorLanes. */
    struct Avx2OscillatorLanes
    {
        __m256d position, step, loopEnd, loopLength;
        const long long* table;

        KORVANE_AVX2_INLINE explicit Avx2OscillatorLanes (const OscillatorLanes& l) noexcept
            : position (_mm256_loadu_pd (reinterpret_cast<const double*> (&l.position))),
              step (_mm256_loadu_pd (reinterpret_cast<const double*> (&l.step))),
              loopEnd (_mm256_loadu_pd (reinterpret_cast<const double*> (&l.loopEnd))),
              loopLength (_mm256_loadu_pd (reinterpret_cast<const double*> (&l.loopLength))),
              table (reinterpret_cast<const long long*> (l.table))
        {
        }

        /** OscillatorLanes::read(). */
        KORVANE_AVX2_INLINE __m128 read() noexcept
        {
            const __m256d past = _mm256_cmp_pd (position, loopEnd, _CMP_GE_OQ);
            position = _mm256_blendv_pd (position, _mm256_sub_pd (position, loopLength), past);

            // Positions are never negative, so truncating gives the int conversion's value.
            const __m128i index = _mm256_cvttpd_epi32 (position);
            const __m128 fraction = _mm256_cvtpd_ps (_mm256_sub_pd (position, _mm256_round_pd (position, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));

            // Each lane's two neighbouring samples as one 8-byte element: l0 r0 l1 r1 ...
            const __m256 pairs = _mm256_castsi256_ps (_mm256_i32gather_epi64 (table, index, 4));
            const __m256 sorted = _mm256_permutevar8x32_ps (pairs, _mm256_setr_epi32 (0, 2, 4, 6, 1, 3, 5, 7));
            const __m128 left = _mm256_castps256_ps128 (sorted);
            const __m128 right = _mm256_extractf128_ps (sorted, 1);

            position = _mm256_add_pd (position, step);
            return _mm_add_ps (left, _mm_mul_ps (_mm_sub_ps (right, left), fraction));
        }
    };

    /** The mixed sub-samples of a group's stretch: the reads, which depend on each other
        only through the positions, so they overlap freely. */
    template <bool read1, bool read2>
    KORVANE_AVX2_INLINE void readGroupAvx2 (OscillatorLanes& lanes1, OscillatorLanes& lanes2, const OscillatorMix& mix,
                                            int length, __m128 (*mixed)[4]) noexcept
    {
        Avx2OscillatorLanes o1 (lanes1), o2 (lanes2);
        const __m128 level1 = _mm_set1_ps (mix.level1), level2 = _mm_set1_ps (mix.level2);

        for (int k = 0; k < length; ++k)
        {
            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
            {
                __m128 v = _mm_setzero_ps();

                if constexpr (read1)
                    v = _mm_add_ps (v, _mm_mul_ps (o1.read(), level1));

                if constexpr (read2)
                    v = _mm_add_ps (v, _mm_mul_ps (o2.read(), level2));

                mixed[k][sub] = v;
            }
        }

        _mm256_storeu_pd (reinterpret_cast<double*> (&lanes1.position), o1.position);
        _mm256_storeu_pd (reinterpret_cast<double*> (&lanes2.position), o2.position);
    }

    /** The decimation chains of several groups side by side, so that the processor has
        independent chains to work on. */
    template <int groups>
    __attribute__ ((target ("avx2"))) void decimateGroupsAvx2 (const __m128 (*mixed)[maxStretch][4], Doubles* y1Lanes,
                                                               Doubles* y2Lanes, const Doubles* coefficientLanes,
                                                               int length, float* out, int stride) noexcept
    {
        const __m256d tiny = _mm256_set1_pd ((double) kTinyThreshold);
        const __m256d magnitudeMask = _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL));
        __m256d y1[groups], y2[groups], coefficient[groups], complement[groups];

        for (int g = 0; g < groups; ++g)
        {
            y1[g] = _mm256_loadu_pd (reinterpret_cast<const double*> (&y1Lanes[g]));
            y2[g] = _mm256_loadu_pd (reinterpret_cast<const double*> (&y2Lanes[g]));
            coefficient[g] = _mm256_loadu_pd (reinterpret_cast<const double*> (&coefficientLanes[g]));
            complement[g] = _mm256_sub_pd (_mm256_set1_pd (1.0), coefficient[g]);
        }

        for (int k = 0; k < length; ++k)
        {
            for (int g = 0; g < groups; ++g)
            {
                __m256d x[4];

                #pragma GCC unroll 4
                for (int sub = 0; sub < 4; ++sub)
                    x[sub] = _mm256_cvtps_pd (mixed[g][k][sub]);

                // decimate(): the chain without flushes, unless a value came near zero.
                const __m256d start1 = y1[g], start2 = y2[g];
                __m256d first = y2[g], tinySeen = _mm256_setzero_pd();

                #pragma GCC unroll 4
                for (int sub = 0; sub < 4; ++sub)
                {
                    y1[g] = _mm256_add_pd (_mm256_mul_pd (complement[g], x[sub]), _mm256_mul_pd (coefficient[g], y1[g]));
                    y2[g] = _mm256_add_pd (_mm256_mul_pd (complement[g], y1[g]), _mm256_mul_pd (coefficient[g], y2[g]));
                    tinySeen = _mm256_or_pd (tinySeen, _mm256_cmp_pd (_mm256_and_pd (y1[g], magnitudeMask), tiny, _CMP_LT_OQ));
                    tinySeen = _mm256_or_pd (tinySeen, _mm256_cmp_pd (_mm256_and_pd (y2[g], magnitudeMask), tiny, _CMP_LT_OQ));

                    if (sub == 0)
                        first = y2[g];
                }

                // decimateFlushing() for every lane: where nothing was tiny the flushes
                // change nothing, so those lanes keep their results.
                if (__builtin_expect (_mm256_movemask_pd (tinySeen) != 0, 0))
                {
                    y1[g] = start1;
                    y2[g] = start2;

                    for (int sub = 0; sub < 4; ++sub)
                    {
                        y1[g] = _mm256_add_pd (_mm256_mul_pd (complement[g], x[sub]), _mm256_mul_pd (coefficient[g], y1[g]));
                        y1[g] = _mm256_andnot_pd (_mm256_cmp_pd (_mm256_and_pd (y1[g], magnitudeMask), tiny, _CMP_LT_OQ), y1[g]);
                        y2[g] = _mm256_add_pd (_mm256_mul_pd (complement[g], y1[g]), _mm256_mul_pd (coefficient[g], y2[g]));
                        y2[g] = _mm256_andnot_pd (_mm256_cmp_pd (_mm256_and_pd (y2[g], magnitudeMask), tiny, _CMP_LT_OQ), y2[g]);

                        if (sub == 0)
                            first = y2[g];
                    }
                }

                _mm_storeu_ps (out + k * stride + width * g, _mm256_cvtpd_ps (first));
            }
        }

        for (int g = 0; g < groups; ++g)
        {
            _mm256_storeu_pd (reinterpret_cast<double*> (&y1Lanes[g]), y1[g]);
            _mm256_storeu_pd (reinterpret_cast<double*> (&y2Lanes[g]), y2[g]);
        }
    }

    template <bool read1, bool read2>
    __attribute__ ((target ("avx2"))) void renderGroupsAvx2 (OscillatorLanes* lanes1, OscillatorLanes* lanes2,
                                                             Doubles* y1, Doubles* y2, const Doubles* coefficient,
                                                             int groups, const OscillatorMix& mix, int length,
                                                             float* out, int stride) noexcept
    {
        __m128 mixed[maxGroups][maxStretch][4];

        for (int g = 0; g < groups; ++g)
            readGroupAvx2<read1, read2> (lanes1[g], lanes2[g], mix, length, mixed[g]);

        switch (groups)
        {
            case 1:  decimateGroupsAvx2<1> (mixed, y1, y2, coefficient, length, out, stride); break;
            case 2:  decimateGroupsAvx2<2> (mixed, y1, y2, coefficient, length, out, stride); break;
            case 3:  decimateGroupsAvx2<3> (mixed, y1, y2, coefficient, length, out, stride); break;
            default: decimateGroupsAvx2<4> (mixed, y1, y2, coefficient, length, out, stride); break;
        }
    }

    bool hasAvx2() noexcept
    {
        static const bool supported = __builtin_cpu_supports ("avx2");
        return supported;
    }
}
#endif

bool VoiceOscillators::canRenderLanes (const OscillatorMix& mix) const noexcept
{
    const auto ready = [] (const WavePlayer& o)
    {
        return o.hasSteadyTable() && o.increment < o.loopLengthAsDouble;
    };

    return (! mix.osc1On || ready (osc1)) && (! mix.osc2On || ready (osc2));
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
            const int index = std::min (width * g + lane, count - 1);
            const auto& s = *sections[index];
            lanes1[g].load (lane, s.osc1.position, s.osc1.increment, s.osc1.loopEndAsDouble, s.osc1.loopLengthAsDouble,
                            mix.osc1On);
            lanes2[g].load (lane, s.osc2.position, s.osc2.increment, s.osc2.loopEndAsDouble, s.osc2.loopLengthAsDouble,
                            mix.osc2On);

            y1[g][lane] = s.decimation1;
            y2[g][lane] = s.decimation2;
            coefficient[g][lane] = s.coefficient;
        }
    }

   #if KORVANE_AVX2_LANES
    if (hasAvx2() && length <= maxStretch)
    {
        if (mix.osc1On && mix.osc2On)
            renderGroupsAvx2<true, true> (lanes1, lanes2, y1, y2, coefficient, groups, mix, length, out, stride);
        else if (mix.osc1On)
            renderGroupsAvx2<true, false> (lanes1, lanes2, y1, y2, coefficient, groups, mix, length, out, stride);
        else if (mix.osc2On)
            renderGroupsAvx2<false, true> (lanes1, lanes2, y1, y2, coefficient, groups, mix, length, out, stride);
        else
            renderGroupsAvx2<false, false> (lanes1, lanes2, y1, y2, coefficient, groups, mix, length, out, stride);
    }
    else
   #endif
    {
        for (int g = 0; g < groups; ++g)
        {
            float* const groupOut = out + width * g;

            if (mix.osc1On && mix.osc2On)
                renderSharedTables<true, true> (lanes1[g], lanes2[g], y1[g], y2[g], coefficient[g], mix, length, groupOut, stride);
            else if (mix.osc1On)
                renderSharedTables<true, false> (lanes1[g], lanes2[g], y1[g], y2[g], coefficient[g], mix, length, groupOut, stride);
            else if (mix.osc2On)
                renderSharedTables<false, true> (lanes1[g], lanes2[g], y1[g], y2[g], coefficient[g], mix, length, groupOut, stride);
            else
                renderSharedTables<false, false> (lanes1[g], lanes2[g], y1[g], y2[g], coefficient[g], mix, length, groupOut, stride);
        }
    }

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
