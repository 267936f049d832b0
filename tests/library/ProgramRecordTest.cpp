/*
 * Checks the fixed byte layout of a program record, how names are written into and read from its
 * text fields, how entries become a plan of parameter steps, and what storing a sound rewrites.
 * Raw bytes are read through bytesOf and le32At, so the layout checks do not depend on the
 * record's own accessors. Records come from makeInitProgram or from the zeroRecord and setEntry
 * helpers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "library/ProgramRecord.h"
#include "library/Utf8Text.h"
#include "support/ProgramRecordBuilders.h"

using korvane::Program;
using korvane::ProgramPlan;
using korvane::test::setEntry;
using korvane::test::zeroRecord;

namespace
{

// Views the Program object's own storage as bytes, so every offset below counts from its first
// byte.
const std::uint8_t* bytesOf (const Program& p) { return reinterpret_cast<const std::uint8_t*> (&p); }

// Builds the value from four bytes, lowest first, whatever the host's byte order: bytes 04 03 02
// 01 give 0x01020304.
std::uint32_t le32At (const Program& p, size_t offset)
{
    const auto* b = bytesOf (p) + offset;
    return (std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16) | ((std::uint32_t) b[3] << 24);
}

} // namespace

// The record is the file format: every byte is at a fixed place, numbers little-endian.
TEST (ProgramRecord, InitialRecordHasTheFileLayout)
{
    const auto p = korvane::makeInitProgram (5);
    const auto* b = bytesOf (p);

    EXPECT_EQ (std::memcmp (b, "kVrn", 4), 0);
    EXPECT_EQ (std::memcmp (b + 4, "\x00\x01\x03\x00", 4), 0);
    EXPECT_STREQ (reinterpret_cast<const char*> (b + 8), "Init Program");
    EXPECT_STREQ (reinterpret_cast<const char*> (b + 136), "Init Program 5");
    EXPECT_STREQ (reinterpret_cast<const char*> (b + 264), "Instrument|Synth");

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        const auto& row = korvane::parameterTable[i];
        // Entries start at byte 296, after the tag, four more bytes, two 128-byte name fields and
        // a 32-byte category. Each entry takes 24 bytes: a 16-byte id, the value at +16 and a
        // float at +20.
        const size_t entry = 296 + 24 * (size_t) i;
        EXPECT_STREQ (reinterpret_cast<const char*> (b + entry), row.id);
        EXPECT_EQ (le32At (p, entry + 16), (std::uint32_t) row.defaultValue) << row.id;

        // The float is the default divided by the maximum, compared bit for bit so that no
        // rounding tolerance can hide a different value.
        const float expected = (float) row.defaultValue / (float) row.maxValue;
        std::uint32_t bits;
        std::memcpy (&bits, &expected, 4);
        EXPECT_EQ (le32At (p, entry + 20), bits) << row.id;
    }

    // Unused entries, the reserved tail and the bytes after each text are zero.
    for (size_t i = 296 + 24 * korvane::numParameters; i < sizeof (Program); ++i)
        ASSERT_EQ (b[i], 0) << "byte " << i;

    // The first name is twelve characters at byte 8, so it ends at byte 20, and everything from
    // there up to the second name at 136 must be zero.
    for (size_t i = 8 + 12; i < 136; ++i)
        ASSERT_EQ (b[i], 0) << "byte " << i;
}

TEST (ProgramRecord, NegativeValuesAreStoredAsTwosComplementLittleEndian)
{
    auto p = zeroRecord();
    p.entries[3].setMidiValue (-2);
    // Entry 3 starts at 296 + 72 = 368, so its value sits at 384 and holds -2 as 0xfffffffe.
    // Reading it back restores the sign.
    EXPECT_EQ (le32At (p, 296 + 3 * 24 + 16), 0xfffffffeu);
    EXPECT_EQ (p.entries[3].getMidiValue(), -2);

    p.entries[3].setMidiValue (0x01020304);
    // The low byte 0x04 comes first, at +16, and the high byte 0x01 comes last, at +19.
    EXPECT_EQ (bytesOf (p)[296 + 3 * 24 + 16], 0x04);
    EXPECT_EQ (bytesOf (p)[296 + 3 * 24 + 19], 0x01);
}

// Names are cut to 127 bytes without splitting a character.
TEST (ProgramRecord, NamesAreCutAtACharacterBoundary)
{
    struct Case { juce::String text; size_t expectedBytes; };
    // Each case is cut to fit 127 bytes plus a terminator. 64 two-byte characters make 128 bytes,
    // so one whole character goes and 126 remain. 43 three-byte characters make 129 and drop to
    // 126. 32 four-byte characters make 128 and drop to 124. One letter plus 42 three-byte
    // characters is exactly 127 and stays whole.
    const Case cases[] = {
        { juce::String::repeatedString ("a", 200), 127 },
        { juce::String::repeatedString ("a", 127), 127 },
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 64), 126 },      // 2-byte characters
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 43), 126 },  // 3-byte
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9"), 32), 124 }, // 4-byte
        { "a" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 42), 127 },
        { {}, 0 },
    };

    for (const auto& c : cases)
    {
        auto p = korvane::makeInitProgram (0);
        // Filling the field with non-zero bytes first proves that setNameField clears everything
        // after the text, instead of relying on a blank field.
        std::memset (p.name, 'x', sizeof (p.name));
        korvane::setNameField (p.name, c.text);

        EXPECT_EQ (std::strlen (p.name), c.expectedBytes) << c.text;

        for (size_t i = c.expectedBytes; i < sizeof (p.name); ++i)
            ASSERT_EQ (p.name[i], 0);

        // The name read back must be a prefix of the text with the expected byte count, so the cut
        // never leaves part of a character.
        const auto back = korvane::getProgramName (p);
        EXPECT_TRUE (c.text.startsWith (back)) << back;
        EXPECT_EQ (back.getNumBytesAsUTF8(), c.expectedBytes);
    }
}

// A name field holds only valid UTF-8: code points that UTF-8 cannot carry
// (which a host's state can name by character reference) become U+FFFD, and
// the cut still falls between characters.
TEST (ProgramRecord, NamesAreWrittenAsValidUtf8)
{
    const auto c = [] (juce::juce_wchar ch) { return juce::String::charToString (ch); };
    const auto r = c (0xfffd);
    const auto a124 = juce::String::repeatedString ("a", 124);
    // Lone surrogates and code points above 0x10ffff become U+FFFD, which takes three bytes;
    // 0x10ffff itself is kept. After 124 letters a replacement fits exactly into 127 bytes. After
    // 125 letters it would need 128, so the whole replacement is dropped.
    const std::pair<juce::String, juce::String> cases[] = {
        { "a" + c (0xd800) + "b", "a" + r + "b" },
        { c (0xdfff) + c (0x110000), r + r },
        { c (0x10ffff), c (0x10ffff) },
        { a124 + c (0xdc00), a124 + r },              // 127 bytes: fits
        { a124 + "a" + c (0xdc00), a124 + "a" },      // 128 bytes: the replacement is cut
    };

    for (const auto& [text, expected] : cases)
    {
        auto p = korvane::makeInitProgram (0);
        korvane::setNameField (p.name, text);

        // The library reader and a plain UTF-8 decode of the raw field can agree only when the
        // stored bytes are already valid.
        EXPECT_EQ (korvane::getProgramName (p), expected);
        EXPECT_EQ (juce::String::fromUTF8 (p.name), expected);
        EXPECT_EQ (std::strlen (p.name), expected.getNumBytesAsUTF8());
    }
}

// Names come from files: whatever their bytes, reading stays inside the field
// and gives valid text.
TEST (ProgramRecord, NamesFromFilesAreReadSafely)
{
    struct Case { std::vector<std::uint8_t> bytes; juce::String expected; };
    const juce::String r = juce::String::charToString (0xfffd);
    // Reading stops at the first zero byte, so the trailing x is ignored. In these cases each byte
    // of an invalid, overlong, surrogate or truncated sequence becomes one replacement.
    const Case cases[] = {
        { { 'B', 'a', 's', 's', 0, 'x' }, "Bass" },
        { { 0xc3, 0xa9, 't', 0xc3, 0xa9 }, juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9") },
        { { 'a', 0xff, 'b' }, "a" + r + "b" },
        { { 0xc0, 0x80 }, r + r },               // overlong zero
        { { 0xed, 0xa0, 0x80 }, r + r + r },     // surrogate
        { { 'x', 0xe2, 0x82 }, "x" + r + r },    // cut-off sequence
    };

    for (const auto& c : cases)
    {
        auto p = zeroRecord();
        std::memcpy (p.name, c.bytes.data(), c.bytes.size());
        EXPECT_EQ (korvane::getProgramName (p), c.expected);
    }

    // No terminator at all: the whole field, and not a byte beyond it.
    auto p = zeroRecord();
    std::memset (p.name, 'n', sizeof (p.name));
    // The field that follows the name is filled with X, so any read past the 128-byte name would
    // show up as extra X characters.
    std::memset (p.nameCopy, 'X', sizeof (p.nameCopy));
    EXPECT_EQ (korvane::getProgramName (p), juce::String::repeatedString ("n", 128));

    // A multi-byte lead in the field's last byte must not read past it.
    p.name[127] = (char) 0xe2;
    // A lead byte at index 127 has no room left for its continuation bytes, so it becomes a single
    // replacement after the 127 letters.
    EXPECT_EQ (korvane::getProgramName (p), juce::String::repeatedString ("n", 127) + r);
}

// Entries are matched to parameters by exact id, anywhere among the 256, in order.
TEST (ProgramRecord, PlanFollowsTheEntriesInOrder)
{
    auto p = zeroRecord();
    setEntry (p, 0, "volume", 10);
    setEntry (p, 1, "Volume", 20);           // case matters
    setEntry (p, 2, "nosuchparam", 30);
    setEntry (p, 5, "glide", 200);           // beyond the empty entries 3 and 4
    setEntry (p, 200, "volume", 100);        // a later duplicate
    setEntry (p, 201, "boost", -1);
    setEntry (p, 202, "filterfreqXXXXXX", 7); // 16 bytes, no terminator
    setEntry (p, 255, "maxvoices", 127);

    ProgramPlan plan;
    korvane::planProgram (p, plan);

    struct Expected { int parameter; int value; bool engine; };
    // Only exact ids produce steps, in entry order. Volume therefore appears twice, with 100
    // following 10, and the 16-byte id is not taken as filterfreq. Reaching the engine depends on
    // the parameter: volume and maxvoices do, glide and boost do not.
    const Expected expected[] = {
        { korvane::param::volume, 10, true },
        { korvane::param::glide, 200, false },
        { korvane::param::volume, 100, true },
        { korvane::param::boost, -1, false },
        { korvane::param::maxvoices, 127, true },
    };

    ASSERT_EQ (plan.numSteps, (int) std::size (expected));

    for (int s = 0; s < plan.numSteps; ++s)
    {
        EXPECT_EQ (plan.steps[(size_t) s].parameter, expected[s].parameter) << s;
        EXPECT_EQ (plan.steps[(size_t) s].midiValue, expected[s].value) << s;
        EXPECT_EQ (plan.steps[(size_t) s].reachesEngine(), expected[s].engine) << s;
    }

    // The plan object is reused, so planning an all-zero record must reset the count to 0 instead
    // of keeping the earlier five steps.
    korvane::planProgram (zeroRecord(), plan);
    EXPECT_EQ (plan.numSteps, 0);
}

TEST (ProgramRecord, StoreRebuildsNamesAndValuesAndKeepsTheRest)
{
    auto p = zeroRecord();
    p.entries[0].setValue (0.25f);
    p.entries[100].setMidiValue (5);
    p.reserved[7] = 9;

    std::array<int, korvane::numParameters> values {};

    for (int i = 0; i < korvane::numParameters; ++i)
        values[(size_t) i] = i;

    // Storing writes the tag, both names, the category, and each table parameter's id and value,
    // so entry i gets value i.
    korvane::storeSoundInRecord (p, "Bass", values);

    EXPECT_EQ (std::memcmp (p.tag, "kVrn", 4), 0);
    EXPECT_STREQ (p.name, "Bass");
    EXPECT_STREQ (p.nameCopy, "Bass");
    EXPECT_STREQ (p.category, "Instrument|Synth");

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        EXPECT_STREQ (p.entries[i].id, korvane::parameterTable[i].id);
        EXPECT_EQ (p.entries[i].getMidiValue(), i);
    }

    // Storing leaves alone the float field, entries past the parameter table such as entry 100,
    // and the reserved bytes.
    EXPECT_EQ (p.entries[0].getValue(), 0.25f);
    EXPECT_EQ (p.entries[100].getMidiValue(), 5);
    EXPECT_EQ (p.reserved[7], 9);

    // clearUnusedEntries zeroes those leftover entries and the reserved bytes, while stored table
    // entries such as entry 37 keep their values.
    korvane::clearUnusedEntries (p);
    EXPECT_EQ (p.entries[100].getMidiValue(), 0);
    EXPECT_EQ (p.reserved[7], 0);
    EXPECT_EQ (p.entries[37].getMidiValue(), 37);
}
