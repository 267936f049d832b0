// Voices side by side in vector lanes must give each voice exactly what its own
// code gives: every lane count, through loop wraps, moved loop windows, decays into
// the flushes and coefficient changes at each voice's own samples.

#include "engine/ClassicFilter.h"
#include "engine/DspUtil.h"
#include "engine/VoiceOscillators.h"
#include "engine/RandomSource.h"
#include "engine/WaveTables.h"
#include "engine/ZdfFilter.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

using namespace korvane;

namespace
{

// A function-local static, so the wave tables are built on the first call and every section in
// every test reads that one object.
const WaveTables& tables()
{
    static const WaveTables t;
    return t;
}

// Stretch lengths the engine may ask for, 1 to its longest.
constexpr int stretchLengths[] = { 1, 32, 5, 17, 32, 2, 31, 32, 9 };

/** A voice's oscillator section: square with its own window on oscillator 1, detuned
    sawtooth on oscillator 2, a note per lane up to the fastest. */
void setUpSection (VoiceOscillators& s, int lane)
{
    s.osc1.prepare (false, 44100.0f);
    s.osc2.prepare (false, 44100.0f);
    s.osc1.selectTable (tables().square(), waveLayout::squareUsedLength, waveLayout::oscillatorLoopLength,
                        waveLayout::squareTuning);
    s.osc2.selectTable (tables().sawtooth(), waveLayout::sawtoothUsedLength, waveLayout::oscillatorLoopLength,
                        waveLayout::sawtoothTuning);
    // Each lane gets its own pulse window and detune: lane 0 has window 0.2 and no detune, and
    // lane 15 has 0.95 and 0.9. Neighbouring lanes therefore never share settings.
    s.osc1.setPulsePosition (0.2f + 0.05f * (float) lane);
    s.osc2.setDetuneAmount (0.06f * (float) lane);
    s.prepare (44100.0f);

    // Lanes cycle through four notes and drop a semitone every four lanes. Lane 5 plays 61 - 1 =
    // 60, and lane 15 plays 127 - 3 = 124, so the top note appears at several lane counts.
    const int notes[] = { 36, 61, 90, 127 };
    s.osc1.startNote (notes[lane % 4] - lane / 4);
    s.osc2.startNote (notes[lane % 4] - lane / 4);
}

// A mix under a printable name; each case runs every lane count with that mix as its starting
// point.
struct MixCase
{
    const char* name;
    OscillatorMix mix;
};

const MixCase mixCases[] = {
    { "both", { true, true, 0.8f, 0.6f } },
    { "first only", { true, false, 1.0f, 0.5f } },
    { "second only", { false, true, 0.5f, 0.9f } },
};

/** Between stretches, as the engine may: a window moved far below the read positions,
    then silence long enough to reach the flushes, then sound again. */
void changeBetweenStretches (int round, const MixCase& mixCase, OscillatorMix& mix,
                             std::initializer_list<VoiceOscillators*> sections)
{
    // This is called once per lane with both twins, so both get the same window change. Position 0
    // moves osc1's window below where its read positions already are.
    if (round == 20)
        for (auto* s : sections)
            s->osc1.setPulsePosition (0.0f);

    // This runs once per lane on the one shared mix, which repeats the same assignment. Zero
    // levels from round 30 to round 49 give a stretch of silence before the mix returns at round
    // 50.
    if (round == 30)
        mix.level1 = mix.level2 = 0.0f;

    if (round == 50)
        mix = mixCase.mix;
}

} // namespace

