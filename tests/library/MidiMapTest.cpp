/*
 * Tests MidiMap, which binds each parameter to a controller, a channel and a min..max range, and
 * the XML files it is saved to and loaded from. applyController walks the parameters in table
 * order and reports each bound index with the controller value laid onto that mapping's range.
 * mappedValue does that scaling and gives -1 when min equals max. Learning rebinds one target
 * until it is finished or cancelled. The loaders must refuse any text that is not a MIDIMAP
 * document without touching the map. atoiText reads integers as atoi does, saturating at the int
 * limits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "library/AtoiText.h"
#include "library/MidiMap.h"
#include "library/MidiMapFile.h"
#include "support/TemporaryDataFolder.h"

using korvane::MidiMap;
using korvane::MidiMapping;
namespace param = korvane::param;

namespace
{

// One parameter change reported by applyController. Equality and the stream operator let whole
// vectors be compared and printed in gtest failures.
struct Applied
{
    int index, value;
    bool operator== (const Applied& o) const { return index == o.index && value == o.value; }
};

std::ostream& operator<< (std::ostream& os, const Applied& a)
{
    return os << "{" << a.index << ", " << a.value << "}";
}

// Collects each (index, value) the map reports for one controller message, in callback order, so
// tests check both which parameters move and in what order.
std::vector<Applied> applyTo (const MidiMap& map, int controller, int value, int channel)
{
    std::vector<Applied> applied;
    map.applyController (controller, value, channel, [&] (int index, int v) { applied.push_back ({ index, v }); });
    return applied;
}

// The exact opening bytes saveMidiMapFile writes: the declaration, a blank line and the root, each
// ended by CR LF.
const juce::String mapHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIDIMAP>\r\n";

} // namespace

//==============================================================================
TEST (MidiMapDefaults, OnlyLfoRateFollowsTheModulationWheelOnEveryChannel)
{
    MidiMap map;

    // A mapping reads { controller, channel, min, max }. By default only lforate has controller 1
    // and every other parameter has -1. Channel 0 answers every channel from 1 to 16, as the loop
    // below checks.
    for (int i = 0; i < korvane::numParameters; ++i)
        EXPECT_EQ (map.getMapping (i), (MidiMapping { i == param::lforate ? 1 : -1, 0, 0, 127 })) << i;

    for (int channel = 1; channel <= 16; ++channel)
        for (const int value : { 0, 1, 64, 127 })
            EXPECT_EQ (applyTo (map, 1, value, channel), (std::vector<Applied> { { param::lforate, value } }));

    // Every other controller, 0 and 127 included, moves nothing because no default binds it.
    for (int controller = 0; controller < 128; ++controller)
    {
        if (controller != 1)
            EXPECT_TRUE (applyTo (map, controller, 100, 1).empty()) << controller;
    }
}

TEST (MidiMapDefaults, UnassignAndRestore)
{
    MidiMap map;
    // The custom binding is set first, to show that unassignAllMappings clears changed entries
    // too, not just defaults.
    map.setMapping (param::volume, { 7, 3, 10, 20 });
    map.unassignAllMappings();

    for (int i = 0; i < korvane::numParameters; ++i)
        EXPECT_EQ (map.getMapping (i), MidiMap::unassigned);

    EXPECT_TRUE (applyTo (map, 1, 64, 1).empty());

    map.assignDefaultMapping (param::lforate);
    EXPECT_EQ (map.getMapping (param::lforate).controller, 1);

    map.setMapping (param::volume, { 7, 3, 10, 20 });
    // assignAllDefaultMappings must overwrite a changed mapping, not only fill unassigned ones.
    map.assignAllDefaultMappings();
    EXPECT_EQ (map.getMapping (param::volume), MidiMap::defaultMapping (param::volume));

    // Indexes outside the table are ignored and read as unassigned.
    map.setMapping (-1, { 7, 0, 0, 127 });
    map.setController (korvane::numParameters, 7);
    EXPECT_EQ (map.getMapping (korvane::numParameters), MidiMap::unassigned);
    // After both out-of-range writes, controller 7 still moves nothing, so neither write reached a
    // real parameter.
    EXPECT_TRUE (applyTo (map, 7, 64, 1).empty());
}

TEST (MidiMapChannels, ABindingToOneChannelIgnoresTheOthers)
{
    MidiMap map;
    // filterfreq listens to channel 3 alone, while channel 0 on filterrez accepts any channel. The
    // same controller 74 feeds both.
    map.setMapping (param::filterfreq, { 74, 3, 0, 127 });
    map.setMapping (param::filterrez, { 74, 0, 0, 127 });

    // On channel 3 both are reported, in table order. On channel 4 only the any-channel binding
    // applies.
    EXPECT_EQ (applyTo (map, 74, 90, 3), (std::vector<Applied> { { param::filterfreq, 90 }, { param::filterrez, 90 } }));
    EXPECT_EQ (applyTo (map, 74, 90, 4), (std::vector<Applied> { { param::filterrez, 90 } }));
    EXPECT_TRUE (applyTo (map, 75, 90, 3).empty());
}

TEST (MidiMapSharing, BindingsOnOneControllerApplyInTableOrderUntilOneHasNoRange)
{
    MidiMap map;
    map.setMapping (param::volume, { 7, 0, 0, 127 });
    map.setMapping (param::vol1, { 7, 0, 127, 0 });
    // vol1's range runs from 127 down to 0, so value 27 maps to 127 - 27 = 100, while volume's
    // 0..127 passes 27 unchanged.
    EXPECT_EQ (applyTo (map, 7, 27, 1), (std::vector<Applied> { { param::volume, 27 }, { param::vol1, 100 } }));

    // min = max on the first binding ends the message: neither parameter moves.
    map.setMin (param::volume, 50);
    map.setMax (param::volume, 50);
    EXPECT_TRUE (applyTo (map, 7, 27, 1).empty());

    // On the second, the first still applies.
    map.setMapping (param::volume, { 7, 0, 0, 127 });
    map.setMapping (param::vol1, { 7, 0, 9, 9 });
    EXPECT_EQ (applyTo (map, 7, 27, 1), (std::vector<Applied> { { param::volume, 27 } }));

    // A binding on another channel is not "examined": it does not stop the others.
    map.setMapping (param::volume, { 7, 5, 9, 9 });
    map.setMapping (param::vol1, { 7, 0, 0, 127 });
    EXPECT_EQ (applyTo (map, 7, 27, 1), (std::vector<Applied> { { param::vol1, 27 } }));
}

TEST (MidiMapRanges, ControllerValuesAreLaidOntoTheParameterRange)
{
    constexpr int intMin = std::numeric_limits<int>::min();
    constexpr int intMax = std::numeric_limits<int>::max();

    struct Case { int min, max, value, expected; };

    // Each row is { min, max, value, expected }. With 20..100, value 60 lies halfway and gives 63.
    // Values outside the range clamp to 0 or 127. A reversed range counts down, so 100..20 at 60
    // gives 64 and 127..0 at 27 gives 100. Equal bounds give -1.
    const Case cases[] = {
        { 0, 127, 0, 0 },      { 0, 127, 1, 1 },      { 0, 127, 64, 64 },    { 0, 127, 127, 127 },
        { 20, 100, 20, 0 },    { 20, 100, 100, 127 }, { 20, 100, 60, 63 },   { 20, 100, 110, 127 }, { 20, 100, 5, 0 },
        { 127, 0, 0, 127 },    { 127, 0, 127, 0 },    { 127, 0, 27, 100 },
        { 100, 20, 60, 64 },   { 100, 20, 100, 0 },   { 100, 20, 0, 127 },
        { 0, 1, 0, 0 },        { 0, 1, 1, 127 },
        { 64, 64, 64, -1 },    { -5, -5, 0, -1 },     { intMin, intMin, 3, -1 },
        { -1000, -900, 0, 127 }, { 1000, 2000, 127, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiMap::mappedValue (c.min, c.max, c.value), c.expected)
            << "min " << c.min << ", max " << c.max << ", value " << c.value;

    // Bounds from a file may be anything: the result stays a parameter value.
    const int bounds[] = { intMin, intMin + 1, -128, -1, 0, 1, 127, 128, intMax - 1, intMax };

    // Every pair of bounds must give a value in 0..127, or -1 when equal. This includes the int
    // extremes, whose difference does not fit in an int.
    for (const int min : bounds)
    {
        for (const int max : bounds)
        {
            for (const int value : { 0, 64, 127 })
            {
                const int v = MidiMap::mappedValue (min, max, value);

                if (min == max)
                    EXPECT_EQ (v, -1);
                else
                    EXPECT_TRUE (v >= 0 && v <= 127) << min << " " << max << " " << value << ": " << v;
            }
        }
    }
}

TEST (MidiMapLearn, LearnRebindsTheTargetAndCancelRestoresIt)
{
    MidiMap map;
    // A full mapping is set so the test can show that learning replaces only controller and
    // channel, keeping min 10 and max 90.
    const MidiMapping before { 5, 2, 10, 90 };
    map.setMapping (param::glide, before);

    map.learn (20, 3); // nothing to learn yet
    EXPECT_EQ (map.getMapping (param::glide), before);
    EXPECT_EQ (map.getLearnCount(), 0u);

    map.beginLearn (param::glide);
    EXPECT_EQ (map.getLearnTarget(), param::glide);

    // Each learn while a target is set overwrites controller and channel again, so the second
    // message wins and the count reaches 2.
    map.learn (20, 3);
    map.learn (21, 4);
    EXPECT_EQ (map.getMapping (param::glide), (MidiMapping { 21, 4, 10, 90 }));
    EXPECT_EQ (map.getLearnCount(), 2u);

    // Cancelling clears the target to -1 and restores the mapping held before beginLearn, not the
    // first one learnt.
    map.cancelLearn();
    EXPECT_EQ (map.getLearnTarget(), -1);
    EXPECT_EQ (map.getMapping (param::glide), before);

    // Finish keeps the last binding learnt.
    map.beginLearn (param::glide);
    map.learn (30, 16);
    map.finishLearn();
    // finishLearn cleared the target, so this later learn is ignored.
    map.learn (31, 1);
    EXPECT_EQ (map.getMapping (param::glide), (MidiMapping { 30, 16, 10, 90 }));

    // An index outside the table starts nothing.
    map.beginLearn (korvane::numParameters);
    EXPECT_EQ (map.getLearnTarget(), -1);
}

//==============================================================================
TEST (MidiMapFile, MissingAttributesReadZeroAndOthersKeepTheirBindings)
{
    MidiMap map;
    // boost has no row in the text below; its odd mapping shows that loading leaves unnamed
    // parameters as they were.
    map.setMapping (param::boost, { 9, 9, 9, 9 });

    ASSERT_TRUE (korvane::loadMidiMapText (map,
        "<MIDIMAP>"
        "<PARAM ID=\"volume\" CC=\"7\" Channel=\"2\" Min=\"10\">Volume</PARAM>"
        "<PARAM ID=\"vol1\"/>"
        "<PARAM ID=\"nosuchparam\" CC=\"3\" Channel=\"0\" Min=\"0\" Max=\"127\"/>"
        "<PARAM ID=\"VOL2\" CC=\"3\" Channel=\"0\" Min=\"0\" Max=\"127\"/>"
        "<OTHER ID=\"noise\" CC=\"3\" Channel=\"0\" Min=\"0\" Max=\"127\"/>"
        "<PARAM ID=\"pw1\" CC=\" +12abc\" Channel=\"-3\" Min=\"99999999999\" Max=\"x\"/>"
        "</MIDIMAP>"));

    // volume lacks Max, so it reads 0, and vol1 lacks every attribute and reads all zeros. The
    // rows with an unknown ID, an upper-case ID or another tag change nothing.
    EXPECT_EQ (map.getMapping (param::volume), (MidiMapping { 7, 2, 10, 0 }));
    EXPECT_EQ (map.getMapping (param::vol1), (MidiMapping { 0, 0, 0, 0 }));
    // pw1 is read as atoiText reads: " +12abc" gives 12, "-3" is kept as it is, the overlong Min
    // saturates to the int maximum, and "x" gives 0.
    EXPECT_EQ (map.getMapping (param::pw1), (MidiMapping { 12, -3, std::numeric_limits<int>::max(), 0 }));
    EXPECT_EQ (map.getMapping (param::vol2), MidiMap::defaultMapping (param::vol2));
    EXPECT_EQ (map.getMapping (param::noise), MidiMap::defaultMapping (param::noise));
    EXPECT_EQ (map.getMapping (param::lforate), MidiMap::defaultMapping (param::lforate));
    EXPECT_EQ (map.getMapping (param::boost), (MidiMapping { 9, 9, 9, 9 }));
}

TEST (MidiMapFile, DocumentsThatAreNoMapChangeNothing)
{
    // Each text must make loading return false and leave volume on its default mapping.
    const char* texts[] = {
        "",
        "not xml at all",
        "<midimap><PARAM ID=\"volume\" CC=\"7\"/></midimap>",
        "<ALLSETTINGS><PARAM ID=\"volume\" CC=\"7\"/></ALLSETTINGS>",
        "<MIDIMAP><PARAM ID=\"volume\" CC=\"7\"",
        // Declarations could define entities that expand without end.
        "<!DOCTYPE MIDIMAP [<!ENTITY a \"&a;&a;\">]><MIDIMAP><PARAM ID=\"volume\" CC=\"7\">&a;</PARAM></MIDIMAP>",
        // A processing instruction followed by text inside an element sends JUCE's parser into an endless loop.
        "<MIDIMAP><?pi?> text<PARAM ID=\"volume\" CC=\"7\"/></MIDIMAP>",
        // An unclosed character reference at the very end once made the parser read past the text.
        "<MIDIMAP><PARAM ID=\"volume\" CC=\"7\">&#x4",
        // Other references are entity lookups; one starting with '<' is parsed past its end.
        "<MIDIMAP><PARAM ID=\"volume\" CC=\"7\">&<x/>;</PARAM></MIDIMAP>",
        "<MIDIMAP><PARAM ID=\"volume\" CC=\"7\">&nbsp;</PARAM></MIDIMAP>",
        "<MIDIMAP><PARAM ID=\"volume\" CC=\"7\">&#0;</PARAM></MIDIMAP>",
        "<MIDIMAP><PARAM ID=\"volume\" CC=\"7\">&#x110000;</PARAM></MIDIMAP>",
    };

    for (const auto* text : texts)
    {
        MidiMap map;
        EXPECT_FALSE (korvane::loadMidiMapText (map, text)) << text;
        EXPECT_EQ (map.getMapping (param::volume), MidiMap::defaultMapping (param::volume)) << text;
    }

    // Nesting too deep for a recursive parser is refused rather than followed.
    juce::String deep ("<MIDIMAP>");

    for (int i = 0; i < 5000; ++i)
        deep << "<a>";

    MidiMap map;
    EXPECT_FALSE (korvane::loadMidiMapText (map, deep));

    // The text ends at a NUL character, as the file would for a C reader.
    const char withNul[] = "<MIDIMAP><PARAM ID=\"volume\" CC=\"8\"/></MIDIMAP>\0<PARAM ID=\"vol1\" CC=\"8\"/>&#x4";
    // The length includes every byte, the NUL too, yet only the text before the NUL counts. volume
    // takes controller 8, vol1 stays default, and the broken reference after the NUL does not stop
    // the load.
    ASSERT_TRUE (korvane::loadMidiMapText (map, juce::String::createStringFromData (withNul, (int) sizeof (withNul) - 1)));
    EXPECT_EQ (map.getMapping (param::volume).controller, 8);
    EXPECT_EQ (map.getMapping (param::vol1), MidiMap::defaultMapping (param::vol1));

    // Comments, character data and the references JUCE writes are fine.
    EXPECT_TRUE (korvane::loadMidiMapText (map, "<!-- a map --><MIDIMAP><![CDATA[x]]>"
                                                "<PARAM ID=\"volume\" CC=\"7\" Channel=\"0\" Min=\"0\" Max=\"127\">"
                                                "&amp;&lt;&gt;&quot;&apos;&#65;&#x41;&#X10FFFF;</PARAM></MIDIMAP>"));
    EXPECT_EQ (map.getMapping (param::volume).controller, 7);
}

TEST (MidiMapFile, ValuesKeptAsReadNeverReachOtherControllers)
{
    constexpr int intMin = std::numeric_limits<int>::min();
    MidiMap map;
    // Starting from all unassigned means any reported change can only come from the four rows
    // below.
    map.unassignAllMappings();

    ASSERT_TRUE (korvane::loadMidiMapText (map,
        "<MIDIMAP>"
        "<PARAM ID=\"volume\" CC=\"999\" Channel=\"0\" Min=\"0\" Max=\"127\"/>"
        "<PARAM ID=\"vol1\" CC=\"-2147483648\" Channel=\"0\" Min=\"0\" Max=\"127\"/>"
        "<PARAM ID=\"pw1\" CC=\"5\" Channel=\"17\" Min=\"0\" Max=\"127\"/>"
        "<PARAM ID=\"noise\" CC=\"6\" Channel=\"0\" Min=\"-2147483648\" Max=\"2147483647\"/>"
        "</MIDIMAP>"));

    EXPECT_EQ (map.getMapping (param::volume).controller, 999);
    EXPECT_EQ (map.getMapping (param::vol1).controller, intMin);
    EXPECT_EQ (map.getMapping (param::pw1).channel, 17);

    // Controllers 999 and the int minimum, and channel 17, lie outside the values 0..127 and
    // channels 1..16 tried here. Only noise, on controller 6 and channel 0, may respond, and its
    // extreme bounds must still give a value in 0..127.
    for (int controller = 0; controller < 128; ++controller)
    {
        for (int channel = 1; channel <= 16; ++channel)
        {
            const auto applied = applyTo (map, controller, 127, channel);

            if (controller == 6)
            {
                ASSERT_EQ (applied.size(), 1u);
                EXPECT_EQ (applied[0].index, param::noise);
                EXPECT_TRUE (applied[0].value >= 0 && applied[0].value <= 127) << applied[0].value;
            }
            else
            {
                EXPECT_TRUE (applied.empty()) << controller << " on " << channel;
            }
        }
    }
}

TEST (MidiMapFile, WrittenByteExactAndReadBack)
{
    korvane::test::TemporaryDataFolder folder;
    // The nested folders are absent in the fresh data folder, so saving must create them.
    const auto file = folder.dataFolder().getChildFile ("sub/folder/MidiMap.xml");

    MidiMap map;
    ASSERT_TRUE (korvane::saveMidiMapFile (map, file));

    // Every row on one line: header, CR LF line ends, two-space indentation, the
    // attributes in this order, the display name as text.
    juce::String expected = mapHeader;

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        const auto& row = korvane::parameterTable[i];
        expected << "  <PARAM ID=\"" << row.id << "\" CC=\"" << row.midiController
                 << "\" Channel=\"0\" Min=\"0\" Max=\"127\">" << row.name << "</PARAM>\r\n";
    }

    expected << "</MIDIMAP>\r\n";

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written.toString(), expected);
    // Pins the lforate row to its default controller 1, tying the file layout to the defaults
    // tested earlier.
    EXPECT_TRUE (expected.contains ("\r\n  <PARAM ID=\"lforate\" CC=\"1\" Channel=\"0\" Min=\"0\" Max=\"127\">LFO Rate</PARAM>\r\n"));

    // Read back into a map that differs everywhere.
    map.setMapping (param::volume, { 7, 16, 127, 0 });
    // Controller -1 and a range of -40..400 must survive writing and reading back unchanged.
    map.setMapping (param::boost, { -1, 0, -40, 400 });
    ASSERT_TRUE (korvane::saveMidiMapFile (map, file));

    MidiMap reread;
    // The reread map starts unassigned, so each matching row proves the file supplied it.
    reread.unassignAllMappings();
    ASSERT_TRUE (korvane::loadMidiMapFile (reread, file));

    for (int i = 0; i < korvane::numParameters; ++i)
        EXPECT_EQ (reread.getMapping (i), map.getMapping (i)) << i;

    // Nothing is left beside the file.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (MidiMapFile, MissingOrUnwritableFilesReportFailure)
{
    korvane::test::TemporaryDataFolder folder;
    MidiMap map;

    EXPECT_FALSE (korvane::loadMidiMapFile (map, folder.root.getChildFile ("absent.xml")));
    // A folder standing in place of the file also fails to load.
    EXPECT_FALSE (korvane::loadMidiMapFile (map, folder.root));

    // A byte-order mark alone is an empty document; before a map it is skipped.
    const auto marked = folder.root.getChildFile ("marked.xml");
    ASSERT_TRUE (marked.replaceWithData ("\xEF\xBB\xBF", 3));
    EXPECT_FALSE (korvane::loadMidiMapFile (map, marked));
    ASSERT_TRUE (marked.appendText ("<MIDIMAP><PARAM ID=\"volume\" CC=\"9\"/></MIDIMAP>"));
    EXPECT_TRUE (korvane::loadMidiMapFile (map, marked));
    EXPECT_EQ (map.getMapping (param::volume).controller, 9);

    // A plain file standing where a folder should be.
    const auto blocker = folder.root.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // Both saves must fail: one needs a folder where a plain file stands, the other targets a
    // folder itself. The blocker's text must be unchanged afterwards.
    EXPECT_FALSE (korvane::saveMidiMapFile (map, blocker.getChildFile ("MidiMap.xml")));
    EXPECT_FALSE (korvane::saveMidiMapFile (map, folder.root));
    EXPECT_EQ (blocker.loadFileAsString(), "x");
}

//==============================================================================
TEST (AtoiText, ReadsLikeAtoiAndSaturatesBeyondTheIntRange)
{
    struct Case { const char* text; int expected; };

    // Leading whitespace and one sign are skipped, then digits are read up to the first non-digit.
    // Anything else first yields 0. Values past the int range saturate at the int maximum or
    // minimum rather than wrapping.
    const Case cases[] = {
        { "", 0 }, { "abc", 0 }, { "12", 12 }, { "-12", -12 }, { "+12", 12 }, { " \t\r\n\v\f7", 7 },
        { "12abc", 12 }, { "1 2", 1 }, { "- 1", 0 }, { "--1", 0 }, { "0x1F", 0 }, { "007", 7 }, { "3.9", 3 },
        { "2147483647", std::numeric_limits<int>::max() }, { "-2147483648", std::numeric_limits<int>::min() },
        { "2147483648", std::numeric_limits<int>::max() }, { "-99999999999999999999", std::numeric_limits<int>::min() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (korvane::atoiText (c.text), c.expected) << "\"" << c.text << "\"";
}
