/*
 * Checks the processor's three global settings. It tests that they are read from Settings.xml in
 * the data folder at construction and that changed values are clamped to their ranges. It also
 * tests that the file is written only at destruction, and that sounding notes from 48 to 96 are
 * released only when the MIDI channel setting really changes. Each test or case gets its own
 * TemporaryDataFolder, so no file carries over between them.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/TemporaryDataFolder.h"

using korvane::test::ProcessorHarness;
using korvane::test::anyVoiceSounding;
using State = korvane::Envelope::State;
namespace setting = korvane::setting;

namespace
{

// The index order is tooltips, window size, MIDI channel, as the write-and-reread test shows with
// 0, 4 and 7.
std::array<int, 3> settingsOf (const Korvane_bisAudioProcessor& p)
{
    return { p.globalSettings[0].load(), p.globalSettings[1].load(), p.globalSettings[2].load() };
}

} // namespace

TEST (GlobalSettingsProcessing, ReadFromTheDataFolderAtConstruction)
{
    struct Case { const char* file; std::array<int, 3> expected; };

    // No file gives 1, 2, 0; a channel of 10 is read as it is; a window size entry without a Value
    // reads as 0; out-of-range 12 and 40 come back as 4 and 16.
    const Case cases[] = {
        { nullptr, { 1, 2, 0 } },
        { "<ALLSETTINGS><SETTING ID=\"glb_mch\" Value=\"10\">MIDI Channel</SETTING></ALLSETTINGS>", { 1, 2, 10 } },
        { "<ALLSETTINGS><SETTING ID=\"glb_wsz\">Window Size</SETTING></ALLSETTINGS>", { 1, 0, 0 } },
        { "<ALLSETTINGS><SETTING ID=\"glb_wsz\" Value=\"12\"/><SETTING ID=\"glb_mch\" Value=\"40\"/></ALLSETTINGS>", { 1, 4, 16 } },
    };

    for (const auto& c : cases)
    {
        // Built inside the loop, so each processor reads only this case's file, which is written
        // before construction.
        korvane::test::TemporaryDataFolder folder;

        if (c.file != nullptr)
            folder.write ("Settings.xml", c.file);

        Korvane_bisAudioProcessor processor;
        EXPECT_EQ (settingsOf (processor), c.expected) << (c.file != nullptr ? c.file : "no file");
    }
}

TEST (GlobalSettingsProcessing, WrittenWhenTheProcessorIsDestroyed)
{
    korvane::test::TemporaryDataFolder folder;

    {
        Korvane_bisAudioProcessor first;
        first.changeSetting (setting::showTooltips, 0);
        first.changeSetting (setting::windowSize, 4);
        first.changeSetting (setting::midiChannel, 7);
        EXPECT_FALSE (folder.file ("Settings.xml").exists()) << "written only at destruction";
    }

    EXPECT_TRUE (folder.file ("Settings.xml").loadFileAsString().contains ("<SETTING ID=\"glb_mch\" Value=\"7\">MIDI Channel</SETTING>"));

    Korvane_bisAudioProcessor second;
    EXPECT_EQ (settingsOf (second), (std::array<int, 3> { 0, 4, 7 }));

    EXPECT_TRUE (second.saveSettings());
}

TEST (GlobalSettingsProcessing, ChangeSettingStoresValuesWithinTheirRanges)
{
    korvane::test::TemporaryDataFolder folder;
    Korvane_bisAudioProcessor processor;

    // Expected: window size 9 is stored as 4, channel -4 as 0 and tooltips 3 as 1; indexes 3 and
    // -1 are outside the three settings and change nothing.
    processor.changeSetting (setting::windowSize, 9);
    processor.changeSetting (setting::midiChannel, -4);
    processor.changeSetting (setting::showTooltips, 3);
    processor.changeSetting (3, 1);
    processor.changeSetting (-1, 1);

    EXPECT_EQ (settingsOf (processor), (std::array<int, 3> { 1, 4, 0 }));
}

TEST (GlobalSettingsProcessing, ChannelChangeReleasesOnlyNotes48To96)
{
    struct Case { int note; bool released; };

    // The cases straddle both ends of the range: 47 and 97 keep sounding, while 48 and 96 are
    // released.
    for (const auto& c : { Case { 30, false }, Case { 47, false }, Case { 48, true }, Case { 60, true },
                           Case { 96, true }, Case { 97, false }, Case { 100, false } })
    {
        korvane::test::TemporaryDataFolder folder;
        ProcessorHarness h;
        h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, c.note, (juce::uint8) 100)), 256);
        ASSERT_TRUE (anyVoiceSounding (h.processor->getEngine()));

        // The channel moves from 0 to 3, a real change.
        h.processor->changeSetting (setting::midiChannel, 3);
        EXPECT_EQ (! anyVoiceSounding (h.processor->getEngine()), c.released) << "note " << c.note;
    }
}

TEST (GlobalSettingsProcessing, OnlyARealChannelChangeReleasesNotes)
{
    korvane::test::TemporaryDataFolder folder;
    ProcessorHarness h;
    // Set to 16 first, so the later calls with 16 and with 99 (stored as 16) are not changes;
    // window size and tooltip changes must not release notes either, and only the move to 0 does.
    h.processor->changeSetting (setting::midiChannel, 16);

    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 256);
    h.processor->changeSetting (setting::midiChannel, 16);
    h.processor->changeSetting (setting::midiChannel, 99); // stored as 16
    h.processor->changeSetting (setting::windowSize, 0);
    h.processor->changeSetting (setting::showTooltips, 0);
    EXPECT_TRUE (anyVoiceSounding (h.processor->getEngine()));

    h.processor->changeSetting (setting::midiChannel, 0);
    EXPECT_FALSE (anyVoiceSounding (h.processor->getEngine()));
}
