// The oscillator section of a voice, and of many voices side by side.

#include "VoiceOscillators.h"

#include "DspUtil.h"
#include "InstructionSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
 #include <immintrin.h>
#endif

// Vectors only pass between inlined helpers (see VoiceLanes.h).
#pragma GCC diagnostic ignored "-Wpsabi"

// GCC 12's AVX-512 intrinsics fill the unused upper lanes of their results from a
// deliberately unset value, which its own warnings then report.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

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
// stages are feedback chains, and independent chains keep the processor busy. The
// AVX-512 copy runs two or four groups in one loop instead, eight lanes to a vector:
// per sample the reads, bound by the load ports, then the decimation, bound by its
// chains, so that each hides the other's waits.
// A lone section has no others to share lanes with: renderAlone() runs its plain code
// with its state in registers, beside the lanes below.
namespace
{
    constexpr int maxGroups = VoiceOscillators::maxLaneSections / width;

    // Longest piece of a stretch the passes take at once (the engine's stretches).
    constexpr int maxPiece = 64;

    /** One oscillator of four sections reading one table (the engine gives every
        voice the same waves): read positions, steps and loop windows per lane. */
    struct OscillatorLanes
    {
        Doubles position {}, step {}, loopEnd {}, loopLength {};
        const float* table = nullptr;

        /** Takes a player's values into a lane. The first read of the stretch wraps as
            often as it has to, as WavePlayer::readAndAdvance() would, so every later
            read wraps at most once. */
        void load (int lane, double p, double increment, double end, double loop) noexcept
        {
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
            Doubles pairs;

            for (int lane = 0; lane < width; ++lane)
            {
                double pair;
                std::memcpy (&pair, table + index[lane], sizeof (pair));
                pairs[lane] = pair;
            }

            const auto both = (Floats8) pairs;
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
                                                  int length, Doubles (*mixed)[4]) noexcept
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

