// What the standalone application keeps between runs in its settings file in
// the data folder: whether a device choice was made, and its window size. The
// MIDI devices themselves are not needed: the application hands every device
// present to the enabler on its first start only.

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include "StandaloneMemory.h"

using namespace korvane::standalone;

namespace
{

/** A settings file in a scratch folder, as the application keeps it. */
struct SettingsFile
{
    juce::TemporaryFile scratch { ".settings" };

    std::unique_ptr<juce::PropertiesFile> open() const
    {
        return std::make_unique<juce::PropertiesFile> (scratch.getFile(), juce::PropertiesFile::Options());
    }
};

juce::MidiDeviceInfo device (const char* name, const char* identifier)
{
    return { name, identifier };
}

} // namespace

TEST (StandaloneMemory, TheFirstStartHasNoDeviceChoiceYetAndEnablesEveryMidiInputPresent)
{
    SettingsFile file;
    const juce::Array<juce::MidiDeviceInfo> present { device ("Keys", "hw:1,0"), device ("Pads", "hw:2,0") };

    // First start: nothing chosen yet, so every device present is enabled; the
    // device manager's state (here a stand-in) is saved with the choice.
    {
        auto settings = file.open();
        ASSERT_TRUE (isFirstStart (*settings));

        juce::StringArray enabled;
        enableMidiInputs (present, [&] (const juce::String& id) { enabled.add (id); });
        EXPECT_EQ (enabled, juce::StringArray ({ "hw:1,0", "hw:2,0" }));

        juce::XmlElement setup ("DEVICESETUP");
        setup.createNewChildElement ("MIDIINPUT")->setAttribute ("identifier", "hw:1,0");
        settings->setValue ("audioSetup", &setup);
        ASSERT_TRUE (settings->save());
    }

    // The next start finds the choice in the file and leaves it as it is.
    auto settings = file.open();
    EXPECT_FALSE (isFirstStart (*settings));
    ASSERT_NE (settings->getXmlValue ("audioSetup"), nullptr);
    EXPECT_EQ (settings->getXmlValue ("audioSetup")->getChildByName ("MIDIINPUT")->getStringAttribute ("identifier"), "hw:1,0");
}

TEST (StandaloneMemory, TheWindowSizeComesBackWithinTheScreen)
{
    SettingsFile file;
    const juce::Rectangle<int> screen (0, 0, 1280, 1024), minimum (0, 0, 200, 150);

    EXPECT_FALSE (keptWindowSize (*file.open(), screen, minimum).has_value()) << "nothing kept before the first run";

    const struct
    {
        juce::Rectangle<int> stored, expected;
    } cases[] = {
        { { 30, 40, 700, 500 }, { 0, 0, 700, 500 } },    // the position is JUCE's own to keep
        { { 0, 0, 3000, 2000 }, { 0, 0, 1280, 1024 } },  // a larger screen before
        { { 0, 0, 50, 20 }, { 0, 0, 200, 150 } },        // too small to use
    };

    for (const auto& c : cases)
    {
        {
            auto settings = file.open();
            storeWindowSize (*settings, c.stored);
            ASSERT_TRUE (settings->save());
        }

        EXPECT_EQ (keptWindowSize (*file.open(), screen, minimum), std::optional<juce::Rectangle<int>> (c.expected))
            << c.stored.toString();
    }
}
