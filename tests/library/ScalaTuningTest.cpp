/*
 * Checks the Scala-style scale reader, the keyboard mapping reader and the combined readTuning. It
 * first checks their parsed fields and their full error messages, then the per-key factors they
 * produce against the note table. The helpers build scale text and turn scale and mapping text
 * into a KeyTuning. They measure a key either as table frequency times factor, or as a pitch
 * rendered by the engine harness. Rendered checks compare the ratio of two keys, so any fixed
 * offset in the rendered pitch cancels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/NoteTable.h"
#include "library/ScalaTuning.h"
#include "support/CaseName.h"
#include "support/EngineHarness.h"
#include "support/SignalAnalysis.h"

using namespace korvane;

namespace
{

/** Equal steps of a period, written as periodText (a ratio of periodRatio). */
juce::String equalScale (int steps, const char* periodText = "2/1", double periodRatio = 2.0)
{
    // The first line is a comment, the second the description and the third the count. Then come
    // steps − 1 cents lines, and the period closes the list, since the reader takes the last pitch
    // as the period.
    juce::String text = "! " + juce::String (steps) + " equal steps\n" + juce::String (steps) + " equal steps\n"
                      + juce::String (steps) + "\n";

    // Step i lies at i/steps of the period's cents: for 13 steps of 3/1 that is 1200 × log2 3 / 13
    // ≈ 146.304 cents per step. Six decimal places put a dot in each line, which the reader needs
    // to take it as cents rather than as a whole-number ratio.
    for (int i = 1; i < steps; ++i)
        text << juce::String (1200.0 * std::log2 (periodRatio) * i / steps, 6) << "\n";

    // periodText is written as given, so callers can test the period as a ratio, as cents or as a
    // whole number.
    return text + periodText + "\n";
}

// The bare "!" between the count and the pitches, and the leading space on each line, check that
// comments and indentation are skipped. The last pitch, 2/1, is the period.
const char* const justIntonation = "! 5-limit just intonation\n"
                                   "5-limit JI major\n"
                                   " 12\n"
                                   "!\n"
                                   " 16/15\n 9/8\n 6/5\n 5/4\n 4/3\n 45/32\n 3/2\n 8/5\n 5/3\n 9/5\n 15/8\n 2/1\n";

// Either text may be empty: the tests below pass an empty mapping or an empty scale and still
// expect a tuning. A failed read is reported with the reader's own message and yields a default
// KeyTuning, so the calling test goes on and fails on its own checks.
KeyTuning keysOf (const juce::String& scaleText, const juce::String& mappingText = {})
{
    const auto tuning = readTuning ({ scaleText, mappingText });
    EXPECT_TRUE (tuning.value.has_value()) << tuning.error;
    return tuning.value ? tuning.value->keys : KeyTuning {};
}

/** The frequency key plays in the note table under keys (0 when it plays nothing). */
double tunedHz (const KeyTuning& keys, int key)
{
    // key indexes both the note table and factors, so it must be 0 to 127; a factor of 0 gives 0
    // Hz.
    return (double) (NoteTable::get()[key] * keys.factors[(size_t) key]);
}

/** The rendered pitch of key at 4' (where the table frequency sounds about as written). */
double renderedHz (const KeyTuning& keys, int key)
{
    test::EngineHarness h;
    // With range1 at 3, the footage the doc comment calls 4', the first oscillator sounds close to
    // the table frequency.
    h.plainOscillator1().set (param::range1, 3);
    h.engine.setKeyTuning (keys);
    h.engine.noteOn (key, 100);
    // A tenth of a second at 44.1 kHz is skipped, so the note's onset is past before one second of
    // output is measured.
    h.skip (4410);
    return test::measureFrequency (h.render (44100), 44100.0);
}

} // namespace