                mixed[k][sub] = __builtin_convertvector (v, Doubles);
            }
        }

        lanes1.position = o1.position;
        lanes2.position = o2.position;
    }

   #if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
    /** The first pass again, for the AVX2 copy, hand-written: OscillatorLanes::read()
        with each lane's sample pair loaded straight from the indices in a register,
        which GCC's vector extensions cannot express (their lanes go through memory). */
    struct Avx2OscillatorLanes
    {
        __m256d position, step, loopEnd, loopLength;
        const float* table;

        [[gnu::always_inline]] [[gnu::target ("avx2")]] explicit Avx2OscillatorLanes (const OscillatorLanes& l) noexcept
            : position ((__m256d) l.position), step ((__m256d) l.step), loopEnd ((__m256d) l.loopEnd),
              loopLength ((__m256d) l.loopLength), table (l.table)
        {
        }

        [[gnu::always_inline]] [[gnu::target ("avx2")]] __m128 read() noexcept
        {
            const __m256d past = _mm256_cmp_pd (position, loopEnd, _CMP_GE_OQ);
            position = _mm256_blendv_pd (position, _mm256_sub_pd (position, loopLength), past);

            // Positions are never negative, so truncating gives the int conversion's value.
            const __m128i index = _mm256_cvttpd_epi32 (position);
            const __m128 fraction = _mm256_cvtpd_ps (_mm256_sub_pd (position, _mm256_round_pd (position, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));

            // Each lane's two neighbouring samples in one 8-byte load, the lanes' indices
            // taken out two at a time: four loads ran faster than the gather instruction
            // where measured, and the pairs sort with two shuffles.
            const long long indices01 = _mm_cvtsi128_si64 (index), indices23 = _mm_extract_epi64 (index, 1);
            const auto pairAt = [this] (long long indices, int shift) __attribute__ ((always_inline))
            { return reinterpret_cast<const double*> (table + (int) (indices >> shift)); };
            const __m128 pairs01 = _mm_castpd_ps (_mm_loadh_pd (_mm_load_sd (pairAt (indices01, 0)), pairAt (indices01, 32)));
            const __m128 pairs23 = _mm_castpd_ps (_mm_loadh_pd (_mm_load_sd (pairAt (indices23, 0)), pairAt (indices23, 32)));
            const __m128 left = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (2, 0, 2, 0));
            const __m128 right = _mm_shuffle_ps (pairs01, pairs23, _MM_SHUFFLE (3, 1, 3, 1));

            position = _mm256_add_pd (position, step);
            return _mm_add_ps (left, _mm_mul_ps (_mm_sub_ps (right, left), fraction));
        }
    };

    template <bool read1, bool read2>
    [[gnu::noinline]] [[gnu::target ("avx2")]] void readGroupAvx2 (OscillatorLanes& lanes1, OscillatorLanes& lanes2,
                                                                   const OscillatorMix& mix, int length,
                                                                   Doubles (*mixed)[4]) noexcept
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

                mixed[k][sub] = (Doubles) _mm256_cvtps_pd (v);
            }
        }

        lanes1.position = (Doubles) o1.position;
        lanes2.position = (Doubles) o2.position;
    }

    /** The first pass for two groups at once, for the AVX-512 copy, hand-written: the
        eight lanes' sample pairs come in one gather, which vector extensions cannot
        express either. Each lane takes Avx2OscillatorLanes::read()'s operations. */
    struct Avx512OscillatorLanes
    {
        __m512d position, step, loopEnd, loopLength;
        const float* table;

        [[gnu::always_inline]] [[gnu::target ("avx512f,avx512dq,avx512bw,avx512vl")]]
        static __m512d joined (const Doubles& low, const Doubles& high) noexcept
        {
            return _mm512_insertf64x4 (_mm512_castpd256_pd512 ((__m256d) low), (__m256d) high, 1);
        }

        Avx512OscillatorLanes() = default;

        [[gnu::always_inline]] [[gnu::target ("avx512f,avx512dq,avx512bw,avx512vl")]]
        Avx512OscillatorLanes (const OscillatorLanes& low, const OscillatorLanes& high) noexcept
            : position (joined (low.position, high.position)), step (joined (low.step, high.step)),
              loopEnd (joined (low.loopEnd, high.loopEnd)), loopLength (joined (low.loopLength, high.loopLength)),
              table (low.table)
        {
        }

        [[gnu::always_inline]] [[gnu::target ("avx512f,avx512dq,avx512bw,avx512vl")]] __m256 read() noexcept
        {
            const __mmask8 past = _mm512_cmp_pd_mask (position, loopEnd, _CMP_GE_OQ);
            position = _mm512_mask_sub_pd (position, past, position, loopLength);

            const __m256i index = _mm512_cvttpd_epi32 (position);
            const __m256 fraction = _mm512_cvtpd_ps (_mm512_sub_pd (position, _mm512_roundscale_pd (position, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));

            // Lane l's pair is element l of the gather, its left sample in the low half;
            // one permutation puts the eight left samples below the eight right ones.
            const __m512 pairs = _mm512_castpd_ps (_mm512_i32gather_pd (index, table, sizeof (float)));
            const __m512 sorted = _mm512_permutexvar_ps (_mm512_set_epi32 (15, 13, 11, 9, 7, 5, 3, 1, 14, 12, 10, 8, 6, 4, 2, 0), pairs);
            const __m256 left = _mm512_castps512_ps256 (sorted);
            const __m256 right = _mm512_extractf32x8_ps (sorted, 1);

            position = _mm512_add_pd (position, step);
            return _mm256_add_ps (left, _mm256_mul_ps (_mm256_sub_ps (right, left), fraction));
        }
    };

    template <bool read1, bool read2>
    [[gnu::noinline]] [[gnu::target ("avx512f,avx512dq,avx512bw,avx512vl")]] void
    readGroupPairAvx512 (OscillatorLanes* lanes1, OscillatorLanes* lanes2, const OscillatorMix& mix, int length,
                         Doubles (*mixedLow)[4], Doubles (*mixedHigh)[4]) noexcept
    {
        Avx512OscillatorLanes o1 (lanes1[0], lanes1[1]), o2 (lanes2[0], lanes2[1]);
        const __m256 level1 = _mm256_set1_ps (mix.level1), level2 = _mm256_set1_ps (mix.level2);

        for (int k = 0; k < length; ++k)
        {
            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
            {
                __m256 v = _mm256_setzero_ps();

                if constexpr (read1)
                    v = _mm256_add_ps (v, _mm256_mul_ps (o1.read(), level1));

                if constexpr (read2)
                    v = _mm256_add_ps (v, _mm256_mul_ps (o2.read(), level2));

                const __m512d wide = _mm512_cvtps_pd (v);
                mixedLow[k][sub] = (Doubles) _mm512_castpd512_pd256 (wide);
                mixedHigh[k][sub] = (Doubles) _mm512_extractf64x4_pd (wide, 1);
            }
        }

        lanes1[0].position = (Doubles) _mm512_castpd512_pd256 (o1.position);
        lanes1[1].position = (Doubles) _mm512_extractf64x4_pd (o1.position, 1);
        lanes2[0].position = (Doubles) _mm512_castpd512_pd256 (o2.position);
        lanes2[1].position = (Doubles) _mm512_extractf64x4_pd (o2.position, 1);
    }


    /** Both passes at once for two or four groups, for the AVX-512 copy: each sample's
        reads of every pair of groups, then their decimation, two groups to a vector.
        The reads keep the load ports busy while the decimation's chains wait on each
        other, so one loop overlaps them. Each lane takes the operations of the two
        passes. */
    template <bool read1, bool read2, int pairs>
    [[gnu::noinline]] [[gnu::target ("avx512f,avx512dq,avx512bw,avx512vl")]] void
    readAndDecimateAvx512 (OscillatorLanes* lanes1, OscillatorLanes* lanes2, Doubles* y1, Doubles* y2,
                           const Doubles* coefficient, const OscillatorMix& mix, int length, float* out,
                           int stride) noexcept
    {
        const auto joined = [] (const Doubles* groups) __attribute__ ((always_inline))
        { return __builtin_shufflevector (groups[0], groups[1], 0, 1, 2, 3, 4, 5, 6, 7); };

        Avx512OscillatorLanes o1[pairs], o2[pairs];
        Doubles8 stage1[pairs], stage2[pairs], coefficients[pairs];

        for (int p = 0; p < pairs; ++p)
        {
            o1[p] = Avx512OscillatorLanes (lanes1[2 * p], lanes1[2 * p + 1]);
            o2[p] = Avx512OscillatorLanes (lanes2[2 * p], lanes2[2 * p + 1]);
            stage1[p] = joined (y1 + 2 * p);
            stage2[p] = joined (y2 + 2 * p);
            coefficients[p] = joined (coefficient + 2 * p);
        }

        const __m256 level1 = _mm256_set1_ps (mix.level1), level2 = _mm256_set1_ps (mix.level2);

        for (int k = 0; k < length; ++k)
        {
            Doubles8 x[pairs][4];

            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
            {
                for (int p = 0; p < pairs; ++p)
                {
                    __m256 v = _mm256_setzero_ps();

                    if constexpr (read1)
                        v = _mm256_add_ps (v, _mm256_mul_ps (o1[p].read(), level1));

                    if constexpr (read2)
                        v = _mm256_add_ps (v, _mm256_mul_ps (o2[p].read(), level2));

                    x[p][sub] = (Doubles8) _mm512_cvtps_pd (v);
                }
            }

            for (int p = 0; p < pairs; ++p)
            {
                const Floats8 output = __builtin_convertvector (
                    VoiceOscillators::decimate (x[p], coefficients[p], stage1[p], stage2[p]), Floats8);
                std::memcpy (out + k * stride + 2 * width * p, &output, sizeof (output));
            }
        }

        for (int p = 0; p < pairs; ++p)
        {
            for (int half = 0; half < 2; ++half)
            {
                const int g = 2 * p + half;
                lanes1[g].position = (Doubles) (half == 0 ? _mm512_castpd512_pd256 (o1[p].position) : _mm512_extractf64x4_pd (o1[p].position, 1));
                lanes2[g].position = (Doubles) (half == 0 ? _mm512_castpd512_pd256 (o2[p].position) : _mm512_extractf64x4_pd (o2[p].position, 1));
                y1[g] = half == 0 ? __builtin_shufflevector (stage1[p], stage1[p], 0, 1, 2, 3) : __builtin_shufflevector (stage1[p], stage1[p], 4, 5, 6, 7);
                y2[g] = half == 0 ? __builtin_shufflevector (stage2[p], stage2[p], 0, 1, 2, 3) : __builtin_shufflevector (stage2[p], stage2[p], 4, 5, 6, 7);
            }
        }
    }
   #endif

    /** One or two groups' lanes in one vector: a Unit of Doubles holds a group, one of
        Doubles8 two (the second in lanes 4..7). */
    template <typename Unit>
    constexpr int groupsPerUnit = (int) (sizeof (Unit) / sizeof (Doubles));

    template <typename Unit, typename GroupAt>
    [[gnu::always_inline]] inline Unit joinGroups (GroupAt&& groupAt) noexcept
    {
        if constexpr (groupsPerUnit<Unit> == 1)
            return groupAt (0);
        else
            return __builtin_shufflevector (groupAt (0), groupAt (1), 0, 1, 2, 3, 4, 5, 6, 7);
    }

    template <typename Unit>
    [[gnu::always_inline]] inline Doubles groupOf (const Unit& unit, int group) noexcept
    {
        if constexpr (groupsPerUnit<Unit> == 1)
            return unit;
        else
            return group == 0 ? __builtin_shufflevector (unit, unit, 0, 1, 2, 3) : __builtin_shufflevector (unit, unit, 4, 5, 6, 7);
    }

    /** The second pass: the decimation of `units` units of groups side by side. */
    template <int units, typename Unit>
    [[gnu::always_inline]] inline void decimateGroups (const Doubles (*mixed)[maxPiece][4], Doubles* y1, Doubles* y2,
                                                       const Doubles* coefficient, int length, float* out,
                                                       int stride) noexcept
    {
        constexpr int per = groupsPerUnit<Unit>;
        using UnitFloats = std::conditional_t<per == 1, Floats, Floats8>;
        Unit stage1[units], stage2[units], coefficients[units];

        for (int u = 0; u < units; ++u)
        {
            stage1[u] = joinGroups<Unit> ([&] (int j) __attribute__ ((always_inline)) { return y1[per * u + j]; });
            stage2[u] = joinGroups<Unit> ([&] (int j) __attribute__ ((always_inline)) { return y2[per * u + j]; });
            coefficients[u] = joinGroups<Unit> ([&] (int j) __attribute__ ((always_inline)) { return coefficient[per * u + j]; });
        }

        for (int k = 0; k < length; ++k)
        {
            #pragma GCC unroll 4
            for (int u = 0; u < units; ++u)
            {
                Unit x[4];

                for (int sub = 0; sub < 4; ++sub)
                    x[sub] = joinGroups<Unit> ([&] (int j) __attribute__ ((always_inline)) { return mixed[per * u + j][k][sub]; });

                const UnitFloats output = __builtin_convertvector (
                    VoiceOscillators::decimate (x, coefficients[u], stage1[u], stage2[u]), UnitFloats);
                std::memcpy (out + k * stride + width * per * u, &output, sizeof (output));
            }
        }

        for (int u = 0; u < units; ++u)
        {
            for (int j = 0; j < per; ++j)
            {
                y1[per * u + j] = groupOf (stage1[u], j);
                y2[per * u + j] = groupOf (stage2[u], j);
            }
        }
    }

    template <bool read1, bool read2, typename Set>
    [[gnu::always_inline]] inline void renderPiece (Set, OscillatorLanes* lanes1, OscillatorLanes* lanes2, Doubles* y1,
                                                    Doubles* y2, const Doubles* coefficient, int groups,
                                                    const OscillatorMix& mix, int length, float* out,
                                                    int stride) noexcept
    {
       #if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
        if constexpr (Set::value == InstructionSet::avx512)
        {
            if (groups == 2 || groups == 4)
            {
                if (groups == 2)
                    readAndDecimateAvx512<read1, read2, 1> (lanes1, lanes2, y1, y2, coefficient, mix, length, out, stride);
                else
                    readAndDecimateAvx512<read1, read2, 2> (lanes1, lanes2, y1, y2, coefficient, mix, length, out, stride);

                return;
            }
        }
       #endif

        Doubles mixed[maxGroups][maxPiece][4];

        for (int g = 0; g < groups; ++g)
        {
           #if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
            if constexpr (Set::value == InstructionSet::avx512)
            {
                if (g + 1 < groups)
                {
                    readGroupPairAvx512<read1, read2> (lanes1 + g, lanes2 + g, mix, length, mixed[g], mixed[g + 1]);
                    ++g;
                    continue;
                }
            }

            if constexpr (Set::value != InstructionSet::baseline)
            {
                readGroupAvx2<read1, read2> (lanes1[g], lanes2[g], mix, length, mixed[g]);
                continue;
            }
           #endif

            readGroup<read1, read2> (lanes1[g], lanes2[g], mix, length, mixed[g]);
        }

        if constexpr (Set::value == InstructionSet::avx512)
        {
            // Two groups to a 512-bit vector.
            switch (groups)
            {
                case 1:  decimateGroups<1, Doubles> (mixed, y1, y2, coefficient, length, out, stride); break;
                case 2:  decimateGroups<1, Doubles8> (mixed, y1, y2, coefficient, length, out, stride); break;
                case 3:
                    decimateGroups<1, Doubles8> (mixed, y1, y2, coefficient, length, out, stride);
                    decimateGroups<1, Doubles> (mixed + 2, y1 + 2, y2 + 2, coefficient + 2, length, out + 2 * width, stride);
                    break;
                default: decimateGroups<2, Doubles8> (mixed, y1, y2, coefficient, length, out, stride); break;
            }
        }
        else
        {
            switch (groups)
            {
                case 1:  decimateGroups<1, Doubles> (mixed, y1, y2, coefficient, length, out, stride); break;
                case 2:  decimateGroups<2, Doubles> (mixed, y1, y2, coefficient, length, out, stride); break;
                case 3:  decimateGroups<3, Doubles> (mixed, y1, y2, coefficient, length, out, stride); break;
                default: decimateGroups<4, Doubles> (mixed, y1, y2, coefficient, length, out, stride); break;
            }
        }
    }
}

