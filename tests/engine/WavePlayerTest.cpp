#include "engine/NoteTable.h"
#include "engine/WavePlayer.h"
#include "engine/WaveTables.h"

#include <gtest/gtest.h>

#include "support/CaseName.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

using korvane::NoteTable;
using korvane::WavePlayer;
using korvane::WaveTables;

// The ramp tables below stand in for the engine's, laid out as the engine uses them.
using korvane::waveLayout::noiseLoopLength;
using korvane::waveLayout::noiseUsedLength;
using korvane::waveLayout::oscillatorLoopLength;
using korvane::waveLayout::sawtoothTuning;
using korvane::waveLayout::sawtoothUsedLength;
using korvane::waveLayout::squareTuning;
using korvane::waveLayout::squareUsedLength;

namespace
{

/** A table whose sample i holds the value i, with NaN guard zones on both sides:
    the output is the read position itself, and any read outside the table shows
    up as a NaN. */
class RampTable
{
public:
    explicit RampTable (int length) : storage ((size_t) (length + 2 * guard), std::numeric_limits<float>::quiet_NaN())
    {
        for (int i = 0; i < length; ++i)
            storage[(size_t) (guard + i)] = (float) i;
    }

    const float* data() const { return storage.data() + guard; }

private:
    static constexpr int guard = 4096;
    std::vector<float> storage;
};

// The factors the synth gives the players for the master pitch control at 0, 64
// and 127, worked out separately in double precision: 1 - 1 / 16.3516,
// 1 + 1 / (127 x 16.3516) and 1 + 1 / 16.3516, where 16.3516 Hz is note 12.
constexpr float masterAtLowest = 0.9388439f, masterAtCentre = 1.0004815f, masterAtHighest = 1.0611561f;

/** Loop frequency in Hz of a player reading a ramp table: the output falls once per
    loop, so the loop rate is the number of falls over the time between the first
    and the last one. */
double measureLoopFrequency (WavePlayer& player, double seconds)
{
    const int n = (int) (player.getRate() * seconds);
    float previous = player.nextSample();
    int first = -1, last = -1, falls = 0;

    for (int i = 1; i < n; ++i)
    {
        const float s = player.nextSample();

        if (s < previous)
        {
            if (first < 0)
                first = i;

            last = i;
            ++falls;
        }

        previous = s;
    }

    if (falls < 2)
        return 0.0;

    return (double) (falls - 1) * player.getRate() / (double) (last - first);
}

/** One output sample of the engine's oscillator section: one pitch update after the
    LFO, then four oversampled fetches. */
void renderOutputSample (WavePlayer& player)
{
    player.setLfoFactor (1.0f);
    player.recomputePitch();

    for (int i = 0; i < 4; ++i)
        player.nextSample();
}
} // namespace

