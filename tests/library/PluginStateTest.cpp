/*
 * Tests how the processor saves its state and reads it back. A state block is the four-byte tag
 * "VC2!", a 32-bit text length stored least-significant byte first, the UTF-8 XML text, and one
 * zero byte. The helpers build such blocks by hand so tests can give wrong lengths, broken tags or
 * odd text. The tests check the block layout, round trips between instances, the parsing rules,
 * rejected blocks, range limits, bank reloading and program changes right after a restore. They
 * also check that TUNING and MPE elements appear only when needed, and that the block matches a
 * stored reference file byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LibraryFixture.h"
#include "ProcessorLibraryFixture.h"
#include "library/PluginState.h"

using namespace korvane;
using korvane::test::ProcessorLibraryFixture;

namespace
{

/** A state block around text: magic, length (the text's unless given), text, zero byte. */
juce::MemoryBlock stateBlock (const juce::String& text, std::optional<std::uint32_t> length = {})
{
    const auto* utf8 = text.toRawUTF8();
    // std::strlen counts bytes, not characters, so a two-byte character such as "ü" adds 2 to the
    // length.
    const auto n = (std::uint32_t) std::strlen (utf8);
    // An explicit length lets a test write a header that disagrees with the text, such as 0, 20 or
    // 0xffffffff, while all n text bytes are still appended.
    const auto stored = length.value_or (n);

    juce::MemoryBlock block;
    block.append ("VC2!", 4);

    // Least-significant byte first: a length of 300 (0x12C) is written as 2C 01 00 00, the same
    // order BlockLayout decodes.
    for (int i = 0; i < 4; ++i)
    {
        const auto b = (char) ((stored >> (8 * i)) & 0xff);
        block.append (&b, 1);
    }

    block.append (utf8, n);
    // The empty literal's terminator adds the trailing zero byte, so the block size is always 8 +
    // n + 1.
    block.append ("", 1);
    return block;
}

juce::String preset (const juce::String& children)
{
    // Uses the same prefix the processor writes (declaration, one space, PRESET root), so
    // hand-made states look like real ones.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PRESET>" + children + "</PRESET>";
}

void restore (Korvane_bisAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

juce::String textOf (const juce::MemoryBlock& block)
{
    // Skips the 8 header bytes and drops the trailing zero (9 bytes in all), so it expects a block
    // of at least 9 bytes.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

} // namespace

using PluginState = ProcessorLibraryFixture;

TEST_F (PluginState, BlockLayout)
{
    auto p = makeProcessor();
    // A slot other than 0 makes the PROGRAM NUMBER in the text worth checking.
    p->selectProgram (3);

    juce::MemoryBlock block;
    p->getStateInformation (block);
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // Reassembles the little-endian length. It must equal the size minus 9, so the stored length
    // counts neither the header nor the closing zero byte.
    const auto length = (std::uint32_t) bytes[4] | ((std::uint32_t) bytes[5] << 8) | ((std::uint32_t) bytes[6] << 16) | ((std::uint32_t) bytes[7] << 24);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    // Fixes the element order: BANK, then PROGRAM, then PARAM elements by NUM. The prefix stops at
    // volume's ValueFloat quote, so that value's formatting is not pinned down.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PRESET><BANK NUMBERBNK=\"0\"/>"
                                  "<PROGRAM NAME=\"Init Program\" NUMBER=\"3\"/>"
                                  "<PARAM NUM=\"0\" ID=\"volume\" ValueMidi=\"64\" ValueFloat=\"")) << text;
    EXPECT_TRUE (text.contains ("<PARAM NUM=\"2\" ID=\"waveform1\" ValueMidi=\"1\" ValueFloat=\"0.5\">Waveform1</PARAM>")) << text;
    EXPECT_TRUE (text.contains ("<PARAM NUM=\"27\" ID=\"maxvoices\" ValueMidi=\"2\" ValueFloat=\"0.125\">Max Voices</PARAM>"));
    EXPECT_TRUE (text.endsWith ("<PARAM NUM=\"37\" ID=\"boost\" ValueMidi=\"0\" ValueFloat=\"0.0\">Boost Spkr</PARAM></PRESET>")) << text;
    // The whole document is written on one line.
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // BANK, PROGRAM and one PARAM per parameter: a default state carries no TUNING or MPE element.
    EXPECT_EQ (xml->getNumChildElements(), 2 + numParameters);
}

