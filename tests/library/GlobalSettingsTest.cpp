/*
 * Tests the settings file as three values: tooltips, window size and MIDI channel.
 * readSettingsFile and readSettingsText turn a document into SettingValues, saveSettingsFile
 * writes them in a fixed byte layout, and clampSettingValue keeps each value inside its setting's
 * range. A missing, malformed or wrongly rooted document gives defaultSettingValues, which the
 * tests pin as { 1, 2, 0 }. File tests run in a TemporaryDataFolder, so each starts empty.
 */
#include <gtest/gtest.h>

#include "library/SettingsFile.h"
#include "support/TemporaryDataFolder.h"

using korvane::SettingValues;

namespace
{

// Wraps the SETTING children in the declaration and the ALLSETTINGS root, so each case names only
// what it varies.
juce::String settingsDocument (const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ALLSETTINGS>" + children + "</ALLSETTINGS>";
}

} // namespace

TEST (SettingsFile, MissingOrBrokenFilesGiveTheDefaults)
{
    korvane::test::TemporaryDataFolder folder;
    const SettingValues defaults { 1, 2, 0 };

    EXPECT_EQ (korvane::defaultSettingValues(), defaults);
    EXPECT_EQ (korvane::readSettingsFile (folder.file ("Settings.xml")), defaults);

    // Each text must leave all three values at their defaults: an empty file, stray bytes, an
    // unclosed element, a root of the wrong case or name, and a root behind a DOCTYPE declaration.
    const char* broken[] = {
        "",
        "\x01\x02 garbage <",
        "<ALLSETTINGS><SETTING ID=\"glb_mch\" Value=\"10\">",
        "<allsettings><SETTING ID=\"glb_mch\" Value=\"10\"/></allsettings>",
        "<MIDIMAP><SETTING ID=\"glb_mch\" Value=\"10\"/></MIDIMAP>",
        "<!DOCTYPE ALLSETTINGS SYSTEM \"/etc/passwd\"><ALLSETTINGS><SETTING ID=\"glb_mch\" Value=\"10\"/></ALLSETTINGS>",
    };

    for (const auto* text : broken)
    {
        folder.write ("Settings.xml", text);
        EXPECT_EQ (korvane::readSettingsFile (folder.file ("Settings.xml")), defaults) << text;
    }
}

TEST (SettingsFile, ReadsEachSettingItNames)
{
    struct Case { const char* children; SettingValues expected; };

    // A SETTING with no Value attribute reads as 0; the Window Size case shows this by turning the
    // default 2 into 0.
    const Case cases[] = {
        { "<SETTING ID=\"glb_mch\" Value=\"10\">MIDI Channel</SETTING>", { 1, 2, 10 } },
        { "<SETTING ID=\"glb_wsz\">Window Size</SETTING>", { 1, 0, 0 } },
        { "<SETTING ID=\"glb_stt\" Value=\"0\"/><SETTING ID=\"glb_wsz\" Value=\"4\"/><SETTING ID=\"glb_mch\" Value=\"16\"/>", { 0, 4, 16 } },
        // Later elements win; unknown ids, other tags and case variants are skipped.
        { "<SETTING ID=\"glb_mch\" Value=\"3\"/><SETTING ID=\"glb_mch\" Value=\"5\"/>", { 1, 2, 5 } },
        { "<SETTING ID=\"GLB_MCH\" Value=\"3\"/><SETTING ID=\"glb_xyz\" Value=\"3\"/><OTHER ID=\"glb_mch\" Value=\"3\"/>", { 1, 2, 0 } },
        // Values read as atoi reads them, then limited to each setting's range.
        { "<SETTING ID=\"glb_mch\" Value=\" 12th\"/>", { 1, 2, 12 } },
        { "<SETTING ID=\"glb_stt\" Value=\"7\"/><SETTING ID=\"glb_wsz\" Value=\"99\"/><SETTING ID=\"glb_mch\" Value=\"17\"/>", { 1, 4, 16 } },
        { "<SETTING ID=\"glb_stt\" Value=\"-1\"/><SETTING ID=\"glb_wsz\" Value=\"-2147483648\"/><SETTING ID=\"glb_mch\" Value=\"-3\"/>", { 0, 0, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (korvane::readSettingsText (settingsDocument (c.children)), c.expected) << c.children;
}

TEST (SettingsFile, WrittenByteExactAndReadBack)
{
    korvane::test::TemporaryDataFolder folder;
    const auto file = folder.file ("Settings.xml");
    const SettingValues values { 0, 4, 13 };

    ASSERT_TRUE (korvane::saveSettingsFile (values, file));

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // Compared byte for byte: CR LF line ends, a blank line after the declaration, two-space
    // indents, and each setting's display name as element text.
    EXPECT_EQ (written.toString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<ALLSETTINGS>\r\n"
               "  <SETTING ID=\"glb_stt\" Value=\"0\">Show Tool Tips</SETTING>\r\n"
               "  <SETTING ID=\"glb_wsz\" Value=\"4\">Window Size</SETTING>\r\n"
               "  <SETTING ID=\"glb_mch\" Value=\"13\">MIDI Channel</SETTING>\r\n"
               "</ALLSETTINGS>\r\n");

    EXPECT_EQ (korvane::readSettingsFile (file), values);
}

TEST (SettingsTable, RangesKeepTheWindowSizeInsideItsTable)
{
    // Values from -3 to 29 fall below, inside and above every range. The window size must land on
    // a row of windowSizeTable, and the channel and tooltip settings must equal plain limits of
    // 0..16 and 0..1.
    for (int value = -3; value < 30; ++value)
    {
        const int size = korvane::clampSettingValue (korvane::setting::windowSize, value);
        ASSERT_TRUE (size >= 0 && size < korvane::numWindowSizes) << value;
        EXPECT_EQ (korvane::clampSettingValue (korvane::setting::midiChannel, value), juce::jlimit (0, 16, value));
        EXPECT_EQ (korvane::clampSettingValue (korvane::setting::showTooltips, value), juce::jlimit (0, 1, value));
    }

    // The window size default in settingTable must index the row named Normal.
    EXPECT_STREQ (korvane::windowSizeTable[korvane::settingTable[korvane::setting::windowSize].defaultValue].name, "Normal");
}
