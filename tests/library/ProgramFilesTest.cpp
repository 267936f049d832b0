/*
 * Tests the program file formats. It covers reading and writing fixed-size program record files,
 * the rules the file chooser applies to a chosen path, and turning FXP float values into MIDI
 * values parameter by parameter. It also covers building a record from FXP bytes in memory or on
 * disk, including short, long, wrongly named and foreign files. ProgramFileFolder gives each test
 * its own temporary folder, and the FXP images come from makeFxpBytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ProgramFileSupport.h"
#include "library/FxpImport.h"
#include "library/ProgramFiles.h"
#include "support/TemporaryDataFolder.h"

using namespace korvane;
using namespace korvane::test;

namespace
{

class ProgramFileFolder : public ::testing::Test
{
protected:
    // Names a file inside this test's folder; the file need not exist yet.
    juce::File file (const char* name) const { return folder.root.getChildFile (name); }

    TemporaryDataFolder folder;
};

} // namespace

//==============================================================================
using ProgramFileRead = ProgramFileFolder;

// Only a file of exactly one record with a program tag is a program file.
TEST_F (ProgramFileRead, SizeAndTagDecide)
{
    auto record = makeInitProgram (3);
    setNameField (record.name, "Kept");

    struct Case { const char* tag; std::size_t size; bool accepted; };
    // Two tags are accepted. A tag differing in one byte or only in letter case is refused, and so
    // is any size but 6696, the size a written record has below.
    const Case cases[] = { { "kVrn", 6696, true },  { "6Vrn", 6696, true },  { "kVrn", 6697, false },
                           { "kVrn", 6695, false }, { "kVrx", 6696, false }, { "KVRN", 6696, false },
                           { "kVrn", 4, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tag) + " " + juce::String ((int) c.size));
        // The filler 0x5a makes any byte past the record non-zero, as in the 6697-byte case; for
        // the 4-byte case only the tag is written.
        std::vector<std::uint8_t> bytes (c.size, 0x5a);
        std::memcpy (bytes.data(), &record, std::min (c.size, sizeof (record)));

        if (c.size >= 4)
            std::memcpy (bytes.data(), c.tag, 4);

        const auto f = file ("p.KorvaneProgram");
        writeBytes (f, bytes);
        const auto read = loadProgramFile (f);
        ASSERT_EQ (read.has_value(), c.accepted);

        if (read)
        {
            // An accepted file is taken byte for byte, not rebuilt.
            EXPECT_EQ (std::memcmp (&*read, bytes.data(), sizeof (Program)), 0) << "read byte for byte";
            EXPECT_EQ (getProgramName (*read), "Kept");
        }
    }

    // A missing file, a directory and a default-constructed File all give no record.
    EXPECT_FALSE (loadProgramFile (file ("missing.KorvaneProgram")));
    file ("folder.KorvaneProgram").createDirectory();
    EXPECT_FALSE (loadProgramFile (file ("folder.KorvaneProgram")));
    EXPECT_FALSE (loadProgramFile (juce::File()));
}

// Writing then reading gives the very bytes, unused entries included; a failed
// write leaves the former file alone.
TEST_F (ProgramFileRead, WriteIsByteForByteAndWholeOrNothing)
{
    auto record = makeInitProgram (0);
    setNameField (record.name, "Round trip");
    // Entry 200 lies past the table's rows; giving it an id and a value shows that unused entries
    // are written and read back as well.
    std::memcpy (record.entries[200].id, "glide", 6);
    record.entries[200].setMidiValue (77);

    // The sub/dir folders do not exist beforehand, and the write must succeed anyway.
    const auto target = file ("sub/dir/r.KorvaneProgram");
    ASSERT_TRUE (writeProgramFile (target, record));
    EXPECT_EQ (target.getSize(), 6696);
    const auto read = loadProgramFile (target);
    ASSERT_TRUE (read);
    EXPECT_TRUE (sameBytes (*read, record));

    const auto blocked = file ("blocked.KorvaneProgram");
    // A directory in the target's place makes the write fail. Afterwards it is still a directory
    // with nothing inside, so no partial file was left in it.
    blocked.createDirectory();
    EXPECT_FALSE (writeProgramFile (blocked, record));
    EXPECT_TRUE (blocked.isDirectory());
    EXPECT_EQ (blocked.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

//==============================================================================
// What the chooser does with a chosen path before anything is read or written.
TEST (ProgramFilePaths, ExtensionAndFxpRules)
{
    struct Case { const char* chosen; const char* programPath; bool fxp; };
    // Any letter case of the program extension is kept, and any other extension gets the program
    // extension added. Only a lowercase .fxp on the file's own name marks an FXP, and not once the
    // program extension follows it.
    const Case cases[] = {
        { "/tmp/x/Bass",                   "/tmp/x/Bass.KorvaneProgram",                 false },
        { "/tmp/x/Bass.KorvaneProgram",    "/tmp/x/Bass.KorvaneProgram",                 false },
        { "/tmp/x/Bass.korvaneprogram",    "/tmp/x/Bass.korvaneprogram",                 false },
        { "/tmp/x/Bass.KORVANEPROGRAM",    "/tmp/x/Bass.KORVANEPROGRAM",                 false },
        { "/tmp/x/Bass.txt",               "/tmp/x/Bass.txt.KorvaneProgram",             false },
        { "/tmp/x/Lead.fxp",               "/tmp/x/Lead.fxp.KorvaneProgram",             true },
        { "/tmp/x/Lead.FXP",               "/tmp/x/Lead.FXP.KorvaneProgram",             false },
        { "/tmp/x/Lead.Fxp",               "/tmp/x/Lead.Fxp.KorvaneProgram",             false },
        { "/tmp/x.fxp/Lead",               "/tmp/x.fxp/Lead.KorvaneProgram",             false },
        { "/tmp/x/Lead.fxp.KorvaneProgram", "/tmp/x/Lead.fxp.KorvaneProgram",            false },
    };

    for (const auto& c : cases)
    {
        const juce::File chosen (c.chosen);
        EXPECT_EQ (withProgramFileExtension (chosen).getFullPathName(), juce::String (c.programPath)) << c.chosen;
        EXPECT_EQ (isFxpFile (chosen), c.fxp) << c.chosen;
    }

    // A default File is what a cancelled chooser returns.
    EXPECT_EQ (withProgramFileExtension (juce::File()), juce::File()) << "a cancelled choice stays empty";
}

//==============================================================================
// Each FXP value becomes a MIDI value by its parameter's rule; values outside
// 0..1 are limited first, so every result lies within 0..maximum.
TEST (FxpConversion, RowsAndLimits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case { int index; float f; std::int32_t expected; };
    // Most rows give 127 for 1.0 and 63 for 0.5, but volume tops at 101, maxvoices at 16, lfowave
    // at 5 and velocity gives 4 for 0.5. Boost, voltype, prsneq and quality give 0 whatever the
    // value.
    const Case cases[] = {
        { param::delay2, 0.005f, 1 },     { param::delay2, 0.0f, 0 },       { param::sustain1, 0.005f, 1 },
        { param::delay2, 0.5f, 63 },      { param::sustain1, 1.0f, 127 },   { param::delay2, -0.005f, 0 },
        { param::delay2, 0.0078f, 1 },    { param::delay2, 0.0079f, 1 },   { param::sustain1, nan, 0 },
        { param::volume, 1.0f, 101 },     { param::volume, 0.5f, 50 },      { param::volume, 0.0f, 0 },
        { param::boost, 1.0f, 0 },        { param::boost, 0.3f, 0 },        { param::voltype, 0.7f, 0 },
        { param::prsneq, 1.0f, 0 },       { param::quality, 1.0f, 0 },
        { param::filterfreq, 1.0f, 127 }, { param::filterfreq, 0.5f, 63 },  { param::waveform1, 0.99f, 1 },
        { param::maxvoices, 0.5f, 8 },    { param::lfowave, 1.0f, 5 },      { param::velocity, 0.5f, 4 },
        // Out of range, not a number, infinite.
        { param::filterfreq, 1.5f, 127 }, { param::filterfreq, -0.5f, 0 },  { param::filterfreq, nan, 0 },
        { param::filterfreq, inf, 127 },  { param::filterfreq, -inf, 0 },   { param::volume, 1e30f, 101 },
        { param::maxvoices, 3e9f, 16 },   { param::glide, -3e9f, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fxpValueToMidiValue (c.index, c.f), c.expected) << parameterTable[c.index].id << " " << c.f;

    // An index outside the table gives 0 instead of reading a row.
    EXPECT_EQ (fxpValueToMidiValue (-1, 1.0f), 0);
    EXPECT_EQ (fxpValueToMidiValue (numParameters, 1.0f), 0);
}

using FxpRecord = ProgramFileFolder;

// The record an FXP file gives: header, name, empty second name, category,
// the 38 entries in table order with value fields of 0, nothing else.
TEST_F (FxpRecord, BuildsACompleteRecordFromAFile)
{
    auto values = fxpValuesOf (1.0f);
    values[param::filterfreq] = 0.25f;
    const auto f = file ("Lead.fxp");
    // The 20-character name is longer than the 15 bytes a record keeps.
    writeBytes (f, makeFxpBytes ("Twenty chars long!!!", values));

    const auto record = loadFxpFile (f);
    ASSERT_TRUE (record);
    EXPECT_EQ (std::memcmp (record->tag, "kVrn", 4), 0);
    // Every built record gets this tag and these version bytes.
    EXPECT_EQ (std::memcmp (record->version, "\x00\x01\x03\x00", 4), 0);
    EXPECT_EQ (getProgramName (*record), "Twenty chars lo");
    EXPECT_EQ (std::strlen (record->name), 15u);
    // The second name field is left empty.
    EXPECT_EQ (record->nameCopy[0], 0);
    EXPECT_STREQ (record->category, "Instrument|Synth");

    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_STREQ (record->entries[i].id, parameterTable[i].id);
        EXPECT_EQ (record->entries[i].getMidiValue(), fxpValueToMidiValue (i, values[(size_t) i])) << parameterTable[i].id;
        // Only the MIDI value of each entry is filled; the float value field stays 0.
        EXPECT_EQ (record->entries[i].getValue(), 0.0f);
    }

    // filterfreq's 0.25 gives 31, and volume's 1.0 gives 101, its own maximum.
    EXPECT_EQ (record->entries[param::filterfreq].getMidiValue(), 31);
    EXPECT_EQ (record->entries[param::volume].getMidiValue(), 101);

    // A zeroed record is the reference: entries past the table and the reserved bytes must all be
    // zero.
    Program empty;
    std::memset (&empty, 0, sizeof (empty));
    EXPECT_EQ (std::memcmp (&record->entries[numParameters], &empty.entries[numParameters],
                            sizeof (ProgramParam) * (size_t) (Program::numEntries - numParameters)), 0);
    EXPECT_EQ (std::memcmp (record->reserved, empty.reserved, sizeof (empty.reserved)), 0);
}

TEST_F (FxpRecord, NamesAreCutToFifteenBytesOfWholeCharacters)
{
    struct Case { const char* fxpName; const char* expected; };
    const Case cases[] = {
        { "Short", "Short" },
        { "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNO" },        // 24 bytes, no terminator
        { "ABCDEFGHIJKLMN\xc3\xa9XYZ", "ABCDEFGHIJKLMN" },        // é would straddle byte 15
        { "ABCDEFGHIJKLM\xc3\xa9XYZ", "ABCDEFGHIJKLM\xc3\xa9" },  // é ends at byte 15
        { "Bad\xff\xfe", "Bad\xef\xbf\xbd\xef\xbf\xbd" },         // malformed bytes become U+FFFD
    };

    for (const auto& c : cases)
    {
        // The in-memory reader is used directly on the 236-byte image.
        const auto record = makeProgramFromFxp (makeFxpBytes (c.fxpName, fxpValuesOf (0.5f)).data(), 236);
        ASSERT_TRUE (record);
        EXPECT_EQ (getProgramName (*record), juce::String::fromUTF8 (c.expected)) << c.fxpName;
        // Whatever the cut, the name never takes more than 15 bytes.
        EXPECT_LE (std::strlen (record->name), 15u);
    }
}

TEST_F (FxpRecord, WithoutTheIdentifierNothingIsBuilt)
{
    const auto values = fxpValuesOf (0.5f);

    // A different identifier, one differing only in case, or zeros all give no record.
    for (const char* identifier : { "Tevx", "tevo", "\0\0\0\0" })
        EXPECT_FALSE (makeProgramFromFxp (makeFxpBytes ("N", values, identifier).data(), 236)) << identifier;

    const auto good = makeFxpBytes ("N", values);
    // Nineteen bytes hold only three of the four identifier bytes at 16..19.
    EXPECT_FALSE (makeProgramFromFxp (good.data(), 19)) << "the identifier is cut off";
    EXPECT_FALSE (makeProgramFromFxp (nullptr, 0));

    const auto f = file ("short.fxp");
    // The same 19-byte cut is refused when read from a file, as are a missing file and a
    // directory.
    writeBytes (f, good.data(), 19);
    EXPECT_FALSE (loadFxpFile (f));
    EXPECT_FALSE (loadFxpFile (file ("missing.fxp")));
    file ("folder.fxp").createDirectory();
    EXPECT_FALSE (loadFxpFile (file ("folder.fxp")));
}

// A file shorter than the whole chunk reads its missing bytes as zero: the name
// and the values it does hold arrive, the others are 0. Longer files are read
// only up to the chunk's end.
TEST_F (FxpRecord, ShortAndLongFiles)
{
    auto bytes = makeFxpBytes ("ABCDEFGH", fxpValuesOf (1.0f));

    struct Case { std::size_t size; const char* name; int valuesHeld; };
    // 20 bytes hold the identifier but no name, and 64 hold four name bytes at 60..63. 86 hold
    // only part of the first value, which then reads as 0, and 235 hold 37 whole values.
    const Case cases[] = { { 20, "", 0 }, { 59, "", 0 }, { 64, "ABCD", 0 }, { 84, "ABCDEFGH", 0 },
                           { 86, "ABCDEFGH", 0 }, { 84 + 4 * 16, "ABCDEFGH", 16 }, { 235, "ABCDEFGH", 37 },
                           { 236, "ABCDEFGH", 38 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.size);
        const auto f = file ("short.fxp");
        writeBytes (f, bytes.data(), c.size);
        const auto record = loadFxpFile (f);
        ASSERT_TRUE (record);

        // The image reader sees exactly the file's bytes, nothing beyond them.
        const std::vector<std::uint8_t> exact (bytes.begin(), bytes.begin() + (std::ptrdiff_t) c.size);
        // The file reader must give the same record as the in-memory reader on exactly the bytes
        // the file holds.
        const auto fromImage = makeProgramFromFxp (exact.data(), exact.size());
        ASSERT_TRUE (fromImage);
        EXPECT_TRUE (sameBytes (*record, *fromImage));

        EXPECT_EQ (getProgramName (*record), c.name);

        for (int i = 0; i < numParameters; ++i)
        {
            // Values the file holds map as 1.0 does; the rest read as 0.
            const auto expected = i < c.valuesHeld ? fxpValueToMidiValue (i, 1.0f) : 0;
            EXPECT_EQ (record->entries[i].getMidiValue(), expected) << parameterTable[i].id;
        }
    }

    // Bytes 236..9999 are 0xff. filterfreq still gives 127 from its own 1.0, so nothing past the
    // chunk reached the values.
    bytes.resize (10000, 0xff);
    const auto f = file ("long.fxp");
    writeBytes (f, bytes);
    const auto record = loadFxpFile (f);
    ASSERT_TRUE (record);
    EXPECT_EQ (record->entries[param::filterfreq].getMidiValue(), 127);
}

// The renderer's reader tells the two kinds apart by their contents.
TEST_F (FxpRecord, ProgramOrFxpByContents)
{
    auto record = makeInitProgram (0);
    setNameField (record.name, "Program");
    // The names are swapped on purpose: a program record named .fxp and FXP bytes named as a
    // program, so only the contents can decide.
    const auto programFile = file ("a.fxp");
    ASSERT_TRUE (writeProgramFile (programFile, record));
    const auto fxpFile = file ("b.KorvaneProgram");
    writeBytes (fxpFile, makeFxpBytes ("Fxp", fxpValuesOf (0.5f)));
    const auto neither = file ("c.KorvaneProgram");
    // FXP bytes with a wrong identifier are neither kind and give no record.
    writeBytes (neither, makeFxpBytes ("Fxp", fxpValuesOf (0.5f), "Tevx"));

    const auto a = loadProgramOrFxpFile (programFile);
    const auto b = loadProgramOrFxpFile (fxpFile);
    ASSERT_TRUE (a && b);
    EXPECT_TRUE (sameBytes (*a, record));
    EXPECT_EQ (getProgramName (*b), "Fxp");
    // 0.5 on filterfreq gives 63, as in the conversion table.
    EXPECT_EQ (b->entries[param::filterfreq].getMidiValue(), 63);
    EXPECT_FALSE (loadProgramOrFxpFile (neither));
}