// Saved by one instance and restored by a fresh one: the same slot, bank, name,
// parameters and sound.
TEST_F (PluginState, RoundTripBetweenTwoInstances)
{
    auto a = makeProcessor();
    a->selectProgram (5);

    auto named = makeInitProgram (5);
    // The name mixes a two-byte UTF-8 character with &, <, > and quotes, so both escaping and
    // encoding must survive the round trip.
    setNameField (named.name, juce::CharPointer_UTF8 ("Br\xc3\xbc" "cke & <Bass> \"1\""));
    a->applyProgram (named);

    // Pairs of parameter index and integer value, each set through setInt on the first instance.
    const int values[][2] = { { param::vol2, 100 }, { param::waveform1, 2 }, { param::range2, 3 }, { param::fine2, 20 },
                              { param::noise, 15 }, { param::filterfreq, 70 }, { param::filterrez, 60 },
                              { param::filtertype, 1 }, { param::lfowave, 4 }, { param::lfopitch, 30 },
                              { param::maxvoices, 5 }, { param::voltype, 40 }, { param::boost, 20 },
                              { param::quality, 2 }, { param::velocity, 3 } };

    for (const auto& v : values)
        setInt (*a, v[0], v[1]);

    juce::MemoryBlock block;
    a->getStateInformation (block);

    auto b = makeProcessor();
    restore (*b, block);

    EXPECT_EQ (b->getCurrentProgram(), 5);
    EXPECT_EQ (b->getLibrary().getCurrentBank(), 0);
    EXPECT_EQ (b->getProgramName (5), juce::CharPointer_UTF8 ("Br\xc3\xbc" "cke & <Bass> \"1\""));
    // The flag is set only by a successful restore; BadBlocksChangeNothingButTheRestoreTime checks
    // it stays false otherwise.
    EXPECT_TRUE (b->getLibrary().stateRestored.load());

    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_EQ (intValue (*b, i), intValue (*a, i)) << parameterTable[i].id;
        // Both the integer and the normalised value must match, not just one of them.
        EXPECT_EQ (b->getTableParameter (i).getValue(), a->getTableParameter (i).getValue()) << parameterTable[i].id;
    }

    const auto soundA = renderNote (*a);
    const auto soundB = renderNote (*b);
    ASSERT_EQ (soundA.size(), soundB.size());
    // The note must not be silence, or equal buffers would prove nothing.
    EXPECT_GT (*std::max_element (soundB.begin(), soundB.end()), 0.01f);

    for (size_t i = 0; i < soundA.size(); ++i)
        ASSERT_EQ (soundA[i], soundB[i]) << "sample " << i;

    // And the state written after a restore is the state restored.
    juce::MemoryBlock again;
    b->getStateInformation (again);
    EXPECT_EQ (textOf (again), textOf (block));
}

// A state that names only glide gives slot 0, no name, glide 90 and defaults.
TEST_F (PluginState, GlideOnlyState)
{
    auto p = makeProcessor();
    // Changes program and parameters and runs one block, so the restore must override values the
    // engine has already applied.
    p->selectProgram (3);
    setInt (*p, param::volume, 3);
    setInt (*p, param::filterfreq, 100);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);

    // With no BANK or PROGRAM element, the slot falls back to 0 and the name to empty.
    restore (*p, stateBlock (preset ("<PARAM ID=\"glide\" ValueMidi=\"90\"/>")));

    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (getProgramName (p->getLibrary().getAppliedProgram (0)), juce::String());
    EXPECT_EQ (intValue (*p, param::glide), 90);
    // The engine's last applied value is checked too, so the restore reaches the audio engine and
    // not only the parameter.
    EXPECT_EQ (p->getEngine().getLastAppliedValue (param::glide), 90);
    // Every parameter except glide must be back at its default, which wipes out volume 3 and
    // filterfreq 100.
    expectDefaults (*p, param::glide);
}