TEST (VoiceLanes, OscillatorSectionsMatchEachSectionAlone)
{
    for (const auto& mixCase : mixCases)
    {
        for (int count : { 1, 2, 3, 4, 6, 9, 16 })
        {
            // Twin sets with identical setup. One set runs each section on its own through
            // nextSample, and the other runs them together through renderLanes. Any difference in
            // output therefore comes from the lane path.
            std::array<VoiceOscillators, VoiceOscillators::maxLaneSections> alone, lanes;

            for (int l = 0; l < count; ++l)
            {
                setUpSection (alone[(size_t) l], l);
                setUpSection (lanes[(size_t) l], l);
            }

            OscillatorMix mix = mixCase.mix;
            int sample = 0;

            // Sixty rounds go through stretchLengths more than six times. Round 20 moves the
            // window, rounds 30 to 49 are silent, and the rest play sound.
            for (int round = 0; round < 60; ++round)
            {
                for (int l = 0; l < count; ++l)
                    changeBetweenStretches (round, mixCase, mix, { &alone[(size_t) l], &lanes[(size_t) l] });

                const int length = stretchLengths[round % std::size (stretchLengths)];
                // Output is laid out row by row: out[k][l] is sample k of lane l. The row length
                // passed to renderLanes is maxLaneSections, so it must match this array's second
                // dimension.
                float out[32][VoiceOscillators::maxLaneSections];
                VoiceOscillators* sections[VoiceOscillators::maxLaneSections];

                for (int l = 0; l < count; ++l)
                {
                    auto& s = lanes[(size_t) l];
                    // The lane path takes its LFO factor here, before rendering. The lone path
                    // passes the same 1.0 to nextSample, so both see one factor.
                    s.osc1.applyLfoFactor (1.0f);
                    s.osc2.applyLfoFactor (1.0f);
                    // The check repeats every round, so it still holds after the window move and
                    // through the silence.
                    ASSERT_TRUE (s.canRenderLanes (mix));
                    sections[l] = &s;
                }

                VoiceOscillators::renderLanes (sections, count, mix, length, &out[0][0],
                                               VoiceOscillators::maxLaneSections);

                for (int k = 0; k < length; ++k, ++sample)
                    for (int l = 0; l < count; ++l)
                    {
                        // Each lone section is advanced one sample at a time, in step with the
                        // lane output it is compared against. Sections are independent, so
                        // interleaving them by lane does not change their results.
                        const float expected = alone[(size_t) l].nextSample (1.0f, mix);
                        ASSERT_TRUE (sameBits (expected, out[k][l]))
                            << mixCase.name << ", " << count << " lanes, lane " << l << ", sample " << sample
                            << ": " << expected << " vs " << out[k][l];
                    }
            }

            // The read positions must also agree, so the oscillator state matches and not only the
            // output.
            for (int l = 0; l < count; ++l)
            {
                EXPECT_EQ (alone[(size_t) l].osc1.getPosition(), lanes[(size_t) l].osc1.getPosition());
                EXPECT_EQ (alone[(size_t) l].osc2.getPosition(), lanes[(size_t) l].osc2.getPosition());
            }
        }
    }
}

TEST (VoiceLanes, OscillatorSectionsWithGlideOrStoppedPlayersStayOutOfLanes)
{
    const OscillatorMix both { true, true, 0.5f, 0.5f };
    VoiceOscillators gliding, stopped;
    setUpSection (gliding, 0);
    setUpSection (stopped, 1);
    EXPECT_TRUE (gliding.canRenderLanes (both));

    // Setting a glide time on osc2 is enough to keep the whole section out of lanes.
    gliding.osc2.setGlideTime (0.2f);
    // Without a table osc1 is stopped. A mix that uses it rules the section out, while a mix that
    // leaves osc1 out lets it back in.
    stopped.osc1.selectTable (nullptr, 0, 1, 0.0f);

    EXPECT_FALSE (gliding.canRenderLanes (both));
    EXPECT_FALSE (stopped.canRenderLanes (both));
    EXPECT_TRUE (stopped.canRenderLanes ({ false, true, 0.5f, 0.5f }));
}