void VoiceOscillators::renderLanes (VoiceOscillators* const* sections, int count, const OscillatorMix& mix,
                                    int length, float* out, int stride) noexcept
{
    if (count == 1 && mix.osc1On && mix.osc2On)
    {
        sections[0]->renderAlone (mix, length, out, stride);
        return;
    }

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

    // Lanes past count repeat the last section and are never written back. Only the
    // oscillators the mix reads are taken in: another one may have no table or loop.
    for (int g = 0; g < groups; ++g)
    {
        lanes1[g].table = sections[0]->osc1.table;
        lanes2[g].table = sections[0]->osc2.table;

        for (int lane = 0; lane < width; ++lane)
        {
            const auto& s = *sections[std::min (width * g + lane, count - 1)];

            if (mix.osc1On)
                lanes1[g].load (lane, s.osc1.position, s.osc1.increment, s.osc1.loopEndAsDouble, s.osc1.loopLengthAsDouble);

            if (mix.osc2On)
                lanes2[g].load (lane, s.osc2.position, s.osc2.increment, s.osc2.loopEndAsDouble, s.osc2.loopLengthAsDouble);

            y1[g][lane] = s.decimation1;
            y2[g][lane] = s.decimation2;
            coefficient[g][lane] = s.coefficient;
        }
    }

    runKernel<InstructionSet::avx512> ([&] (auto set) __attribute__ ((always_inline))
    {
        for (int start = 0; start < length; start += maxPiece)
        {
            const int piece = std::min (maxPiece, length - start);
            float* const pieceOut = out + start * stride;

            if (mix.osc1On && mix.osc2On)
                renderPiece<true, true> (set, lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
            else if (mix.osc1On)
                renderPiece<true, false> (set, lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
            else if (mix.osc2On)
                renderPiece<false, true> (set, lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
            else
                renderPiece<false, false> (set, lanes1, lanes2, y1, y2, coefficient, groups, mix, piece, pieceOut, stride);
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

void VoiceOscillators::renderAlone (const OscillatorMix& mix, int length, float* out, int stride) noexcept
{
    // nextSample() with the read positions and the decimation states kept in registers
    // through the stretch.
    runKernel ([&] () __attribute__ ((always_inline))
    {
        double position1 = osc1.position, position2 = osc2.position;
        const double step1 = osc1.increment, step2 = osc2.increment;
        const double end1 = osc1.loopEndAsDouble, end2 = osc2.loopEndAsDouble;
        const double reach1 = step1 * 3.0 + 1.0, reach2 = step2 * 3.0 + 1.0;
        const float level1 = mix.level1, level2 = mix.level2;
        double y1 = decimation1, y2 = decimation2;

        const auto mixFour = [&] (double* x, auto read) __attribute__ ((always_inline))
        {
            #pragma GCC unroll 4
            for (int sub = 0; sub < 4; ++sub)
            {
                float v = 0.0f;
                v += read (osc1, position1, step1) * level1;
                v += read (osc2, position2, step2) * level2;
                x[sub] = (double) v;
            }
        };

        for (int k = 0; k < length; ++k)
        {
            double x[4];

            // The loop ends are tested only when one of the four reads may reach them:
            // the positions read at, p + step added up to three times, stay within
            // rounding errors far below a table sample of p + 3 step.
            if (position1 + reach1 < end1 && position2 + reach2 < end2)
                mixFour (x, [] (const WavePlayer& o, double& p, double step) __attribute__ ((always_inline))
                         { return o.readWithinLoop (p, step); });
            else
                mixFour (x, [] (const WavePlayer& o, double& p, double step) __attribute__ ((always_inline))
                         { return o.readAndAdvance (p, step); });

            out[k * stride] = (float) decimate (x, coefficient, y1, y2);
        }

        osc1.position = position1;
        osc2.position = position2;
        decimation1 = y1;
        decimation2 = y2;
    });
}

} // namespace korvane