TEST_F (PluginState, ValueMidiCountsValueFloatDoesNot)
{
    auto p = makeProcessor();
    // Only ValueMidi counts and ValueFloat is ignored. "  -7xyz" reads -7, and an unknown ID or
    // one that differs only in case is skipped. For a repeated ID the last value wins, and a
    // non-PARAM element with a valid ID is skipped.
    restore (*p, stateBlock (preset ("<PROGRAM NAME=\"X\" NUMBER=\"2\"/>"
                                     "<PARAM NUM=\"0\" ID=\"volume\" ValueMidi=\"10\" ValueFloat=\"0.9\">Volume</PARAM>"
                                     "<PARAM NUM=\"27\" ID=\"maxvoices\" ValueFloat=\"1.0\"/>"
                                     "<PARAM ID=\"decay1\" ValueMidi=\"  -7xyz\"/>"
                                     "<PARAM ID=\"nosuch\" ValueMidi=\"5\"/><PARAM ID=\"Volume\" ValueMidi=\"5\"/>"
                                     "<PARAM ID=\"pw1\" ValueMidi=\"20\"/><PARAM ID=\"pw1\" ValueMidi=\"21\"/>"
                                     "<SOMETHING ID=\"glide\" ValueMidi=\"5\"/>")));

    EXPECT_EQ (p->getCurrentProgram(), 2);
    EXPECT_EQ (intValue (*p, param::volume), 10);
    EXPECT_EQ (intValue (*p, param::maxvoices), 0) << "a PARAM without ValueMidi reads 0";
    EXPECT_EQ (intValue (*p, param::decay1), -7);
    EXPECT_EQ (intValue (*p, param::pw1), 21);
    // glide stays 0 because the SOMETHING element is not read as a PARAM.
    EXPECT_EQ (intValue (*p, param::glide), 0);
    EXPECT_EQ (p->getProgramName (2), "X");
}

// A block that is no state changes nothing but the time of the restore.
TEST_F (PluginState, BadBlocksChangeNothingButTheRestoreTime)
{
    auto p = makeProcessor();
    juce::int64 now = 5000000;
    // An injected clock makes the restore time exact; each attempt below advances it by 1000.
    p->getLibrary().setClock ([&now] { return now; });
    p->selectProgram (4);
    setInt (*p, param::volume, 11);

    // Blocks to reject: empty, a header with no text, a changed tag, lengths 0, 0x80000000 and
    // 0xffffffff, and text that is not XML. Also rejected: a lowercase or other root, a
    // self-referencing entity, 5000 nested elements and unterminated character references.
    const juce::MemoryBlock blocks[] = {
        {},
        juce::MemoryBlock ("VC2!\x05\0\0\0", 8),
        [] { auto b = stateBlock (preset ("<PARAM ID=\"volume\" ValueMidi=\"1\"/>")); static_cast<char*> (b.getData())[0] = 'X'; return b; }(),
        stateBlock (preset ("<PARAM ID=\"volume\" ValueMidi=\"1\"/>"), 0u),
        stateBlock (preset ("<PARAM ID=\"volume\" ValueMidi=\"1\"/>"), 0x80000000u),
        stateBlock (preset ("<PARAM ID=\"volume\" ValueMidi=\"1\"/>"), 0xffffffffu),
        stateBlock ("not xml at all"),
        stateBlock ("<preset><PARAM ID=\"volume\" ValueMidi=\"1\"/></preset>"),
        stateBlock ("<OTHER><PARAM ID=\"volume\" ValueMidi=\"1\"/></OTHER>"),
        stateBlock ("<!DOCTYPE PRESET [<!ENTITY a \"&a;&a;\">]><PRESET><PROGRAM NAME=\"&a;\"/></PRESET>"),
        stateBlock ("<PRESET>" + juce::String::repeatedString ("<A>", 5000) + "</PRESET>"),
        stateBlock ("<PRESET><PARAM ID=\"volume\" ValueMidi=\"1\"/>&#x41"),
        stateBlock ("<PRESET><PARAM ID=\"volume\" ValueMidi=\"1\"/>&#x"),
        stateBlock ("<PRESET><PARAM ID=\"volume\" ValueMidi=\"1\" NAME=\"&#x41\"/></PRESET>"),
    };

    for (const auto& block : blocks)
    {
        now += 1000;
        restore (*p, block);
        // The restore time is recorded even when the block is rejected.
        EXPECT_EQ (p->getLibrary().getLastStateRestoreTime(), now);
        EXPECT_EQ (p->getCurrentProgram(), 4);
        EXPECT_EQ (intValue (*p, param::volume), 11);
        EXPECT_FALSE (p->getLibrary().stateRestored.load());
    }

    // Null data with a non-zero size must leave everything as it was.
    p->setStateInformation (nullptr, 100);
    EXPECT_EQ (intValue (*p, param::volume), 11);
}

