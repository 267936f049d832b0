// The texts hosts show for the parameters' values and the texts they read back.

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "processor/Korvane_bisAudioProcessor.h"
#include "support/CaseName.h"

namespace
{

using korvane::numParameters;
using korvane::parameterTable;
namespace param = korvane::param;

class HostValueText : public ::testing::Test
{
protected:
    TableParameter& parameter (int index) { return processor.getTableParameter (index); }

    void setLfoSynced (bool synced) { parameter (param::synclfo).setValue (synced ? 1.0f : 0.0f); }

    Korvane_bisAudioProcessor processor;
};

// Whatever value a host holds, the text it shows is the window's text of that
// whole value, each whole value has a text of its own, and the text read back
// gives exactly that whole value, whatever the parameter held before.
TEST_F (HostValueText, EveryWholeValueComesBackFromItsText)
{
    for (const bool synced : { false, true })
    {
        setLfoSynced (synced);

        for (int i = 0; i < numParameters; ++i)
        {
            if (synced && i == param::synclfo)
                continue; // the context of this pass

            auto& p = parameter (i);
            const int maxValue = parameterTable[i].maxValue;
            std::set<juce::String> texts;

            for (int v = 0; v <= maxValue; ++v)
            {
                SCOPED_TRACE (juce::String (parameterTable[i].id) + " = " + juce::String (v) + (synced ? ", synced" : ""));
                const float hostValue = (float) v / (float) maxValue;
                const auto text = p.getText (hostValue, 128);

                p.setValue (hostValue);
                EXPECT_EQ (text, processor.parameterValueText (i).trim());
                texts.insert (text);

                p.setValue ((float) ((v + maxValue / 2 + 1) % (maxValue + 1)) / (float) maxValue);
                const float read = p.getValueForText (text);
                EXPECT_EQ (p.getText (read, 128), text);

                if (! (synced && i == param::lforate))
                {
                    ASSERT_EQ (p.integerFor (read), v) << "read " << read;
                }
            }

            if (! (synced && i == param::lforate))
            {
                EXPECT_EQ ((int) texts.size(), maxValue + 1) << parameterTable[i].id;
            }

            setLfoSynced (synced);
        }
    }
}

// Where several whole values play the same (the synced LFO rate's divisions),
// the current value stays when its own text is read back.
TEST_F (HostValueText, SyncedLfoRateKeepsTheCurrentValueOfADivision)
{
    setLfoSynced (true);
    auto& rate = parameter (param::lforate);

    for (int v = 0; v <= 127; ++v)
    {
        rate.setValue (rate.normalisedFor (v));
        EXPECT_EQ (rate.integerFor (rate.getValueForText (rate.getText (rate.getValue(), 128))), v);
    }
}

// A host may hold any value between two whole values: it is shown (by the host
// and in the window) as the whole value the engine plays, never by its fraction.
TEST_F (HostValueText, InBetweenValuesShowTheWholeValueTheEnginePlays)
{
    for (int i = 0; i < numParameters; ++i)
    {
        auto& p = parameter (i);
        const int maxValue = parameterTable[i].maxValue;

        for (int v = 0; v < maxValue; ++v)
        {
            const float between = ((float) v + 0.9f) / (float) maxValue;
            ASSERT_EQ (p.integerFor (between), v);
            EXPECT_EQ (p.getText (between, 128), p.getText ((float) v / (float) maxValue, 128)) << parameterTable[i].id << " " << v;

            p.setValue (between);
            EXPECT_EQ (processor.parameterValueText (i).trim(), p.getText (between, 128)) << parameterTable[i].id << " " << v;
        }
    }

    EXPECT_EQ (parameter (param::pw1).getText (0.5f, 3), "PW ");
}

struct TypedText
{
    const char* name;
    int index;
    bool synced;
    int current;     // the whole value the parameter holds before
    const char* typed;
    int expected;    // -1: the text cannot be read, the value stays as it is
};

void PrintTo (const TypedText& c, std::ostream* os)
{
    *os << parameterTable[c.index].id << " at " << c.current << (c.synced ? " (synced)" : "") << ", typed \"" << c.typed
        << "\": " << c.expected;
}

class TypedHostText : public HostValueText, public ::testing::WithParamInterface<TypedText>
{
};

TEST_P (TypedHostText, ReadsTheValueOrLeavesItAsItIs)
{
    const auto c = GetParam();
    setLfoSynced (c.synced);
    auto& p = parameter (c.index);

    // A fraction past the whole value, as a host's automation leaves it: an
    // unreadable text must give back exactly this.
    const float current = ((float) c.current + 0.5f) / (float) p.getMaxValue();
    p.setValue (c.current == p.getMaxValue() ? 1.0f : current);
    const float before = p.getValue();

    const float read = p.getValueForText (c.typed);

    if (c.expected < 0)
    {
        EXPECT_EQ (read, before);
    }
    else
    {
        EXPECT_EQ (p.integerFor (read), c.expected) << "read " << read;
    }
}

INSTANTIATE_TEST_SUITE_P (Texts, TypedHostText, ::testing::Values (
    // Plain numbers are the values themselves, limited to the range.
    TypedText { "volume number", param::volume, false, 10, "64", 64 },
    TypedText { "volume fraction", param::volume, false, 10, " 64.4 ", 64 },
    TypedText { "volume too high", param::volume, false, 10, "200", 127 },
    TypedText { "volume negative", param::volume, false, 10, "-3", 0 },
    TypedText { "volume word", param::volume, false, 10, "Loud", -1 },
    TypedText { "volume empty", param::volume, false, 10, "", -1 },
    TypedText { "volume with a unit", param::volume, false, 10, "64 Hz", -1 },
    TypedText { "voices", param::maxvoices, false, 2, "20", 16 },
    // Named values: the name in any case, or a number of steps.
    TypedText { "wave name", param::waveform1, false, 0, "Square", 2 },
    TypedText { "wave name capitals", param::waveform1, false, 0, "SAWTOOTH", 1 },
    TypedText { "wave steps", param::waveform1, false, 2, "0", 0 },
    TypedText { "wave steps past the end", param::waveform1, false, 0, "7", 2 },
    TypedText { "wave with feet", param::waveform1, false, 1, "2'", -1 },
    TypedText { "wave part of a name", param::waveform1, false, 1, "saw", -1 },
    TypedText { "quality name", param::quality, false, 0, "high reso zdf", 2 },
    // Footage: the text, or the number of feet.
    TypedText { "range text", param::range1, false, 0, "8'", 2 },
    TypedText { "range feet", param::range1, false, 0, "16", 1 },
    TypedText { "range spaced", param::range1, false, 0, "2 '", 4 },
    // Units: with or without them, the nearest value.
    TypedText { "pulse width text", param::pw1, false, 10, "PW 50.0 %", 127 },
    TypedText { "pulse width without percent", param::pw1, false, 10, "pw 10", 0 },
    TypedText { "pulse width percent", param::pw1, false, 10, "30.1 %", 64 },
    TypedText { "pulse width in hertz", param::pw1, false, 10, "30 Hz", -1 },
    TypedText { "pitch top", param::masterpitch, false, 10, "+103 cents", 127 },
    TypedText { "pitch hundred", param::masterpitch, false, 10, "+100 cents", 125 },
    TypedText { "pitch bottom", param::masterpitch, false, 10, "-109", 0 },
    TypedText { "pitch zero goes to the default side", param::masterpitch, false, 10, "0 cents", 64 },
    TypedText { "pitch half", param::masterpitch, false, 10, "+50", 94 },
    TypedText { "delay off", param::delay2, false, 10, "0 ms", 0 },
    TypedText { "delay shortest", param::delay2, false, 10, "0.1 ms", 1 },
    TypedText { "delay longest", param::delay2, false, 10, "1000", 127 },
    TypedText { "delay in seconds", param::delay2, false, 10, "1 s", -1 },
    TypedText { "rate slowest", param::lforate, false, 10, "0.0833 hz", 0 },
    TypedText { "rate fastest", param::lforate, false, 10, "100 Hz", 127 },
    TypedText { "rate between", param::lforate, false, 10, "0.8 Hz", 24 },
    TypedText { "rate without unit", param::lforate, false, 10, "1.05", 27 },
    TypedText { "rate division while free", param::lforate, false, 10, "1/4", -1 },
    // The synced rate: divisions; a number counts steps.
    TypedText { "division", param::lforate, true, 0, "1/4", 75 },
    TypedText { "division already held", param::lforate, true, 80, "1/4", 80 },
    TypedText { "division steps", param::lforate, true, 0, "10", 10 },
    TypedText { "division in hertz", param::lforate, true, 0, "0.8 Hz", -1 },
    TypedText { "switch on", param::synclfo, false, 0, "1", 1 },
    TypedText { "switch word", param::filterkt, false, 0, "on", -1 }),
    korvane::test::CaseName());

} // namespace
