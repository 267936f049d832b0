#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace korvane::bench
{

/** Every scenario runs at this rate. */
constexpr double sampleRate = 44100.0;

/** Output samples each timed iteration renders, unless a scenario says otherwise. */
constexpr int defaultBlockSize = 512;

/** Audio each scenario hashes: its first two seconds from a fresh start. */
constexpr int hashedSamples = 2 * 44100;

/** FNV-1a (64 bit) over the bit patterns of float samples: equal hashes mean
    bit-identical audio. */
class AudioHash
{
public:
    void add (const float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            static_assert (sizeof (bits) == sizeof (float));
            __builtin_memcpy (&bits, samples + i, sizeof (bits));

            for (int b = 0; b < 4; ++b)
            {
                value ^= (bits >> (8 * b)) & 0xffu;
                value *= 0x100000001b3ull;
            }
        }
    }

    std::string hex() const
    {
        char text[17];
        std::snprintf (text, sizeof (text), "%016llx", (unsigned long long) value);
        return text;
    }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
};

/** Runs one scenario. make() builds a fresh instance; render (instance, out, n)
    writes its next n output samples. A first instance renders hashedSamples
    (in whole blocks) for the audio hash; a second one is timed block by block.
    Reports the real-time factor "xRT" (audio seconds per CPU second) and the
    hash as the label. */
template <typename Make, typename Render>
void runScenario (benchmark::State& state, int blockSize, Make&& make, Render&& render)
{
    std::vector<float> block ((size_t) blockSize);

    {
        auto instance = make();
        AudioHash hash;

        for (int done = 0; done < hashedSamples; done += blockSize)
        {
            render (*instance, block.data(), blockSize);
            hash.add (block.data(), blockSize);
        }

        state.SetLabel ("hash " + hash.hex());
    }

    auto instance = make();

    for (auto _ : state)
    {
        render (*instance, block.data(), blockSize);
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }

    state.counters["xRT"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                benchmark::Counter::kIsRate);
}

/** A looping table of precomputed input values, so that generating a test
    signal costs nothing measurable inside the timed loop. */
class LoopedSignal
{
public:
    template <typename Fn>
    LoopedSignal (int length, Fn&& valueAt)
    {
        values.reserve ((size_t) length);

        for (int i = 0; i < length; ++i)
            values.push_back ((float) valueAt (i));
    }

    float next() noexcept
    {
        const float v = values[position];

        if (++position == values.size())
            position = 0;

        return v;
    }

private:
    std::vector<float> values;
    size_t position = 0;
};

} // namespace korvane::bench