//==============================================================================
TEST (ScaleFile, ReadsCentsRatiosAndWholeNumbers)
{
    // The blank line after the count is skipped, and the label after "100.0" is ignored. ".5" is
    // 0.5 cents, and "3/2" is 1200 × log2 1.5 ≈ 701.955 cents. The whole number "3" is the ratio
    // 3/1, 1200 × log2 3 ≈ 1901.955 cents, and is the period. The description is trimmed of its
    // surrounding spaces.
    const auto read = readScale ("! a comment\n"
                                 "  Mixed pitches  \n"
                                 "! another\n"
                                 "5\n"
                                 "\n"
                                 "100.0 a label after the pitch\n"
                                 "-3.5\n"
                                 "3/2\n"
                                 ".5\n"
                                 "3\n");
    ASSERT_TRUE (read.value) << read.error;
    EXPECT_EQ (read.value->description, "Mixed pitches");
    ASSERT_EQ (read.value->cents.size(), 5u);
    EXPECT_EQ (read.value->cents[0], 100.0);
    EXPECT_EQ (read.value->cents[1], -3.5);
    EXPECT_NEAR (read.value->cents[2], 701.955000865, 1e-9);
    EXPECT_EQ (read.value->cents[3], 0.5);
    EXPECT_NEAR (read.value->cents[4], 1901.955000865, 1e-9);
}

TEST (ScaleFile, AnEmptyDescriptionLineIsTheDescription)
{
    // An empty line in the description's place is taken as the description, not skipped as it is
    // after the count. The single pitch 2/1 is 1200 cents.
    const auto read = readScale ("!\n\n1\n2/1\n");
    ASSERT_TRUE (read.value) << read.error;
    EXPECT_EQ (read.value->description, "");
    EXPECT_EQ (read.value->cents, std::vector<double> { 1200.0 });
}

