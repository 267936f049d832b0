// The oscillator section's shortcuts must give exactly what the plain calls give.

#include "engine/DspUtil.h"
#include "engine/KorvaneSynthVoice.h"
#include "engine/WaveTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using namespace korvane;

namespace
{

const WaveTables& tables()
{
    static const WaveTables t;
    return t;
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

void selectSquare (WavePlayer& player, float pulse)
{
    player.prepare (false, 44100.0f);
    player.selectTable (tables().square(), waveLayout::squareUsedLength,
                        waveLayout::oscillatorLoopLength, waveLayout::squareTuning);
    player.setPulsePosition (pulse);
}

/** Changes a player the way the engine does between samples. */
using Change = std::function<void (WavePlayer&)>;

} // namespace

TEST (VoiceOscillators, FourSamplesAtOnceMatchFourSingleSamples)
{
    // Plain, gliding, and after a pulse-position move; many loop wraps each.
    const std::pair<const char*, Change> cases[] = {
        { "plain", [] (WavePlayer&) {} },
        { "glide", [] (WavePlayer& p) { p.setGlideTime (0.3f); p.startNote (40); p.startNote (70); } },
        { "pulse", [] (WavePlayer& p) { p.setPulsePosition (0.8f); } },
        { "stopped", [] (WavePlayer& p) { p.selectTable (nullptr, 0, 1, 0.0f); } },
    };

    for (const auto& [name, change] : cases)
    {
        WavePlayer single, four;

        for (auto* p : { &single, &four })
        {
            selectSquare (*p, 0.25f);
            p->startNote (57);
            change (*p);
        }

        for (int block = 0; block < 2000; ++block)
        {
            float expected[4], actual[4];

            for (auto& e : expected)
                e = single.nextSample();

            four.nextFour (actual);

            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE (sameBits (expected[k], actual[k])) << name << " block " << block << " sample " << k;
        }

        EXPECT_TRUE (sameBits (single.getPosition(), four.getPosition())) << name;
    }
}

#if KORVANE_PAIRED_OSCILLATORS
TEST (VoiceOscillators, PairedReadsMatchEachPlayerAlone)
{
    // Two players of different tables, windows and speeds read side by side must give
    // each player's own samples and positions, through many loop wraps, up to the
    // highest speed a player reaches.
    struct PairCase
    {
        const char* name;
        float pulseA, pulseB;
        int noteA, noteB;
    };

    const PairCase cases[] = {
        { "square and sawtooth", 0.25f, -1.0f, 57, 40 },
        { "both square", 0.9f, 0.05f, 127, 0 },
        { "fast", 0.5f, -1.0f, 127, 127 },
    };

    for (const auto& c : cases)
    {
        WavePlayer aloneA, aloneB, pairedA, pairedB;

        for (auto* p : { &aloneA, &pairedA })
        {
            selectSquare (*p, c.pulseA);
            p->startNote (c.noteA);
        }

        for (auto* p : { &aloneB, &pairedB })
        {
            if (c.pulseB < 0.0f)
            {
                p->prepare (false, 44100.0f);
                p->selectTable (tables().sawtooth(), waveLayout::sawtoothUsedLength,
                                waveLayout::oscillatorLoopLength, waveLayout::sawtoothTuning);
            }
            else
            {
                selectSquare (*p, c.pulseB);
            }

            p->startNote (c.noteB);

            if (std::string (c.name) == "fast")
                p->setOctave (24);
        }

        for (int block = 0; block < 3000; ++block)
        {
            float expectedA[4], expectedB[4];
            aloneA.nextFour (expectedA);
            aloneB.nextFour (expectedB);

            __m128 actualA, actualB;
            WavePlayer::nextFourPair (pairedA, pairedB, actualA, actualB);
            float a[4], b[4];
            _mm_storeu_ps (a, actualA);
            _mm_storeu_ps (b, actualB);

            for (int k = 0; k < 4; ++k)
            {
                ASSERT_TRUE (sameBits (expectedA[k], a[k])) << c.name << " block " << block << " sample " << k;
                ASSERT_TRUE (sameBits (expectedB[k], b[k])) << c.name << " block " << block << " sample " << k;
            }
        }

        EXPECT_TRUE (sameBits (aloneA.getPosition(), pairedA.getPosition())) << c.name;
        EXPECT_TRUE (sameBits (aloneB.getPosition(), pairedB.getPosition())) << c.name;
    }
}
#endif

TEST (VoiceOscillators, TwoSectionsTogetherMatchEachAlone)
{
    // Sounding, then with both oscillators off so that the decimation decays through
    // its flushes to exact zeros, at different moments in the two sections.
    VoiceOscillators aloneA, aloneB, pairedA, pairedB;

    for (auto* section : { &aloneA, &aloneB, &pairedA, &pairedB })
    {
        section->prepare (44100.0f);
        selectSquare (section->osc1, 0.3f);
        selectSquare (section->osc2, 0.7f);
    }

    for (auto* section : { &aloneA, &pairedA })
    {
        section->osc1.startNote (40);
        section->osc2.startNote (47);
    }

    for (auto* section : { &aloneB, &pairedB })
    {
        section->osc1.startNote (90);
        section->osc2.startNote (30);
    }

    const OscillatorMix sounding { true, true, 0.8f, 0.6f };
    const OscillatorMix firstOnly { true, false, 0.8f, 0.6f };
    const OscillatorMix silent { false, false, 0.8f, 0.6f };

    for (int i = 0; i < 30000; ++i)
    {
        const auto& mixA = i < 4000 ? sounding : silent;
        const auto& mixB = i < 2000 ? sounding : (i < 3000 ? firstOnly : silent);
        const float factor = 1.0f + 0.01f * (float) (i % 7);

        const float expectedA = aloneA.nextSample (factor, mixA);
        const float expectedB = aloneB.nextSample (factor, mixB);

        float a = 0.0f, b = 0.0f;

        if (&mixA == &mixB)
        {
            VoiceOscillators::nextSampleTwo (pairedA, pairedB, factor, mixA, a, b);
        }
        else
        {
            a = pairedA.nextSample (factor, mixA);
            b = pairedB.nextSample (factor, mixB);
        }

        ASSERT_TRUE (sameBits (expectedA, a)) << "sample " << i;
        ASSERT_TRUE (sameBits (expectedB, b)) << "sample " << i;
    }

    EXPECT_EQ (pairedA.nextSample (1.0f, silent), 0.0f) << "the decimation settles to exact zero";
}

TEST (VoiceOscillators, SkippedPitchRecomputationsChangeNothing)
{
    // A player told every change plainly (factor, then recomputation) against one
    // using applyLfoFactor, through settings that move between applications.
    const Change changes[] = {
        [] (WavePlayer&) {},
        [] (WavePlayer& p) { p.setBend (0.5f, 2); },
        [] (WavePlayer& p) { p.setOctave (12); },
        [] (WavePlayer& p) { p.setDetuneAmount (0.9f); },
        [] (WavePlayer& p) { p.setMasterFactor (1.01f); },
        [] (WavePlayer& p) { p.setGlideTime (0.2f); p.startNote (64); },
        [] (WavePlayer& p) { p.setGlideTime (0.0f); },
        [] (WavePlayer& p) { p.startNote (30); },
        [] (WavePlayer& p) { p.resetGlide(); },
    };

    // Each change is first followed by the factor already in place, where a
    // recomputation missed after the change would show.
    const float factors[] = { 0.98f, 1.0f, 1.0f, 1.02f, 1.02f, -0.0f, 0.0f, 0.98f };

    WavePlayer plain, shortcut;

    for (auto* p : { &plain, &shortcut })
    {
        selectSquare (*p, 0.5f);
        p->startNote (60);
    }

    for (const auto& change : changes)
    {
        change (plain);
        change (shortcut);

        for (const float factor : factors)
        {
            plain.setLfoFactor (factor);
            plain.recomputePitch();
            shortcut.applyLfoFactor (factor);

            ASSERT_TRUE (sameBits (plain.getFrequency(), shortcut.getFrequency()));
            ASSERT_TRUE (sameBits (plain.getIncrement(), shortcut.getIncrement()));
            ASSERT_TRUE (sameBits (plain.getGlideCurrent(), shortcut.getGlideCurrent()));

            plain.nextSample();
            shortcut.nextSample();
        }
    }
}

TEST (VoiceOscillators, DecimationDecaysToExactZeroWithoutSubnormals)
{
    // A sounding pair, then both oscillators off: the stages must decay to exactly
    // 0 (values below the flush threshold are dropped), never through subnormals.
    VoiceOscillators pair;
    pair.prepare (44100.0f);

    for (auto* p : { &pair.osc1, &pair.osc2 })
        selectSquare (*p, 0.1f);

    pair.osc1.startNote (45);
    pair.osc2.startNote (52);

    const OscillatorMix sounding { true, true, 0.8f, 0.6f };
    const OscillatorMix silent { false, false, 0.8f, 0.6f };
    float loudest = 0.0f;

    for (int i = 0; i < 4410; ++i)
        loudest = std::max (loudest, std::abs (pair.nextSample (1.0f, sounding)));

    ASSERT_GT (loudest, 0.05f);

    int firstZero = -1;

    for (int i = 0; i < 44100; ++i)
    {
        const float y = pair.nextSample (1.0f, silent);
        ASSERT_FALSE (y != 0.0f && std::abs (y) < kTinyThreshold) << "sample " << i << " = " << y;
        ASSERT_FALSE (std::fpclassify (y) == FP_SUBNORMAL) << "sample " << i;

        if (y == 0.0f && firstZero < 0)
            firstZero = i;

        if (firstZero >= 0)
        {
            ASSERT_EQ (y, 0.0f) << "sample " << i << " after silence at " << firstZero;
        }
    }

    EXPECT_GE (firstZero, 0) << "the decimation never settled to exact zero";
}