TEST (VoiceLanes, ClassicFiltersMatchEachFilterAlone)
{
    struct FilterCase
    {
        int quality, mode;
        float resonance, inputLevel;
    };

    // Loud input drives the soft clip into its flat part; the crunchy quality clips
    // at a quarter of the level.
    const FilterCase cases[] = {
        { 0, 0, 0.9f, 0.5f }, { 0, 1, 0.3f, 6.0f }, { 0, 2, 0.99f, 1.0f },
        { 1, 0, 0.6f, 2.0f }, { 1, 1, 0.968f, 0.3f }, { 1, 2, 0.0f, 3.0f },
    };

    for (const auto& c : cases)
    {
        for (int count = 1; count <= ClassicFilter::maxLanes; ++count)
        {
            std::array<ClassicFilter, ClassicFilter::maxLanes> alone, lanes;

            // Both sets get identical settings. The test then compares processLanes against
            // process plus an explicit gain.
            for (auto* set : { &alone, &lanes })
                for (auto& f : *set)
                {
                    f.prepare (44100.0f);
                    f.setQuality (c.quality);
                    f.setMode (c.mode);
                    f.setResonance (c.resonance);
                }

            // The seed differs per lane count, so each count sees different noise. Every value is
            // stored in the arrays, so both paths read the same numbers.
            RandomSource random (77u + (unsigned) count);
            int sample = 0;

            for (int round = 0; round < 80; ++round)
            {
                const int length = stretchLengths[round % std::size (stretchLengths)];
                // Rows of a value per lane, as the engine lays them out.
                constexpr int row = ClassicFilter::maxLanes;
                // Arrays are zero-initialised, so lanes beyond count hold zeros. The row stride is
                // maxLanes, which is why row is passed to processLanes.
                float input[32][row] {}, gain[32][row] {}, control[32][row] {}, out[32][row] {};
                double coefficients[32][row] {};
                ClassicFilter* filters[row];

                // Each lane updates its cutoff every third sample, at its own phase,
                // as the engine does before running the lanes.
                const auto updates = [&] (int l, int k) { return (sample + k + l) % 3 == 0; };

                // Lane l updates its cutoff where (sample + k + l) % 3 == 0. With sample 0, lane 0
                // updates at k = 0, 3, 6, lane 1 at k = 2, 5 and lane 2 at k = 1, 4.
                for (int l = 0; l < count; ++l)
                {
                    for (int k = 0; k < length; ++k)
                    {
                        // Sound, then silence that decays into the flushes.
                        input[k][l] = round < 45 ? c.inputLevel * random.nextBipolar() : 0.0f;
                        gain[k][l] = 0.5f + 0.5f * random.nextBipolar();
                        control[k][l] = 0.5f + 0.5f * random.nextBipolar();

                        // Only the lane filter's cutoff is touched here, not its signal state. The
                        // coefficient it holds after each possible update is captured per sample
                        // for processLanes.
                        if (updates (l, k))
                            lanes[(size_t) l].updateCutoff (control[k][l]);

                        coefficients[k][l] = lanes[(size_t) l].getIntegratorCoefficient();
                    }

                    filters[l] = &lanes[(size_t) l];
                }

                // The check is made on lane 0 only, before the lanes run.
                ASSERT_TRUE (lanes[0].canProcessLanes());
                ClassicFilter::processLanes (filters, count, &input[0][0], &coefficients[0][0], &gain[0][0],
                                             &out[0][0], row, length);

                for (int l = 0; l < count; ++l)
                {
                    auto& f = alone[(size_t) l];

                    for (int k = 0; k < length; ++k)
                    {
                        // The lone filter repeats the same updates at the same samples,
                        // interleaved with its own processing, which is what the captured
                        // coefficients stand for.
                        if (updates (l, k))
                            f.updateCutoff (control[k][l]);

                        const float expected = f.process (input[k][l]) * gain[k][l];
                        ASSERT_TRUE (sameBits (expected, out[k][l]))
                            << "quality " << c.quality << ", mode " << c.mode << ", " << count << " lanes, lane "
                            << l << ", sample " << sample + k << ": " << expected << " vs " << out[k][l];
                    }
                }

                sample += length;
            }

            // The states, the last output among them, carry on alike.
            for (int l = 0; l < count; ++l)
            {
                // Switching to mode 3 and processing one more sample compares state the filtered
                // output alone might hide. Switching back and processing again checks that the
                // states still agree in the case's own mode.
                alone[(size_t) l].setMode (3);
                lanes[(size_t) l].setMode (3);
                EXPECT_TRUE (sameBits (alone[(size_t) l].process (0.25f), lanes[(size_t) l].process (0.25f)));
                alone[(size_t) l].setMode (c.mode);
                lanes[(size_t) l].setMode (c.mode);
                EXPECT_TRUE (sameBits (alone[(size_t) l].process (0.25f), lanes[(size_t) l].process (0.25f)));
            }
        }
    }
}

