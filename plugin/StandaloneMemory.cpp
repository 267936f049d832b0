/*
 * Keeps the standalone application's state between runs in its settings property set: a first
 * start is one with no "audioSetup" entry yet. The window's width and height are stored under two
 * fixed keys and read back within the screen and a minimum size. The device helpers hand every
 * MIDI input to an enabler and reopen the audio device without inputs.
 */
#include "StandaloneMemory.h"

namespace korvane::standalone
{

namespace
{
    constexpr const char* widthKey = "windowWidth";
    constexpr const char* heightKey = "windowHeight";
}

bool isFirstStart (const juce::PropertySet& settings)
{
    return ! settings.containsKey ("audioSetup");
}

void enableMidiInputs (const juce::Array<juce::MidiDeviceInfo>& available,
                       const std::function<void (const juce::String&)>& enable)
{
    for (const auto& device : available)
        enable (device.identifier);
}

void closeAudioInputs (juce::AudioDeviceManager& deviceManager)
{
    auto* device = deviceManager.getCurrentAudioDevice();

    // Returns early when there is no device or no input is active, so the device is not reopened
    // for nothing.
    if (device == nullptr || device->getActiveInputChannels().isZero())
        return;

    auto setup = deviceManager.getAudioDeviceSetup();
    setup.inputDeviceName = {};
    setup.inputChannels.clear();
    setup.useDefaultInputChannels = false;
    deviceManager.setAudioDeviceSetup (setup, true);
}

void storeWindowSize (juce::PropertySet& settings, juce::Rectangle<int> bounds)
{
    settings.setValue (widthKey, bounds.getWidth());
    settings.setValue (heightKey, bounds.getHeight());
}

std::optional<juce::Rectangle<int>> keptWindowSize (const juce::PropertySet& settings,
                                                    juce::Rectangle<int> screenArea,
                                                    juce::Rectangle<int> minimum)
{
    const int width = settings.getIntValue (widthKey, 0);
    const int height = settings.getIntValue (heightKey, 0);

    if (width <= 0 || height <= 0)
        return std::nullopt;

    // Each side is clamped between the minimum and the screen, and jmax keeps that upper bound at
    // least the minimum. For example, a kept 2000 x 900 on a 1600 x 1000 screen with a minimum of
    // 800 x 600 gives 1600 x 900, and a screen 700 wide still gives a width of 800.
    return juce::Rectangle<int> (juce::jlimit (minimum.getWidth(), juce::jmax (minimum.getWidth(), screenArea.getWidth()), width),
                                 juce::jlimit (minimum.getHeight(), juce::jmax (minimum.getHeight(), screenArea.getHeight()), height));
}

} // namespace korvane::standalone
