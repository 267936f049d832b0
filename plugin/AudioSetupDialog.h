#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace korvane::standalone
{

/** Why no audio output is open, in words for the user: which kind of device
    was looked for and what was (not) found. Empty while an output is open. */
juce::String describeMissingOutput (juce::AudioDeviceManager& deviceManager);

/** Opens the audio settings ("Audio/MIDI Settings", asynchronous) with a notice
    above the device choice that says why nothing plays and how to pick an
    output; the notice follows the device manager, so it says so once an output
    plays. */
void showAudioSetupWithNotice (juce::AudioDeviceManager& deviceManager, const juce::String& reason);

} // namespace korvane::standalone
