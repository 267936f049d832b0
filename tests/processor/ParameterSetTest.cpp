/*
 * Tests the parameter table and the processor parameters built from it. The table's ids, order,
 * tag and default limits are pinned, and every integer value must survive the round trip through a
 * normalised float. Out-of-range and NaN input must give defined integers, and parameterValueText
 * must label values readably. The last test prepares the processor at two sample rates and sets
 * delay and LFO rate through processBlock. It then checks that the numbers shown match what the
 * engine computes, to the last digit shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "processor/Korvane_bisAudioProcessor.h"

using korvane::numParameters;
using korvane::parameterTable;

// The table is the identity of every parameter in hosts, programs and MIDI maps:
// ids and order must never change. Adding a parameter means appending a row.
TEST (ParameterTable, IdsAndLimitsAreStable)
{
    const char* ids[] = { "volume", "vol1", "waveform1", "pw1", "range1", "vol2", "waveform2", "fine2",
                          "range2", "masterpitch", "noise", "attack1", "sustain1", "decay1", "attack2",
                          "decay2", "delay2", "filtermod", "filterfreq", "filterrez", "filtertype",
                          "lforate", "lfowave", "lfopitch", "lfofilter", "glide", "glideauto",
                          "maxvoices", "voltype", "pitchbend", "prsneq", "velocity", "filtervelo",
                          "filtersmooth", "quality", "filterkt", "synclfo", "boost" };
    // The count check fails when a row is added to the table but not to this list.
    ASSERT_EQ ((int) std::size (ids), numParameters);

    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_STREQ (parameterTable[i].id, ids[i]);
        EXPECT_STREQ (parameterTable[i].tag, "syn_com");
        // findParameterIndex must map each id back to its row; unknown and empty ids give -1.
        EXPECT_EQ (korvane::findParameterIndex (ids[i]), i);
        EXPECT_GE (parameterTable[i].defaultValue, 0);
        EXPECT_LE (parameterTable[i].defaultValue, parameterTable[i].maxValue);
    }

    EXPECT_EQ (korvane::findParameterIndex ("nope"), -1);
    EXPECT_EQ (korvane::findParameterIndex (""), -1);
    // The LFO rate row is bound to MIDI controller 1.
    EXPECT_EQ (parameterTable[korvane::param::lforate].midiController, 1);
}

class ParameterSet : public ::testing::Test
{
protected:
    // The fixture gives each test a fresh processor at its defaults.
    Korvane_bisAudioProcessor processor;
};

TEST_F (ParameterSet, EveryIntegerSurvivesTheNormalisedRoundTrip)
{
    for (int i = 0; i < numParameters; ++i)
    {
        auto& p = processor.getTableParameter (i);

        for (int v = 0; v <= p.getMaxValue(); ++v)
        {
            // Each integer v is set as v/max and must come back exactly; for maxvoices (max 16),
            // 15 goes in as 0.9375 and must read 15.
            p.setValue ((float) v / (float) p.getMaxValue());
            ASSERT_EQ (p.getIntValue(), v) << parameterTable[i].id;
            ASSERT_EQ (p.getLastSetIntValue(), v) << parameterTable[i].id;
        }
    }
}

TEST_F (ParameterSet, StartsAtTheRowDefaults)
{
    // Row 0 defaults to 64 of 127 and row 27 (maxvoices) to 2 of 16, both given here in normalised
    // form.
    EXPECT_FLOAT_EQ (processor.getTableParameter (0).getValue(), 64.0f / 127.0f);
    EXPECT_EQ (processor.getTableParameter (0).getIntValue(), 64);
    EXPECT_FLOAT_EQ (processor.getTableParameter (27).getValue(), 2.0f / 16.0f);
    EXPECT_EQ (processor.getTableParameter (27).getIntValue(), 2);

    // Hosts are told the same defaults, so resetting a parameter restores them.
    for (int i = 0; i < korvane::numParameters; ++i)
        EXPECT_EQ (processor.getTableParameter (i).getDefaultValue(), processor.getTableParameter (i).getValue()) << i;
}

TEST_F (ParameterSet, IntegerValueTruncatesAndKeepsOutOfRangeValues)
{
    auto& maxVoices = processor.getTableParameter (korvane::param::maxvoices);
    // The conversion truncates: 1.0 × 16 is 16, but 0.999 × 16 = 15.984 gives 15, not 16.
    maxVoices.setValue (1.0f);
    EXPECT_EQ (maxVoices.getIntValue(), 16);
    maxVoices.setValue (0.999f);
    EXPECT_EQ (maxVoices.getIntValue(), 15);

    // Values outside 0..1 are stored unclamped: 2.0 reads as 32 and -0.5 as -8.
    maxVoices.setValue (2.0f);
    EXPECT_EQ (maxVoices.getValue(), 2.0f);
    EXPECT_EQ (maxVoices.getIntValue(), 32);
    maxVoices.setValue (-0.5f);
    EXPECT_EQ (maxVoices.getIntValue(), -8);

    // Not-a-number must never become an undefined integer conversion.
    maxVoices.setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (maxVoices.getIntValue(), 0);
}

TEST_F (ParameterSet, NamesAndLabels)
{
    auto& p = processor.getTableParameter (korvane::param::filtervelo);
    // The full name comes back even when only 4 characters are asked for.
    EXPECT_EQ (p.getName (4), "Filter Velocity");
    EXPECT_EQ (p.getLabel(), "");
    EXPECT_TRUE (p.isMetaParameter());
}

struct ValueTextCase
{
    int index;
    int value;
    const char* text;
};

void PrintTo (const ValueTextCase& c, std::ostream* os)
{
    *os << korvane::parameterTable[c.index].id << " = " << c.value << " shows \"" << c.text << "\"";
}

class ParameterValueText : public ::testing::TestWithParam<ValueTextCase>
{
};

TEST_P (ParameterValueText, LabelsTheValue)
{
    Korvane_bisAudioProcessor processor;
    const auto c = GetParam();
    auto& p = processor.getTableParameter (c.index);
    // The value is set as value/max, the same path a host takes.
    p.setValue ((float) c.value / (float) p.getMaxValue());
    EXPECT_EQ (processor.parameterValueText (c.index), juce::String (c.text));
}

// masterpitch shows no zero: 63 reads -1 cents and 64 reads +1 cents.
INSTANTIATE_TEST_SUITE_P (Table, ParameterValueText, ::testing::Values (
    ValueTextCase { korvane::param::range1, 2, "8'" },
    ValueTextCase { korvane::param::range2, 0, "32'" },
    ValueTextCase { korvane::param::range2, 4, "2'" },
    ValueTextCase { korvane::param::pw1, 0, "PW 10.0 %" },
    ValueTextCase { korvane::param::pw1, 1, "PW 10.3 %" },
    ValueTextCase { korvane::param::pw1, 127, "PW 50.0 %" },
    ValueTextCase { korvane::param::masterpitch, 0, "-109 cents" },
    ValueTextCase { korvane::param::masterpitch, 63, "-1 cents" },
    ValueTextCase { korvane::param::masterpitch, 64, "+1 cents" },
    ValueTextCase { korvane::param::masterpitch, 127, "+103 cents" },
    ValueTextCase { korvane::param::waveform1, 0, "off" },
    ValueTextCase { korvane::param::waveform2, 1, "sawtooth" },
    ValueTextCase { korvane::param::waveform1, 2, "square" },
    ValueTextCase { korvane::param::quality, 2, "high reso ZDF" },
    ValueTextCase { korvane::param::quality, 1, "crunchy filter" },
    ValueTextCase { korvane::param::maxvoices, 2, "2 " },
    ValueTextCase { korvane::param::pitchbend, 24, "24 " },
    ValueTextCase { korvane::param::delay2, 0, "0 ms" },
    ValueTextCase { korvane::param::delay2, 1, "0.0620 ms" },
    ValueTextCase { korvane::param::delay2, 127, "1000 ms" },
    ValueTextCase { korvane::param::lforate, 0, "0.0833 Hz" },
    ValueTextCase { korvane::param::lforate, 25, "0.845 Hz" },
    ValueTextCase { korvane::param::lforate, 127, "100 Hz" }));

// The number a text shows is the engine's quantity, rounded to the text's last digit.
static void expectShows (const juce::String& text, double quantity, const char* unit)
{
    EXPECT_TRUE (text.endsWith (unit)) << text;
    // The number is the text before the first space; its digits after the decimal point set the
    // tolerance, 0 when there is no point, so "1000 ms" may be off by 0.5 and "0.845 Hz" by
    // 0.0005, plus 1e-5 of the quantity.
    const auto number = text.upToFirstOccurrenceOf (" ", false, false);
    const int decimals = number.fromFirstOccurrenceOf (".", false, false).length();
    EXPECT_NEAR (number.getDoubleValue(), quantity, 0.5 * std::pow (10.0, -decimals) + 1.0e-5 * quantity) << text;
}

TEST (ParameterValueText, DelayAndLfoRateTellWhatTheEnginePlays)
{
    Korvane_bisAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    // Each value is followed by a block, so the engine has taken it up before its state is read.
    auto setAndProcess = [&] (int index, int value)
    {
        auto& p = processor.getTableParameter (index);
        p.setValue ((float) value / (float) p.getMaxValue());
        processor.processBlock (buffer, midi);
    };

    for (double rate : { 44100.0, 96000.0 })
    {
        // Preparing at each rate makes the shown delay and rate depend on the rate the engine
        // actually runs at.
        processor.prepareToPlay (rate, 64);
        for (int value = 0; value <= 127; ++value)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, value " + juce::String (value));
            setAndProcess (korvane::param::delay2, value);
            setAndProcess (korvane::param::lforate, value);

            const juce::ScopedLock lock (processor.processLock);
            auto& engine = processor.getEngine();
            expectShows (processor.parameterValueText (korvane::param::delay2), engine.getEnvelope2DelaySeconds() * 1000.0, " ms");
            // The LFO's frequency is derived from its per-sample increment, with the rate floored
            // at 22050: at 44100 Hz that is 44100 × increment × 0.25.
            const auto lfoHz = juce::jmax (22050.0f, engine.getSampleRate()) * engine.getLfoIncrement() * 0.25f;
            expectShows (processor.parameterValueText (korvane::param::lforate), lfoHz, " Hz");
        }
    }

    // The loop ends with lforate at 127, so it shows "100 Hz" until synclfo switches it to a
    // tempo-synced label.
    EXPECT_EQ (processor.parameterValueText (korvane::param::lforate), "100 Hz");
    processor.getTableParameter (korvane::param::synclfo).setValue (1.0f);
    EXPECT_EQ (processor.parameterValueText (korvane::param::lforate), "1/36");
}