// Out-of-range bank and slot numbers are ignored for their own field only.
TEST_F (PluginState, FieldsOutOfRangeAreIgnored)
{
    auto p = makeProcessor();
    p->selectProgram (6);

    struct Case { const char* children; int program; int volume; const char* name; };
    // Cases run in order on one processor, so a rejected PROGRAM NUMBER (128, -4, too large) keeps
    // slot 3 from the first case while its name still applies. Without NUMBER the slot is 0. With
    // two PROGRAM elements, slot 9 comes from the valid one and the name from the last one, G. No
    // PARAM means volume returns to its default of 64.
    const Case cases[] = {
        { "<BANK NUMBERBNK=\"8\"/><PROGRAM NAME=\"A\" NUMBER=\"3\"/><PARAM ID=\"volume\" ValueMidi=\"1\"/>", 3, 1, "A" },
        { "<BANK NUMBERBNK=\"-1\"/><PROGRAM NAME=\"B\" NUMBER=\"128\"/><PARAM ID=\"volume\" ValueMidi=\"2\"/>", 3, 2, "B" },
        { "<PROGRAM NAME=\"C\" NUMBER=\"-4\"/><PARAM ID=\"volume\" ValueMidi=\"3\"/>", 3, 3, "C" },
        { "<PROGRAM NAME=\"D\" NUMBER=\"99999999999999\"/><PARAM ID=\"volume\" ValueMidi=\"4\"/>", 3, 4, "D" },
        { "<PROGRAM NAME=\"E\"/><PARAM ID=\"volume\" ValueMidi=\"5\"/>", 0, 5, "E" },
        { "<PROGRAM NAME=\"F\" NUMBER=\"9\"/><PROGRAM NAME=\"G\" NUMBER=\"200\"/>", 9, 64, "G" },
    };

    for (const auto& c : cases)
    {
        restore (*p, stateBlock (preset (c.children)));
        // Bank numbers 8 and -1 are dropped, leaving bank 0 while the other fields apply.
        EXPECT_EQ (p->getLibrary().getCurrentBank(), 0) << c.children;
        EXPECT_EQ (p->getCurrentProgram(), c.program) << c.children;
        EXPECT_EQ (intValue (*p, param::volume), c.volume) << c.children;
        EXPECT_EQ (p->getProgramName (c.program), c.name) << c.children;
    }
}

TEST_F (PluginState, NamedBankIsReadAgainAndAnUnreadableOneIsKeptOut)
{
    auto fourth = test::makeNamedBank ("Four");
    // The bank file is written into the fixture's folder before the processor exists, so the
    // restore can read it.
    test::writeBankTo (folder.file (bankTable[4].fileName), *fourth);

    auto p = makeProcessor();
    restore (*p, stateBlock (preset ("<BANK NUMBERBNK=\"4\"/><PROGRAM NAME=\"Mine\" NUMBER=\"1\"/>")));
    EXPECT_EQ (p->getLibrary().getCurrentBank(), 4);
    // Slot 2 keeps the name from the bank file; only slot 1, named in the state, is overwritten.
    EXPECT_EQ (p->getProgramName (2), "Four 2");
    EXPECT_EQ (p->getProgramName (1), "Mine");

    // Bank 2 has no file: the bank stays 4, the rest is restored.
    restore (*p, stateBlock (preset ("<BANK NUMBERBNK=\"2\"/><PROGRAM NAME=\"Other\" NUMBER=\"7\"/><PARAM ID=\"glide\" ValueMidi=\"9\"/>")));
    EXPECT_EQ (p->getLibrary().getCurrentBank(), 4);
    // The earlier bank's contents stay loaded after the failed bank change.
    EXPECT_EQ (p->getProgramName (3), "Four 3");
    EXPECT_EQ (p->getCurrentProgram(), 7);
    EXPECT_EQ (intValue (*p, param::glide), 9);
}

