// Rendering a block gives exactly the samples of as many single-sample calls, whatever
// the block lengths, through voices ending, notes arriving between blocks and the
// random source shared by the LFO and the echo.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "support/EngineHarness.h"

namespace korvane::test
{
namespace
{

// A timed MIDI event. sample is the absolute output position where it takes effect.
struct NoteEvent
{
    int sample;
    int note;
    int velocity;   // 0: note-off
};

struct BlockCase
{
    const char* name;
    std::vector<std::pair<int, int>> parameters;
    std::vector<NoteEvent> notes;
    std::vector<std::pair<int, std::pair<int, int>>> parameterChanges;   // sample, (index, value)
    // Every case plays at 44.1 kHz except LowRate, which sets 22050.
    float sampleRate = 44100.0f;
};

// Builds four notes with onsets 37 samples apart and note-offs staggered 53 apart after length.
// For example, chord (0, 2000) plays notes 48, 52, 56 and 60 at velocities 60..120, starting at
// samples 0, 37, 74 and 111, and stops them at 2000, 2053, 2106 and 2159.
std::vector<NoteEvent> chord (int start, int length)
{
    std::vector<NoteEvent> events;

    for (int i = 0; i < 4; ++i)
    {
        events.push_back ({ start + 37 * i, 48 + 4 * i, 60 + 20 * i });
        events.push_back ({ start + length + 53 * i, 48 + 4 * i, 0 });
    }

    return events;
}

// Builds sixteen notes, 36..81, with onsets 11 samples apart and note-offs 97 apart from sample
// 3000 to 4455.
std::vector<NoteEvent> sixteenNotes()
{
    std::vector<NoteEvent> events;

    for (int i = 0; i < 16; ++i)
    {
        events.push_back ({ 11 * i, 36 + 3 * i, 40 + 5 * i });
        events.push_back ({ 3000 + 97 * i, 36 + 3 * i, 0 });
    }

    return events;
}

/** Renders the case sample by sample (blockSeed 0) or in blocks of random lengths
    that also end at every event. */
std::vector<float> renderCase (const BlockCase& c, int totalSamples, unsigned blockSeed)
{
    // Each call builds a fresh harness, so the reference and every block run start from the same
    // state.
    EngineHarness h (c.sampleRate);

    for (const auto& [index, value] : c.parameters)
        h.set (index, value);

    std::vector<float> out ((size_t) totalSamples);
    // Seeding with blockSeed makes each seed's block lengths repeatable. Seed 0 never draws from
    // it.
    std::mt19937 lengths (blockSeed);
    int position = 0;

    while (position < totalSamples)
    {
        // Events are applied at the top of the loop. Because every block ends at the next event,
        // each event's sample comes up here as an exact position in both modes.
        for (const auto& e : c.notes)
            if (e.sample == position)
                e.velocity > 0 ? h.engine.noteOn (e.note, e.velocity) : h.engine.noteOff (e.note);

        for (const auto& [sample, change] : c.parameterChanges)
            if (sample == position)
                h.set (change.first, change.second);

        // next is the nearest event strictly after position, or the end of the buffer when there
        // is none.
        int next = totalSamples;

        for (const auto& e : c.notes)
            if (e.sample > position)
                next = std::min (next, e.sample);

        for (const auto& change : c.parameterChanges)
            if (change.first > position)
                next = std::min (next, change.first);

        if (blockSeed == 0)
        {
            out[(size_t) position] = h.engine.nextSample();
            ++position;
            continue;
        }

        const int wanted = 1 + (int) (lengths() % 700);
        // Clipping to the next event keeps event timing identical to the single-sample run. For
        // example, at position 0 with chord events at 37, a draw of 500 becomes a 37-sample block.
        const int length = std::min (wanted, next - position);
        h.engine.render (out.data() + position, length);
        position += length;
    }

    return out;
}

const BlockCase blockCases[] = {
    { "VoicesEndingInsideBlocks",
      { { param::sustain1, 6 }, { param::attack1, 10 }, { param::decay1, 20 } },
      chord (0, 2000), {} },
    { "NoiseLfoWithEcho",
      { { param::lfowave, 4 }, { param::lfofilter, 100 }, { param::lfopitch, 90 }, { param::voltype, 110 } },
      chord (5, 6000), {} },
    { "SampleAndHoldLfoWithRampingEcho",
      { { param::lfowave, 5 }, { param::lforate, 127 }, { param::lfopitch, 40 }, { param::sustain1, 20 } },
      chord (0, 5000), { { 700, { param::voltype, 120 } }, { 4000, { param::voltype, 0 } } } },
    { "SixteenVoicesHighResolutionFilterAndNoise",
      { { param::quality, 2 }, { param::noise, 80 }, { param::delay2, 30 }, { param::filtermod, 110 },
        { param::filterkt, 1 }, { param::sustain1, 15 } },
      sixteenNotes(), {} },
    { "MonoGlideSyncedLfoBoostPresence",
      { { param::maxvoices, 0 }, { param::glide, 80 }, { param::synclfo, 1 }, { param::lfowave, 3 },
        { param::lfopitch, 100 }, { param::boost, 90 }, { param::prsneq, 1 }, { param::quality, 1 } },
      { { 0, 48, 100 }, { 900, 55, 100 }, { 2500, 48, 0 }, { 2600, 60, 90 }, { 5000, 55, 0 }, { 5100, 60, 0 } },
      { { 1500, { param::filtertype, 1 } }, { 3000, { param::waveform2, 2 } } } },
    { "LowRate",
      { { param::noise, 60 }, { param::voltype, 90 }, { param::lfowave, 4 }, { param::sustain1, 8 } },
      chord (0, 3000), {}, 22050.0f },
};

// Gives gtest the case name to print in failure messages.
void PrintTo (const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlockRender : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P (BlockRender, GivesTheSamplesOfSingleSampleCalls)
{
    const auto& c = GetParam();
    // 24000 samples is about 0.54 s at 44.1 kHz, long enough to hold every note event in the
    // cases.
    constexpr int totalSamples = 24000;
    const auto reference = renderCase (c, totalSamples, 0);

    // The case must sound.
    float peak = 0.0f;

    for (float s : reference)
        peak = std::max (peak, std::abs (s));

    // Requiring a peak above 0.01 keeps the comparison from passing trivially between two silent
    // outputs.
    ASSERT_GT (peak, 0.01f);

    // Three seeds split the same render into three different sets of block lengths.
    for (unsigned seed : { 1u, 2u, 3u })
    {
        const auto blocks = renderCase (c, totalSamples, seed);

        // memcmp compares the float bits, so the two outputs must match exactly, with no tolerance
        // and no treating −0.0 as equal to 0.0.
        for (int i = 0; i < totalSamples; ++i)
            ASSERT_EQ (0, std::memcmp (&reference[(size_t) i], &blocks[(size_t) i], sizeof (float)))
                << "block seed " << seed << ", sample " << i << ": " << reference[(size_t) i] << " vs " << blocks[(size_t) i];
    }
}

// Each instance is named after its case, which keeps the test names readable.
INSTANTIATE_TEST_SUITE_P (Cases, BlockRender, ::testing::ValuesIn (blockCases),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace korvane::test