//==============================================================================
namespace
{

struct PitchCase
{
    const char* name;
    int octaveOffset;
    float masterFactor;
    float bend;
    float detune;
    double loopHz;
};

void PrintTo (const PitchCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class WavePlayerPitch : public ::testing::TestWithParam<PitchCase>
{
protected:
    RampTable saw { sawtoothUsedLength };
};

TEST_P (WavePlayerPitch, LoopRateOfNote69)
{
    const auto& c = GetParam();

    WavePlayer player;
    player.prepare (false, 44100.0f);
    player.selectTable (saw.data(), sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
    player.setOctave (c.octaveOffset);
    player.setMasterFactor (c.masterFactor);
    player.setBend (c.bend, 2);
    player.setDetuneAmount (c.detune);
    player.startNote (69);

    EXPECT_NEAR (measureLoopFrequency (player, 1.0), c.loopHz, 0.01) << c.name;
}

// Expected loop rates: the frequency formula evaluated independently in double
// precision, divided by 12 and by the 733-sample loop.
INSTANTIATE_TEST_SUITE_P (Cases, WavePlayerPitch, ::testing::Values (
    PitchCase { "8' centre",          0, masterAtCentre,  0.0f,     0.0f,          220.2481 },
    PitchCase { "master pitch 0",     0, masterAtLowest,  0.0f,     0.0f,          206.6790 },
    PitchCase { "master pitch 127",   0, masterAtHighest, 0.0f,     0.0f,          233.6051 },
    PitchCase { "full bend up",       0, masterAtCentre,  0.99994f, 0.0f,          246.5023 },
    PitchCase { "full bend down",     0, masterAtCentre, -1.00006f, 0.0f,          193.9907 },
    PitchCase { "detune 64",          0, masterAtCentre,  0.0f,     64.0f / 127.0f, 246.8875 },
    PitchCase { "32'",              -24, masterAtCentre,  0.0f,     0.0f,           55.0620 },
    PitchCase { "16'",              -12, masterAtCentre,  0.0f,     0.0f,          110.1240 },
    PitchCase { "2'",                24, masterAtCentre,  0.0f,     0.0f,          880.9922 }),
    korvane::test::CaseName());

TEST (WavePlayerPitchDetail, Note69IncrementAndDetuneInterval)
{
    const auto& t = NoteTable::get();
    RampTable saw (sawtoothUsedLength);

    WavePlayer player;
    player.prepare (false, 44100.0f);
    player.selectTable (saw.data(), sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
    player.setOctave (0);
    player.setMasterFactor (masterAtCentre);
    player.startNote (69);

    EXPECT_NEAR (player.getIncrement(), 0.91520, 0.00001);
    const float plain = player.getFrequency();

    // Two steps of detune: two semitones (of the note's table interval) plus 1.5 %.
    player.setDetuneAmount (64.0f / 127.0f);
    const double interval = t[72] - t[70];
    EXPECT_NEAR ((player.getFrequency() - plain) / interval, 1.0146, 0.0002);

    // Below two steps the rise is continuous: x^3 of the octave's span.
    player.setDetuneAmount (0.4f);
    EXPECT_NEAR ((player.getFrequency() - plain) / (t[82] - t[70]), 0.064, 0.0002);
}

//==============================================================================
TEST (WavePlayerWindow, PulsePositionChoosesFirstAndLastWindow)
{
    // Tables carry one readable sample after their used length, as the engine's do.
    RampTable square (WaveTables::squareSamples);
    RampTable saw (sawtoothUsedLength + 1);

    struct Case { const RampTable& table; int used; float pulse; float low; float high; };
    const Case cases[] = {
        { square, squareUsedLength,   0.0f, 0.0f,     (float) oscillatorLoopLength },
        { square, squareUsedLength,   0.5f, 93807.0f, 93807.0f + oscillatorLoopLength },
        // The last window starts at (used − loop) and interpolates up to sample used.
        { square, squareUsedLength,   1.0f, (float) (squareUsedLength - oscillatorLoopLength), (float) squareUsedLength },
        { saw,    sawtoothUsedLength, 1.0f, 1.0f,     (float) sawtoothUsedLength },
    };

    for (const auto& c : cases)
    {
        WavePlayer player;
        player.prepare (false, 44100.0f);
        player.selectTable (c.table.data(), c.used, oscillatorLoopLength, squareTuning);
        player.setOctave (24);
        player.startNote (100);
        player.setPulsePosition (c.pulse);

        // A window above the read position is reached by playing on up the table.
        for (int i = 0; i < 20000; ++i)
            player.nextSample();

        float low = 1.0e9f, high = -1.0e9f;
        bool finite = true;

        for (int i = 0; i < 20000; ++i)
        {
            const float s = player.nextSample();
            finite = finite && std::isfinite (s);
            low = std::min (low, s);
            high = std::max (high, s);
        }

        SCOPED_TRACE (testing::Message() << "table " << c.used << ", pulse " << c.pulse);
        EXPECT_TRUE (finite);
        EXPECT_GE (low, c.low);
        EXPECT_LE (high, c.high);
        // The whole window is played, not a part of it.
        EXPECT_LT (low, c.low + 30.0f);
        EXPECT_GT (high, c.high - 30.0f);
    }
}

TEST (WavePlayerWindow, SelectingAWaveRestartsAtZeroAndNullTableIsSilent)
{
    RampTable saw (sawtoothUsedLength);
    RampTable square (WaveTables::squareSamples);

    WavePlayer player;
    player.prepare (false, 44100.0f);
    player.selectTable (square.data(), squareUsedLength, oscillatorLoopLength, squareTuning);
    player.startNote (60);
    player.setPulsePosition (0.7f);

    for (int i = 0; i < 1000; ++i)
        player.nextSample();

    player.selectTable (saw.data(), sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
    EXPECT_FALSE (player.isStopped());
    EXPECT_EQ (player.getLoopStart(), 0);
    EXPECT_EQ (player.nextSample(), 0.0f);  // ramp value 0: position 0
    EXPECT_GT (player.nextSample(), 0.0f);

    player.selectTable (nullptr, sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
    EXPECT_TRUE (player.isStopped());

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (player.nextSample(), 0.0f);
}

//==============================================================================
class WavePlayerNoise : public ::testing::TestWithParam<std::pair<float, double>> {};

TEST_P (WavePlayerNoise, PlaysAtFixedSpeed)
{
    const auto [sampleRate, speed] = GetParam();
    RampTable noise (WaveTables::noiseSamples);

    WavePlayer player;
    player.prepare (true, sampleRate);
    player.selectNoise (noise.data(), noiseUsedLength, noiseLoopLength);
    player.startNote (60);

    const int n = 10000;
    const float first = player.nextSample();
    float last = first;

    for (int i = 1; i < n; ++i)
        last = player.nextSample();

    EXPECT_NEAR ((last - first) / (float) (n - 1), speed, 0.0001);
}

INSTANTIATE_TEST_SUITE_P (Rates, WavePlayerNoise, ::testing::Values (
    std::make_pair (44100.0f, 2.0),
    std::make_pair (48000.0f, 1.8375)));

//==============================================================================
class WavePlayerGlide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player.prepare (false, 44100.0f);
        player.selectTable (saw.data(), sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
        player.setOctave (0);
        player.setGlideTime (glideTime);
        player.resetGlide();
    }

    /** Output samples until the glide pitch has settled within one step of its target. */
    int outputSamplesToSettle (int limit)
    {
        for (int n = 1; n <= limit; ++n)
        {
            renderOutputSample (player);

            if (std::abs (player.getGlideCurrent() - player.getGlideTarget()) <= player.getGlideStep())
                return n;
        }

        return -1;
    }

    static constexpr float glideTime = 0.25f;
    RampTable saw { sawtoothUsedLength };
    WavePlayer player;
};

TEST_F (WavePlayerGlide, LastsRgOverNineOutputSamplesBothWays)
{
    const auto& t = NoteTable::get();
    const double expected = player.getRate() * glideTime / 9.0;  // 4900 at 44.1 kHz

    // The first note after a reset starts at its own pitch.
    player.startNote (60);
    EXPECT_EQ (player.getGlideCurrent(), t[61]);

    for (const int note : { 72, 60 })
    {
        player.startNote (note);
        EXPECT_EQ (player.getGlideTarget(), t[note + 1]);

        float previous = player.getFrequency();
        const bool up = note == 72;
        bool monotonic = true;
        int n = 0;

        for (; n < 3 * (int) expected; ++n)
        {
            renderOutputSample (player);
            const float f = player.getFrequency();
            monotonic = monotonic && (up ? f >= previous : f <= previous);
            previous = f;

            if (std::abs (player.getGlideCurrent() - player.getGlideTarget()) <= player.getGlideStep())
                break;
        }

        EXPECT_TRUE (monotonic) << "note " << note;
        EXPECT_NEAR (n + 1, expected, expected * 0.01) << "note " << note;
    }
}

TEST_F (WavePlayerGlide, OctaveChangeRetargetsTheGlide)
{
    const auto& t = NoteTable::get();
    const double expected = player.getRate() * glideTime / 9.0;

    player.startNote (60);
    ASSERT_EQ (player.getGlideCurrent(), t[61]);

    player.setOctave (12);
    EXPECT_EQ (player.getGlideTarget(), t[73]);
    EXPECT_LT (player.getGlideCurrent(), t[62]);  // no jump: it glides there

    const int n = outputSamplesToSettle (3 * (int) expected);
    EXPECT_NEAR (n, expected, expected * 0.01);
    EXPECT_NEAR (player.getGlideCurrent(), t[73], player.getGlideStep());
}

TEST_F (WavePlayerGlide, ReadPositionResetsAtNoteStartOnlyWithoutGlide)
{
    player.startNote (60);

    for (int i = 0; i < 100; ++i)
        player.nextSample();

    const double before = player.getPosition();
    ASSERT_GT (before, 0.0);
    player.startNote (64);
    EXPECT_EQ (player.getPosition(), before);

    player.setGlideTime (0.0f);
    player.startNote (67);
    EXPECT_EQ (player.getPosition(), 0.0);
}

//==============================================================================
TEST (WavePlayerBounds, EveryNoteOctaveBendAndDetuneReadsInsideTheTable)
{
    const auto& t = NoteTable::get();

    struct Wave { int stored; int used; float k; };
    const Wave waves[] = { { WaveTables::sawtoothSamples, sawtoothUsedLength, sawtoothTuning },
                           { WaveTables::squareSamples, squareUsedLength, squareTuning } };

    for (const auto& w : waves)
    {
        RampTable table (w.stored);
        WavePlayer player;
        player.prepare (false, 44100.0f);
        player.selectTable (table.data(), w.used, oscillatorLoopLength, w.k);
        player.setMasterFactor (masterAtHighest);
        player.setDetuneAmount (1.0f);

        int failures = 0;

        for (const float pulse : { 0.0f, 1.0f })
            for (const float bend : { -1.00006f, 0.99994f })
                for (int offset = -24; offset <= 24 && failures < 5; ++offset)
                    for (int note = 0; note <= 127 && failures < 5; ++note)
                    {
                        player.setPulsePosition (pulse);
                        player.setOctave (offset);
                        player.setBend (bend, 2);
                        player.startNote (note);

                        const float f = player.getFrequency();
                        bool ok = std::isfinite (f) && f >= 0.0f && f <= t[127];

                        for (int i = 0; i < 64 && ok; ++i)
                        {
                            const float s = player.nextSample();
                            ok = std::isfinite (s) && s >= 0.0f && s <= (float) (w.used - 1);
                        }

                        if (! ok)
                        {
                            ++failures;
                            ADD_FAILURE() << "table " << w.used << " note " << note << " offset " << offset
                                          << " bend " << bend << " pulse " << pulse << " f " << f;
                        }
                    }
    }
}

// A non-finite LFO, master or bend factor (a host's NaN tempo once made one)
// must leave the pitch within 0..t[127] and the reads inside the table; NaN
// used to pass the pitch limits and index the table with NaN.
TEST (WavePlayerBounds, NonFiniteFactorsKeepThePitchAndReadsInsideTheTable)
{
    const auto& t = NoteTable::get();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    RampTable table (WaveTables::sawtoothSamples);

    for (const float factor : { nan, inf, -inf, -nan })
        for (int which = 0; which < 3; ++which)
        {
            SCOPED_TRACE (testing::Message() << "factor " << factor << " as " << (which == 0 ? "LFO" : which == 1 ? "master" : "bend"));
            WavePlayer player;
            player.prepare (false, 44100.0f);
            player.selectTable (table.data(), sawtoothUsedLength, oscillatorLoopLength, sawtoothTuning);
            player.startNote (60);

            if (which == 0)
            {
                player.setLfoFactor (factor);
                player.recomputePitch();
            }
            else if (which == 1)
            {
                player.setMasterFactor (factor);
            }
            else
            {
                player.setBend (factor, 2);
            }

            const float f = player.getFrequency();
            ASSERT_TRUE (f >= 0.0f && f <= t[127]) << "f " << f;

            for (int i = 0; i < 64; ++i)
            {
                const float s = player.nextSample();
                ASSERT_TRUE (s >= 0.0f && s <= (float) sawtoothUsedLength) << "sample " << i << ": " << s;
            }
        }
}