// A host that selects a program right after restoring keeps the restored sound.
TEST_F (PluginState, ProgramChangeRightAfterARestoreKeepsTheSound)
{
    auto p = makeProcessor();
    juce::int64 now = 9000000;
    // An injected clock controls how long after a restore the program change arrives.
    p->getLibrary().setClock ([&now] { return now; });

    const auto state = stateBlock (preset ("<PROGRAM NAME=\"Kept\" NUMBER=\"1\"/><PARAM ID=\"volume\" ValueMidi=\"3\"/>"));
    restore (*p, state);

    now += 100;
    // One hundred ticks after the restore the program number changes, but the restored sound
    // (volume 3) is kept.
    p->setCurrentProgram (5);
    EXPECT_EQ (p->getCurrentProgram(), 5);
    EXPECT_EQ (intValue (*p, param::volume), 3);

    restore (*p, state);
    now += 250;
    // Two hundred fifty ticks after a fresh restore the change applies in full and volume takes
    // slot 5's value, 64.
    p->setCurrentProgram (5);
    EXPECT_EQ (p->getCurrentProgram(), 5);
    EXPECT_EQ (intValue (*p, param::volume), 64);
}

// Text from a host is not trusted: lengths, encodings and sizes of every kind.
TEST_F (PluginState, OddTextIsReadSafely)
{
    auto p = makeProcessor();

    // A stored length beyond the block reads what is there.
    restore (*p, stateBlock (preset ("<PARAM ID=\"volume\" ValueMidi=\"7\"/>"), 100000u));
    EXPECT_EQ (intValue (*p, param::volume), 7);

    // A length that stops inside the text cuts it there: no document.
    restore (*p, stateBlock (preset ("<PARAM ID=\"volume\" ValueMidi=\"8\"/>"), 20u));
    EXPECT_EQ (intValue (*p, param::volume), 7);

    // Malformed UTF-8 in a name is replaced, not trusted.
    juce::MemoryBlock bad = stateBlock (preset ("<PROGRAM NAME=\"ab\" NUMBER=\"0\"/>"));
    auto* text = static_cast<char*> (bad.getData());
    // Finds "ab" in the text after the header, then adds 8 to index the raw block.
    const auto at = juce::String (text + 8).indexOf ("ab") + 8;
    // 0xff is never valid UTF-8, and 0xc3 is a lead byte followed by a quote instead of a
    // continuation byte, so each becomes one U+FFFD.
    text[at] = (char) 0xff;
    text[at + 1] = (char) 0xc3;
    restore (*p, bad);
    EXPECT_EQ (p->getProgramName (0), juce::String::charToString (0xfffd) + juce::String::charToString (0xfffd));

    // Character references to code points UTF-8 cannot carry are restored as
    // U+FFFD, so the name field holds valid UTF-8.
    restore (*p, stateBlock (preset ("<PROGRAM NAME=\"a&#xD800;b&#xDFFF;\" NUMBER=\"0\"/>")));
    const auto replaced = "a" + juce::String::charToString (0xfffd) + "b" + juce::String::charToString (0xfffd);
    EXPECT_EQ (p->getProgramName (0), replaced);
    // Checks the raw stored name bytes as well as the returned string.
    EXPECT_STREQ (p->getLibrary().getAppliedProgram (0).name, replaced.toRawUTF8());

    // A long name is cut to 127 bytes without splitting a character.
    const auto longName = "x" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 100);
    restore (*p, stateBlock (preset ("<PROGRAM NAME=\"" + longName + "\" NUMBER=\"0\"/>")));
    EXPECT_EQ (p->getProgramName (0), longName.substring (0, 64));
}