namespace
{

// One refused file. name labels the test case, isMapping picks readKeyboardMapping over readScale,
// and message must match the reader's error exactly.
struct MalformedCase
{
    const char* name;
    bool isMapping;
    const char* text;
    const char* message;    // the error, in full
};

// Lets gtest print a failing case by its name instead of the struct's bytes.
void PrintTo (const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class MalformedTuningFile : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P (MalformedTuningFile, IsRefusedNamingTheLineAndWhatWasExpected)
{
    const auto c = GetParam();
    const auto error = c.isMapping ? readKeyboardMapping (c.text).error : readScale (c.text).error;
    EXPECT_EQ (error, juce::String (c.message));
    // A refused file must give no value as well as the message, so the text is read a second time
    // to check that.
    EXPECT_FALSE (c.isMapping ? readKeyboardMapping (c.text).value.has_value() : readScale (c.text).value.has_value());
}

INSTANTIATE_TEST_SUITE_P (Table, MalformedTuningFile, ::testing::Values (
    MalformedCase { "empty scale", false, "", "line 1: expected the description line, but the file ends there" },
    MalformedCase { "no count", false, "! only\ndescription\n! comment\n",
                    "line 3: expected the number of pitches, but the file ends there" },
    MalformedCase { "count not a number", false, "d\ntwelve\n",
                    "line 2: expected the number of pitches (a whole number of 1 or more), found \"twelve\"" },
    MalformedCase { "count of zero", false, "d\n0\n",
                    "line 2: expected the number of pitches (a whole number of 1 or more), found \"0\"" },
    MalformedCase { "pitch not a number", false, "d\n2\n100.0\nfifth\n",
                    "line 4: expected pitch 2 of 2 (cents with a dot, or a ratio such as 3/2), found \"fifth\"" },
    MalformedCase { "too few pitches", false, "d\n3\n100.0\n200.0\n",
                    "line 4: expected pitch 3 of 3 (cents with a dot, or a ratio such as 3/2), but the file ends there" },
    MalformedCase { "zero denominator", false, "d\n1\n3/0\n",
                    "line 3: expected pitch 1 of 1 (cents with a dot, or a ratio such as 3/2), found \"3/0\"" },
    MalformedCase { "negative ratio", false, "d\n1\n-2/1\n",
                    "line 3: expected pitch 1 of 1 (cents with a dot, or a ratio such as 3/2), found \"-2/1\"" },
    MalformedCase { "two dots", false, "d\n1\n1.2.3\n",
                    "line 3: expected pitch 1 of 1 (cents with a dot, or a ratio such as 3/2), found \"1.2.3\"" },
    MalformedCase { "period not above unison", false, "d\n2\n100.0\n0.0\n",
                    "line 4: expected a last pitch above 1/1 (it is the period the scale repeats at), found \"0.0\"" },
    MalformedCase { "empty mapping", true, "",
                    "line 1: expected the map size (a whole number of 0 or more), but the file ends there" },
    MalformedCase { "key above 127", true, "12\n0\n128\n",
                    "line 3: expected the last key to retune (0 to 127), found \"128\"" },
    MalformedCase { "last key below first", true, "12\n60\n59\n",
                    "line 3: expected a last key to retune no lower than the first (60), found \"59\"" },
    MalformedCase { "frequency of zero", true, "0\n0\n127\n60\n69\n0\n",
                    "line 6: expected the reference frequency in Hz (a number above 0), found \"0\"" },
    MalformedCase { "frequency with junk", true, "0\n0\n127\n60\n69\n440Hz\n",
                    "line 6: expected the reference frequency in Hz (a number above 0), found \"440Hz\"" },
    MalformedCase { "no octave degree", true, "! map\n0\n0\n127\n60\n69\n440.0\n",
                    "line 7: expected the degree of the formal octave (a whole number of 0 or more), but the file ends there" },
    MalformedCase { "bad degree", true, "3\n0\n127\n60\n69\n440.0\n3\n0\n1\ny\n",
                    "line 10: expected the degree of key 3 of the pattern (a whole number of 0 or more, or x), found \"y\"" }),
    test::CaseName());

TEST (KeyboardMappingFile, ReadsEveryFieldAndMissingEntriesAreUnmapped)
{
    // Only five of the twelve pattern entries are written, and degrees holds just those five; both
    // x and X read as unmapped.
    const auto read = readKeyboardMapping ("! white keys\n"
                                           "12\n21\n108\n60\n69\n432.5\n7\n"
                                           "0\nx\n1\nX\n2\n");
    ASSERT_TRUE (read.value) << read.error;
    const auto& m = *read.value;
    EXPECT_EQ (m.size, 12);
    EXPECT_EQ (m.firstKey, 21);
    EXPECT_EQ (m.lastKey, 108);
    EXPECT_EQ (m.middleKey, 60);
    EXPECT_EQ (m.referenceKey, 69);
    EXPECT_EQ (m.referenceFrequency, 432.5);
    EXPECT_EQ (m.octaveDegree, 7);
    const int u = KeyboardMapping::unmapped;
    EXPECT_EQ (m.degrees, (std::vector<int> { 0, u, 1, u, 2 }));
}

//==============================================================================
// Twelve equal steps, however written, is the standard tuning to the bit.
TEST (KeyTuningOfFiles, TwelveEqualStepsIsExactlyTheStandardTuning)
{
    // Four mappings that all give the same result: an empty mapping, a size-0 mapping with octave
    // degree 12, and a written twelve-key pattern with octave degree 12 or 0.
    const juce::String mappings[] = {
        "",
        "0\n0\n127\n60\n69\n440.0\n12\n",
        "12\n0\n127\n60\n69\n440\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
        "12\n0\n127\n60\n69\n440\n0\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
    };

    // Each mapping is paired with the period as a ratio, as cents and as a whole number: twelve
    // tunings, each checked with isStandard.
    for (const auto& mapping : mappings)
        for (const char* period : { "2/1", "1200.0", "2" })
            EXPECT_TRUE (keysOf (equalScale (12, period), mapping).isStandard()) << mapping << " " << period;
}

TEST (KeyTuningOfFiles, NineteenEqualStepsRiseByTheStepRatio)
{
    const auto keys = keysOf (equalScale (19));

    // Under the empty mapping each key is one scale step above the one below, so every
    // neighbouring pair differs by 2^(1/19) ≈ 1.0371.
    for (int key = 30; key < 100; ++key)
        EXPECT_NEAR (tunedHz (keys, key + 1) / tunedHz (keys, key), std::exp2 (1.0 / 19.0), 1e-6) << key;

    // Key 69 keeps 440 Hz, and 19 keys make one octave.
    EXPECT_NEAR (tunedHz (keys, 69), 440.0, 1e-4);
    EXPECT_NEAR (tunedHz (keys, 60 + 19) / tunedHz (keys, 60), 2.0, 1e-6);
    // The rendered check is looser, 2e-4, since the pitch is measured from audio.
    EXPECT_NEAR (renderedHz (keys, 61) / renderedHz (keys, 60), std::exp2 (1.0 / 19.0), 2e-4);
}

TEST (KeyTuningOfFiles, JustIntonationGivesItsRatiosAgainstTheReference)
{
    // Key 60 is degree 0 and key 69 (degree 9, 5/3) sounds at 440 Hz.
    const auto keys = keysOf (justIntonation);
    // Key 69 is degree 9 (5/3), so key 60 sounds at 440 × 3/5 = 264 Hz.
    const double tonic = 440.0 * 3.0 / 5.0;
    const double ratios[] = { 1.0, 16.0 / 15, 9.0 / 8, 6.0 / 5, 5.0 / 4, 4.0 / 3, 45.0 / 32, 3.0 / 2, 8.0 / 5, 5.0 / 3,
                              9.0 / 5, 15.0 / 8, 2.0 };

    // Degree 12 is the period, so key 72 sounds at 2 × 264 = 528 Hz.
    for (int degree = 0; degree <= 12; ++degree)
        EXPECT_NEAR (tunedHz (keys, 60 + degree) / (tonic * ratios[degree]), 1.0, 3e-7) << degree;

    // Key 48 is one period below the tonic: 132 Hz.
    EXPECT_NEAR (tunedHz (keys, 48) / tonic, 0.5, 1e-7);
    // Key 67 is degree 7, the 3/2.
    EXPECT_NEAR (renderedHz (keys, 67) / renderedHz (keys, 60), 1.5, 2e-4);
}

TEST (KeyTuningOfFiles, TheReferenceKeyPlaysTheReferenceFrequency)
{
    // An empty scale with a size-0 mapping only moves the reference: key 69 plays 432 Hz, and key
    // 81, twelve keys up, plays 864 Hz.
    const auto keys = keysOf ({}, "0\n0\n127\n60\n69\n432.0\n0\n");
    EXPECT_NEAR (tunedHz (keys, 69), 432.0, 1e-4);
    EXPECT_NEAR (tunedHz (keys, 81), 864.0, 1e-3);
    // Against the default KeyTuning rendered at key 69, the rendered ratio should be 432/440.
    EXPECT_NEAR (renderedHz (keys, 69) / renderedHz (KeyTuning {}, 69), 432.0 / 440.0, 2e-4);
}

TEST (KeyTuningOfFiles, UnmappedKeysAndKeysOutsideTheRetunedRange)
{
    // A seven-step scale on the white keys from key 48 to 84; x on the black keys.
    const auto keys = keysOf ("d\n7\n200.0\n400.0\n500.0\n700.0\n900.0\n1100.0\n2/1\n",
                              "12\n48\n84\n60\n69\n440\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n");

    // Keys 49 and 82 also fall on x entries (1 and 10), near the two ends of the retuned range.
    for (const int black : { 49, 61, 66, 70, 82 })
        EXPECT_FALSE (keys.plays (black)) << black;

    EXPECT_NEAR (tunedHz (keys, 72) / tunedHz (keys, 60), 2.0, 1e-6);   // seven degrees, one period
    // Key 67 is entry 7, degree 4, which the scale puts at 700 cents.
    EXPECT_NEAR (tunedHz (keys, 67) / tunedHz (keys, 60), std::exp2 (700.0 / 1200.0), 1e-6);
    EXPECT_EQ (keys.factors[47], 1.0f);   // below the first key to retune
    EXPECT_EQ (keys.factors[85], 1.0f);   // above the last
}

TEST (KeyTuningOfFiles, PeriodsOtherThanTheOctaveAndScalesOfOneStep)
{
    // Thirteen equal steps of the 3/1.
    const auto tritave = keysOf (equalScale (13, "3/1", 3.0));
    EXPECT_NEAR (tunedHz (tritave, 73) / tunedHz (tritave, 60), 3.0, 1e-6);
    EXPECT_NEAR (tunedHz (tritave, 61) / tunedHz (tritave, 60), std::pow (3.0, 1.0 / 13.0), 1e-6);

    // One step of a fifth: every key a fifth above the one below.
    const auto fifths = keysOf ("fifths\n1\n3/2\n");
    EXPECT_NEAR (tunedHz (fifths, 70) / tunedHz (fifths, 69), 1.5, 1e-6);
    EXPECT_NEAR (tunedHz (fifths, 69), 440.0, 1e-4);
}

// Keys whose pitch falls beyond the note table's range (key 0's to key 127's) play
// nothing; the rest of the keyboard plays.
TEST (KeyTuningOfFiles, KeysPushedOutOfTheRangePlayNothing)
{
    // With five steps per octave each key is 240 cents above the one below, so the 127 keys span
    // 25.4 octaves and both ends leave the table's range.
    const auto keys = keysOf (equalScale (5));
    const auto& t = NoteTable::get();

    for (int key = 0; key < 128; ++key)
    {
        // Expected pitch while key 69 keeps 440 Hz: key 74 is one octave up, at 880 Hz.
        const double hz = 440.0 * std::exp2 ((key - 69) / 5.0);
        // Keys within 0.01% of either end of the table are checked neither way, since rounding
        // there could fall on either side.
        const bool inside = hz > (double) t[0] * 1.0001 && hz < (double) t[127] * 0.9999;

        if (inside)
            EXPECT_TRUE (keys.plays (key)) << key;
        else if (hz < (double) t[0] * 0.9999 || hz > (double) t[127] * 1.0001)
            EXPECT_FALSE (keys.plays (key)) << key;
    }

    // Key 60 lies inside the range; keys 0 and 127 lie outside it.
    EXPECT_TRUE (keys.plays (60));
    EXPECT_FALSE (keys.plays (127));
    EXPECT_FALSE (keys.plays (0));
}

TEST (KeyTuningOfFiles, AVeryLargeScaleReadsAndSteps)
{
    // Twelve thousand steps per octave, a tenth of a cent each, so the scale text has 11999 cents
    // lines plus the period.
    const auto keys = keysOf (equalScale (1200 * 10));   // a step of a tenth of a cent

    // All 128 keys together span only 12.7 cents, so every key stays inside the table's range.
    for (int key = 0; key < 127; ++key)
        EXPECT_NEAR (tunedHz (keys, key + 1) / tunedHz (keys, key), std::exp2 (1.0 / 12000.0), 1e-6) << key;
}

TEST (KeyTuningOfFiles, AnUnmappedReferenceKeyIsRefused)
{
    // With a two-entry pattern from middle key 60, key 69 uses entry (69 − 60) mod 2 = 1, which is
    // x.
    const auto tuning = readTuning ({ {}, "2\n0\n127\n60\n69\n440\n12\n0\nx\n" });
    EXPECT_FALSE (tuning.value.has_value());
    EXPECT_EQ (tuning.error, "the reference key 69 is unmapped (x) in the keyboard mapping, so no key can be given a frequency");
}
