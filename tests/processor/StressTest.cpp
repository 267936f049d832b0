#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "support/ProcessorHarness.h"

namespace
{

unsigned stressSeed()
{
    if (const char* s = std::getenv ("KORVANE_TEST_SEED"))
        return (unsigned) std::strtoul (s, nullptr, 10);

    return 777u;
}

float randomNormalisedValue (std::mt19937& rng)
{
    // Mostly legal values, some just outside the range, as a careless host sends them.
    std::uniform_real_distribution<float> legal (0.0f, 1.0f), careless (-0.5f, 1.5f);
    return std::uniform_int_distribution<int> (0, 4) (rng) == 0 ? careless (rng) : legal (rng);
}

} // namespace

// Seeded floods of MIDI and automation at every sample rate: the output stays
// finite, bounded, free of subnormals, and identical on both channels.
TEST (Stress, RandomFloodsAtEveryRate)
{
    const unsigned seed = stressSeed();
    std::cout << "seed " << seed << " (set KORVANE_TEST_SEED to replay)" << std::endl;
    std::mt19937 rng (seed);
    auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };

    const double rates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    float loudest = 0.0f;

    for (const double rate : rates)
    {
        auto processor = std::make_unique<Korvane_bisAudioProcessor>();
        processor->prepareToPlay (rate, 1024);
        juce::AudioBuffer<float> buffer (2, 2048);

        // About three seconds of audio at each rate.
        for (int rendered = 0; rendered < (int) (rate * 3.0);)
        {
            const int n = pick (1, 2048);
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            juce::MidiBuffer midi;

            for (int e = pick (0, 24); e > 0; --e)
            {
                const int channel = pick (1, 16);
                juce::MidiMessage m;

                switch (pick (0, 6))
                {
                    case 0: case 1: m = juce::MidiMessage::noteOn (channel, pick (0, 127), (juce::uint8) pick (1, 127)); break;
                    case 2: case 3: m = juce::MidiMessage::noteOff (channel, pick (0, 127)); break;
                    case 4:  m = juce::MidiMessage::pitchWheel (channel, pick (0, 16383)); break;
                    case 5:  m = juce::MidiMessage::controllerEvent (channel, pick (0, 127), pick (0, 127)); break;
                    default: m = juce::MidiMessage::programChange (channel, pick (0, 127)); break;
                }

                midi.addEvent (m, pick (0, n - 1));
            }

            for (int p = pick (0, 4); p > 0; --p)
                processor->getTableParameter (pick (0, korvane::numParameters - 1)).setValue (randomNormalisedValue (rng));

            processor->processBlock (buffer, midi);
            rendered += n;

            for (int i = 0; i < n; ++i)
            {
                const float l = buffer.getSample (0, i);
                ASSERT_TRUE (std::isfinite (l)) << rate << " Hz, seed " << seed;
                ASSERT_NE (std::fpclassify (l), FP_SUBNORMAL) << rate << " Hz, seed " << seed;
                ASSERT_EQ (l, buffer.getSample (1, i));
                loudest = std::max (loudest, std::abs (l));
            }
        }
    }

    // Musical output peaks well below 1; the bound is there to catch runaway
    // feedback (an unstable filter or echo grows without limit long before it
    // reaches infinity), with room for many resonant voices summed in phase.
    std::cout << "loudest sample " << loudest << std::endl;
    EXPECT_LT (loudest, 64.0f) << "seed " << seed;
}

// The same input gives the same samples in any instance: the engine's random
// sources are its own and seeded, and nothing depends on the wall clock.
TEST (Reproducibility, TwoInstancesRenderTheSameSamples)
{
    auto render = []
    {
        std::mt19937 rng (99);
        auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
        auto processor = std::make_unique<Korvane_bisAudioProcessor>();
        processor->prepareToPlay (44100.0, 256);

        // Noise and both random LFO shapes, echo on: every random source in use.
        auto set = [&] (int index, int value)
        {
            auto& p = processor->getTableParameter (index);
            p.setValue ((float) value / (float) p.getMaxValue());
        };
        set (korvane::param::noise, 100);
        set (korvane::param::lfowave, 5);
        set (korvane::param::lfopitch, 90);
        set (korvane::param::voltype, 100);

        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, 256);

        for (int b = 0; b < 400; ++b)
        {
            juce::MidiBuffer midi;

            if (b % 25 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, pick (36, 84), (juce::uint8) pick (1, 127)), pick (0, 255));

            if (b == 200)
                set (korvane::param::lfowave, 4);

            buffer.clear();
            processor->processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
        }

        return out;
    };

    const auto first = render();
    const auto second = render();
    ASSERT_EQ (first, second);

    float peak = 0.0f;

    for (float s : first)
        peak = std::max (peak, std::abs (s));

    EXPECT_GT (peak, 0.01f);
}