// The tuning belongs to the instance: both files' texts travel in its state as
// written (line ends and markup characters too), a state without them plays
// twelve equal steps, and with no tuning loaded the block is what it always was.
TEST_F (PluginState, TuningFilesTravelInTheStateAndAStateWithoutThemResetsIt)
{
    const juce::TemporaryFile scale (".scl"), mapping (".kbm");
    // The scale has markup characters, CRLF line ends, a "!" comment line and a description line,
    // then 3 pitches.
    ASSERT_TRUE (scale.getFile().replaceWithText ("! <\"quoted\"> & more\r\nJust <fifths> & \"thirds\"\r\n"
                                                  "3\r\n5/4\r\n3/2\r\n2/1\r\n"));
    // In the keyboard map, "x" leaves a key unmapped; with the middle key at 60, key 61 gets no
    // note.
    ASSERT_TRUE (mapping.getFile().replaceWithText ("3\n0\n127\n60\n69\n432.0\n3\n0\nx\n2\n"));

    auto a = makeProcessor();
    juce::MemoryBlock untuned;
    a->getStateInformation (untuned);

    ASSERT_TRUE (a->loadTuningScale (scale.getFile()).wasOk());
    ASSERT_TRUE (a->loadTuningMapping (mapping.getFile()).wasOk());
    juce::MemoryBlock tuned;
    a->getStateInformation (tuned);
    // The TUNING element follows the last PARAM, with <, > and quotes escaped as entities.
    EXPECT_TRUE (textOf (tuned).contains ("</PARAM><TUNING SCL=\"! &lt;&quot;quoted&quot;&gt;")) << textOf (tuned);

    auto b = makeProcessor();
    restore (*b, tuned);
    // Both file texts come back exactly as written, CRLF line ends included.
    EXPECT_EQ (b->getLoadedTuningFiles().scale, scale.getFile().loadFileAsString());
    EXPECT_EQ (b->getLoadedTuningFiles().mapping, mapping.getFile().loadFileAsString());
    EXPECT_EQ (b->getTuningDescription(), "Just <fifths> & \"thirds\"");
    EXPECT_FALSE (b->getEngine().getKeyTuning().plays (61));
    EXPECT_EQ (b->getEngine().getKeyTuning(), a->getEngine().getKeyTuning());
    EXPECT_EQ (renderNote (*b), renderNote (*a));

    // A state without TUNING resets the instance to the standard tuning and clears its files.
    restore (*b, untuned);
    EXPECT_TRUE (b->getEngine().getKeyTuning().isStandard());
    EXPECT_TRUE (b->getLoadedTuningFiles().isEmpty());
    EXPECT_EQ (b->getTuningDescription(), "");

    a->resetTuning();
    juce::MemoryBlock reset;
    a->getStateInformation (reset);
    // After resetTuning the block equals the untuned one byte for byte.
    EXPECT_EQ (reset, untuned);
    EXPECT_FALSE (textOf (reset).contains ("TUNING"));
}

// The block of a snapshot without a tuning, byte for byte as the writer gave it
// before tunings existed (references/untuned-snapshot.state), and the same
// snapshot with a tuning adds only the "TUNING" element.
TEST (PluginStateBlock, WithoutATuningTheBlockIsTheOneWrittenBeforeTunings)
{
    PluginStateSnapshot s;
    s.bank = 3;
    s.program = 17;
    s.programName = juce::CharPointer_UTF8 ("Br\xc3\xbc" "cke & <Bass> \"1\"");

    for (int i = 0; i < numParameters; ++i)
    {
        // A fixed spread of values: for i = 6, (42 % 38) / 37 = 4/37. Each integer value is the
        // maximum times that fraction, truncated.
        s.normalised[(size_t) i] = (float) ((i * 7) % 38) / 37.0f;
        s.values[(size_t) i] = (int) ((float) parameterTable[i].maxValue * s.normalised[(size_t) i]);
    }

    juce::MemoryBlock reference, written;
    // The compared file is taken from the path in KORVANE_LIBRARY_REFERENCES.
    ASSERT_TRUE (juce::File (KORVANE_LIBRARY_REFERENCES).getChildFile ("untuned-snapshot.state").loadFileAsData (reference));
    writePluginState (s, written);
    // Compares whole blocks, so the header and the zero byte must match too.
    EXPECT_TRUE (written == reference) << textOf (written);

    // Only the mapping text is set: SCL is written empty and each newline as &#10;.
    s.tuning.mapping = "0\n0\n127\n60\n69\n432\n0\n";
    writePluginState (s, written);
    // Apart from the TUNING element just before </PRESET>, the text is unchanged.
    EXPECT_EQ (textOf (written), textOf (reference).replace ("</PRESET>", "<TUNING SCL=\"\" KBM=\"0&#10;0&#10;127&#10;60&#10;69&#10;432&#10;0&#10;\"/></PRESET>"));
}

// Files that no longer read (a state edited by hand) give twelve equal steps.
TEST_F (PluginState, AStateWithABrokenTuningPlaysTwelveEqualSteps)
{
    const juce::TemporaryFile scale (".scl");
    // This scale loads; the state's own SCL text below, declaring 2 pitches but listing 1, does
    // not.
    ASSERT_TRUE (scale.getFile().replaceWithText ("d\n1\n3/2\n"));

    auto p = makeProcessor();
    ASSERT_TRUE (p->loadTuningScale (scale.getFile()).wasOk());
    restore (*p, stateBlock (preset ("<TUNING SCL=\"d&#10;2&#10;100.0&#10;\" KBM=\"\"/>")));

    EXPECT_TRUE (p->getEngine().getKeyTuning().isStandard());
    EXPECT_TRUE (p->getLoadedTuningFiles().isEmpty());
}

