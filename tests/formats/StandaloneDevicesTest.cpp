// The standalone application's audio devices: the kinds it offers, and what it
// tells the user when no output opens.

#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include "AudioSetupDialog.h"

using korvane::standalone::describeMissingOutput;

namespace
{

/** A device type with the given outputs, none of which opens. */
class DeadDeviceType : public juce::AudioIODeviceType
{
public:
    // Each instance reports the given output names under the type name "Test Audio", which the
    // expected messages below quote.
    explicit DeadDeviceType (juce::StringArray outputNames)
        : juce::AudioIODeviceType ("Test Audio"), outputs (std::move (outputNames)) {}

    void scanForDevices() override {}
    // No inputs are ever listed, so only the outputs decide which case describeMissingOutput
    // reports.
    juce::StringArray getDeviceNames (bool wantInputNames) const override   { return wantInputNames ? juce::StringArray() : outputs; }
    // Index 0 is returned even when no names were given.
    int getDefaultDeviceIndex (bool) const override                         { return 0; }
    int getIndexOfDevice (juce::AudioIODevice*, bool) const override        { return -1; }
    bool hasSeparateInputsAndOutputs() const override                       { return true; }
    // Returning nullptr for every name is what makes each listed output fail to open.
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return nullptr; }

private:
    juce::StringArray outputs;
};

/** A device manager that knows only one dead device type. */
class DeadDeviceManager : public juce::AudioDeviceManager
{
public:
    explicit DeadDeviceManager (juce::StringArray outputNames) : outputs (std::move (outputNames)) {}

    // This replaces the platform's types, so "Test Audio" is the only type the manager scans.
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override
    {
        types.add (new DeadDeviceType (outputs));
    }

private:
    juce::StringArray outputs;
};

} // namespace

TEST (StandaloneDevices, AlsaAndJackAreOffered)
{
    juce::AudioDeviceManager deviceManager;
    juce::OwnedArray<juce::AudioIODeviceType> types;
    // A plain manager fills the list with the device types JUCE was built with on this platform.
    deviceManager.createAudioDeviceTypes (types);

    juce::StringArray names;
    for (auto* type : types)
        names.add (type->getTypeName());

    EXPECT_TRUE (names.contains ("ALSA")) << names.joinIntoString (", ");
    EXPECT_TRUE (names.contains ("JACK")) << names.joinIntoString (", ") << " (is libjack installed?)";
}

TEST (StandaloneDevices, AMissingOutputIsExplainedByWhatWasLookedFor)
{
    DeadDeviceManager none ({});
    // This asks for no inputs and two outputs with no saved state, and lets the manager pick the
    // default device; opening fails because createDevice returns null.
    none.initialise (0, 2, nullptr, true);
    // If a device had opened, describeMissingOutput would have nothing to explain, so the test
    // stops here.
    ASSERT_EQ (none.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (describeMissingOutput (none), "no Test Audio output device was found");

    // Once an output is listed, the message changes from "not found" to naming the output that
    // could not be opened.
    DeadDeviceManager busy ({ "Speakers" });
    busy.initialise (0, 2, nullptr, true);
    ASSERT_EQ (busy.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (describeMissingOutput (busy), "the Test Audio output \"Speakers\" could not be opened (it may be busy)");
}
