// Every filter quality and mode, and the output stage with everything turned up, at
// sample rates from 22050 to 192000 Hz: no NaN, no infinity, no subnormal number and
// no runaway, whatever the input.

#include "engine/ClassicFilter.h"
#include "engine/CutoffControl.h"
#include "engine/OutputStage.h"
#include "engine/RandomSource.h"
#include "engine/ZdfFilter.h"

#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

using korvane::RandomSource;

namespace
{
constexpr float kRates[] = { 22050.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f };

/** A test input: loud noise, then a loud square wave at a few hundred hertz, then silence. */
struct HarshInput
{
    HarshInput (float sampleRate, float amplitudeToUse, std::uint64_t seed)
        : rate (sampleRate), amplitude (amplitudeToUse), random (seed) {}

    int length() const { return (int) (0.5f * rate); }

    float operator() (int n)
    {
        if (n < (int) (0.2f * rate))
            return amplitude * random.nextBipolar();

        if (n < (int) (0.35f * rate))
            return (n / (int) (rate / 600.0f)) % 2 == 0 ? amplitude : -amplitude;

        return 0.0f;
    }

    float rate, amplitude;
    RandomSource random;
};

/** Records the largest magnitude and the first abnormal value of a run. */
struct Watch
{
    void add (float y, int n)
    {
        if (firstAbnormal < 0 && signal_measure::isAbnormal (y))
        {
            firstAbnormal = n;
            abnormalValue = y;
        }

        if (std::isfinite (y))
            largest = std::max (largest, std::abs (y));
    }

    float largest = 0.0f;
    int firstAbnormal = -1;
    float abnormalValue = 0.0f;
};
} // namespace

//==============================================================================
struct FilterSweepCase
{
    int quality;
    int mode;
};

void PrintTo (const FilterSweepCase& c, std::ostream* os)
{
    *os << "quality " << c.quality << ", mode " << c.mode;
}

class ExtremeFilterSettings : public ::testing::TestWithParam<FilterSweepCase> {};

TEST_P (ExtremeFilterSettings, FiniteBoundedAndNeverSubnormal)
{
    const int quality = GetParam().quality;
    const int mode = GetParam().mode;

    for (const float rate : kRates)
    {
        for (const float resonance : { 0.0f, 1.0f })
        {
            // Fixed controls, including one past the top, and -1 for a control swept
            // up and down by a fast envelope-like ramp.
            for (const float control : { 0.0f, 0.5f, 1.0f, 1.3f, -1.0f })
            {
                for (const int note : { -1, 0, 127 })  // -1: no key tracking
                {
                    korvane::ClassicFilter classic;
                    korvane::ZdfFilter zdf;
                    classic.prepare (rate);
                    classic.setQuality (quality);
                    classic.setMode (mode);
                    classic.setResonance (resonance);
                    classic.setKeyTracking (note >= 0);
                    classic.setNote (note);
                    zdf.prepare (rate);
                    zdf.setKeyTracking (note >= 0);
                    zdf.setNote (note);

                    HarshInput input (rate, 3.0f, 99);
                    Watch watch;

                    for (int n = 0; n < input.length(); ++n)
                    {
                        if (n % 3 == 0)
                        {
                            const float s = control >= 0.0f ? control
                                                            : 1.3f * std::abs (std::sin ((float) n / (0.05f * rate)));
                            classic.updateCutoff (s);
                            zdf.updateCoefficients (s, resonance);
                        }

                        const float x = input (n);
                        watch.add (quality < 2 ? classic.process (x) : zdf.process (x, mode), n);
                    }

                    const auto where = std::to_string ((int) rate) + " Hz, resonance " + std::to_string (resonance)
                                     + ", control " + std::to_string (control) + ", note " + std::to_string (note);
                    ASSERT_EQ (watch.firstAbnormal, -1) << where << ": " << watch.abnormalValue;
                    // Input 3, resonance gain up to 62.5, output gain 1.2: a few hundred at most.
                    ASSERT_LT (watch.largest, 1000.0f) << where;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AllQualitiesAndModes, ExtremeFilterSettings, ::testing::Values (
    FilterSweepCase { 0, 0 }, FilterSweepCase { 0, 1 }, FilterSweepCase { 0, 2 },
    FilterSweepCase { 1, 0 }, FilterSweepCase { 1, 1 }, FilterSweepCase { 1, 2 },
    FilterSweepCase { 2, 0 }, FilterSweepCase { 2, 1 }, FilterSweepCase { 2, 2 }),
    [] (const ::testing::TestParamInfo<FilterSweepCase>& p)
    {
        return "Quality" + std::to_string (p.param.quality) + "Mode" + std::to_string (p.param.mode);
    });

//==============================================================================
TEST (ExtremeOutputSettings, FullBoostEchoAndPresenceStayFiniteAndBounded)
{
    for (const float rate : kRates)
    {
        for (const int setting : { 0, 1, 2, 3, 4, 5, 6, 7 })
        {
            const bool boost = (setting & 1) != 0, presence = (setting & 2) != 0, echo = (setting & 4) != 0;
            korvane::OutputStage stage (rate);
            RandomSource random (5);
            stage.setVolume (1.0f);
            stage.setBoost (boost ? 1.0f : 0.0f);
            stage.setEcho (echo ? 1.0f : 0.0f);
            stage.setPresence (presence);

            // A voice sum far beyond full scale (many resonant voices), then three
            // seconds of tail, long enough for every filter to ring out.
            HarshInput input (rate, 100.0f, 77);
            Watch watch;
            const int length = input.length() + (int) (3.0f * rate);

            for (int n = 0; n < length; ++n)
                watch.add (stage.process (n < input.length() ? input (n) : 0.0f, random), n);

            const auto where = std::to_string ((int) rate) + " Hz, boost " + std::to_string (boost)
                             + ", presence " + std::to_string (presence) + ", echo " + std::to_string (echo);
            ASSERT_EQ (watch.firstAbnormal, -1) << where << ": " << watch.abnormalValue;
            // Gain 0.628, +6 dB presence, +4 dB shelf and the echo's own gain on a
            // 100-high input: well under 10 times the input.
            ASSERT_LT (watch.largest, 1000.0f) << where;
            ASSERT_GT (watch.largest, 1.0f) << where;
        }
    }
}

TEST (ExtremeOutputSettings, CutoffControlAtFullModulationStaysNormal)
{
    // Full envelope and LFO depth pulling both ways, then everything back to 0.
    for (const float rate : kRates)
    {
        korvane::CutoffControl control;
        control.prepare (rate);
        control.setSmoothing (true);
        control.setEnvelopeDepth (1.0f);
        control.setLfoDepth (0.0f);
        control.setCutoff (1.0f);
        RandomSource random (8);
        Watch watch;

        for (int n = 0; n < 30000; ++n)
            watch.add (control.update (1.4f * std::abs (random.nextBipolar()), random.nextBipolar()), n);

        control.setCutoff (0.0f);
        control.setEnvelopeDepth (0.5f);
        control.setLfoDepth (0.5f);

        for (int n = 0; n < 200000; ++n)
            watch.add (control.update (1.0f, 1.0f), n);

        ASSERT_EQ (watch.firstAbnormal, -1) << rate << " Hz: " << watch.abnormalValue;
        EXPECT_EQ (control.getSmoothed(), 0.0f) << rate << " Hz";
    }
}