TEST (VoiceLanes, HighResolutionFiltersMatchEachFilterAlone)
{
    struct FilterCase
    {
        int mode;
        float resonance;
        bool keyTracking;
    };

    // Mode 3 is silent while the states run on.
    const FilterCase cases[] = { { 0, 0.95f, false }, { 1, 0.5f, true }, { 2, 1.0f, false }, { 3, 0.7f, false } };

    for (const auto& c : cases)
    {
        for (int count = 1; count <= ZdfFilter::maxLanes; ++count)
        {
            // Each lane gets its own note: 40 + 9 * l, so lane 7 gets 103. Only the key-tracking
            // case turns that into different coefficients.
            std::array<ZdfFilter, ZdfFilter::maxLanes> alone, lanes;

            for (auto* set : { &alone, &lanes })
                for (size_t l = 0; l < set->size(); ++l)
                {
                    (*set)[l].prepare (44100.0f);
                    (*set)[l].setKeyTracking (c.keyTracking);
                    (*set)[l].setNote (40 + 9 * (int) l);
                }

            RandomSource random (91u + (unsigned) count);
            int sample = 0;

            for (int round = 0; round < 80; ++round)
            {
                const int length = stretchLengths[round % std::size (stretchLengths)];
                float input[32][8] {}, gain[32][8] {}, control[32][8] {}, out[32][8] {};
                double a1[32][8] {}, a2[32][8] {}, a3[32][8] {}, damping[32][8] {};
                ZdfFilter* filters[8];
                // Lane phases step by two here: with sample 0, lane 1 updates at k = 1, 4 and lane
                // 2 at k = 2, 5.
                const auto updates = [&] (int l, int k) { return (sample + k + 2 * l) % 3 == 0; };

                for (int l = 0; l < count; ++l)
                {
                    for (int k = 0; k < length; ++k)
                    {
                        // Sound, then silence that decays into the flushes.
                        input[k][l] = round < 45 ? random.nextBipolar() : 0.0f;
                        gain[k][l] = 0.5f + 0.5f * random.nextBipolar();
                        control[k][l] = 0.5f + 0.5f * random.nextBipolar();

                        if (updates (l, k))
                            lanes[(size_t) l].updateCoefficients (control[k][l], c.resonance);

                        // copyCoefficients writes lane l's column of row k in each of the four
                        // arrays, recording the coefficients in force at that sample.
                        lanes[(size_t) l].copyCoefficients (a1[k], a2[k], a3[k], damping[k], l);
                    }

                    filters[l] = &lanes[(size_t) l];
                }

                // The four coefficient arrays share the row stride of 8, passed just after the
                // output array.
                const ZdfFilter::CoefficientRows rows { &a1[0][0], &a2[0][0], &a3[0][0], &damping[0][0] };
                ZdfFilter::processLanes (filters, count, c.mode, &input[0][0], rows, &gain[0][0], &out[0][0], 8, length);

                for (int l = 0; l < count; ++l)
                {
                    auto& f = alone[(size_t) l];

                    for (int k = 0; k < length; ++k)
                    {
                        if (updates (l, k))
                            f.updateCoefficients (control[k][l], c.resonance);

                        const float expected = f.process (input[k][l], c.mode) * gain[k][l];
                        ASSERT_TRUE (sameBits (expected, out[k][l]))
                            << "mode " << c.mode << ", " << count << " lanes, lane " << l << ", sample " << sample + k
                            << ": " << expected << " vs " << out[k][l];
                    }
                }

                sample += length;
            }

            // The states carry on alike.
            for (int l = 0; l < count; ++l)
                EXPECT_TRUE (sameBits (alone[(size_t) l].process (0.25f, 0), lanes[(size_t) l].process (0.25f, 0)));
        }
    }
}
