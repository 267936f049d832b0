#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <optional>

namespace korvane::standalone
{

/** What the standalone application keeps between runs in its settings file in
    the data folder, beside the audio and MIDI device choice that JUCE's
    standalone holder stores there under "audioSetup". */

/** True while the settings hold no device choice yet: the application's first
    start (in this data folder). */
bool isFirstStart (const juce::PropertySet& settings);

/** Enables every MIDI input among available through enable (given a device's
    identifier), so a keyboard that is plugged in plays at once. */
void enableMidiInputs (const juce::Array<juce::MidiDeviceInfo>& available,
                       const std::function<void (const juce::String& identifier)>& enable);

/** Closes any audio input a device choice kept from an earlier version opened:
    the instrument takes no audio in. */
void closeAudioInputs (juce::AudioDeviceManager& deviceManager);

/** Keeps the size of the application's window. */
void storeWindowSize (juce::PropertySet& settings, juce::Rectangle<int> bounds);

/** The window size kept by storeWindowSize, no larger than the screen area
    and no smaller than minimum; nothing when none was kept. */
std::optional<juce::Rectangle<int>> keptWindowSize (const juce::PropertySet& settings,
                                                    juce::Rectangle<int> screenArea,
                                                    juce::Rectangle<int> minimum);

} // namespace korvane::standalone
