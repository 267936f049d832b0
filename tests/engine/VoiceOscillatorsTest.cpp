// The oscillator section's shortcuts must give exactly what the plain calls give.

#include "engine/DspUtil.h"
#include "engine/VoiceOscillators.h"
#include "engine/WaveTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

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