// The MPE settings belong to the instance: they travel in its state, a state
// without them (as every state written before them) switches MPE off, and at their
// defaults the block has no "MPE" element.
TEST_F (PluginState, MpeSettingsTravelInTheStateAndAStateWithoutThemSwitchesMpeOff)
{
    auto a = makeProcessor();
    juce::MemoryBlock plain;
    a->getStateInformation (plain);
    EXPECT_FALSE (textOf (plain).contains ("MPE"));

    MpeSettings mpe;
    // Every field differs from its default, so each one is tested by the round trip.
    mpe.memberChannels = 7;
    mpe.memberBendRange = 24;
    mpe.pressureToLevel = 40;
    mpe.pressureToCutoff = 0;
    mpe.slideToCutoff = 90;
    mpe.polyAftertouch = 55;
    mpe.channelPressure = 12;
    a->mpeSettings.store (mpe);

    juce::MemoryBlock withMpe;
    a->getStateInformation (withMpe);
    // The MPE element follows the last PARAM, starting with MEMBERS and BENDRANGE.
    EXPECT_TRUE (textOf (withMpe).contains ("</PARAM><MPE MEMBERS=\"7\" BENDRANGE=\"24\"")) << textOf (withMpe);

    auto b = makeProcessor();
    restore (*b, withMpe);
    EXPECT_EQ (b->mpeSettings.load(), mpe);

    restore (*b, plain);
    // A state without MPE resets every MPE setting to its default.
    EXPECT_TRUE (b->mpeSettings.load().isDefault());

    a->mpeSettings.store ({});
    juce::MemoryBlock back;
    a->getStateInformation (back);
    // Back at defaults, the block equals the one written before MPE was set.
    EXPECT_EQ (back, plain);
}

// Values written by hand are limited to their ranges; missing ones take their defaults.
TEST_F (PluginState, MpeValuesOutOfRangeAreLimited)
{
    auto p = makeProcessor();
    // 99 is limited to 15, 400 to 96 and -3 to 0, and the non-numeric "x" reads 0. Missing
    // attributes take their defaults.
    restore (*p, stateBlock (preset ("<MPE MEMBERS=\"99\" BENDRANGE=\"400\" PRESSURELEVEL=\"-3\" SLIDECUTOFF=\"x\"/>")));

    const auto s = p->mpeSettings.load();
    EXPECT_EQ (s.memberChannels, 15);
    EXPECT_EQ (s.memberBendRange, 96);
    EXPECT_EQ (s.pressureToLevel, 0);
    EXPECT_EQ (s.slideToCutoff, 0);
    EXPECT_EQ (s.pressureToCutoff, MpeSettings().pressureToCutoff);
    EXPECT_EQ (s.channelPressure, 0);
}

// A snapshot with MPE on adds only the "MPE" element to the block written before it.
TEST (PluginStateBlock, MpeSettingsAddOnlyTheirElement)
{
    PluginStateSnapshot s;
    s.bank = 3;
    s.program = 17;
    s.programName = juce::CharPointer_UTF8 ("Br\xc3\xbc" "cke & <Bass> \"1\"");

    for (int i = 0; i < numParameters; ++i)
    {
        s.normalised[(size_t) i] = (float) ((i * 7) % 38) / 37.0f;
        s.values[(size_t) i] = (int) ((float) parameterTable[i].maxValue * s.normalised[(size_t) i]);
    }

    juce::MemoryBlock reference, written;
    ASSERT_TRUE (juce::File (KORVANE_LIBRARY_REFERENCES).getChildFile ("untuned-snapshot.state").loadFileAsData (reference));

    // Changing one field writes the whole element, with every other field at its default.
    s.mpe.memberChannels = 15;
    writePluginState (s, written);
    EXPECT_EQ (textOf (written), textOf (reference).replace ("</PRESET>",
        "<MPE MEMBERS=\"15\" BENDRANGE=\"48\" PRESSURELEVEL=\"100\" PRESSURECUTOFF=\"25\" SLIDECUTOFF=\"25\" "
        "POLYAFTERTOUCH=\"0\" CHANNELPRESSURE=\"0\"/></PRESET>"));
}
