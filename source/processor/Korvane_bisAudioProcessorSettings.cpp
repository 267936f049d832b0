// The global settings: tooltips, window size and MIDI channel.

#include "Korvane_bisAudioProcessor.h"

#include "library/SettingsFile.h"

void Korvane_bisAudioProcessor::changeSetting (int index, int value)
{
    if (index < 0 || index >= korvane::numSettings)
        return;

    const int stored = korvane::clampSettingValue (index, value);
    const int previous = globalSettings[(size_t) index].exchange (stored);

    if (index != korvane::setting::midiChannel || previous == stored)
        return;

    // Notes started on the old channel would never hear their note-offs.
    const juce::ScopedLock sl (processLock);

    if (engine != nullptr)
        for (int note = 48; note <= 96; ++note)
            engine->noteOff (note);

    notesReleasedCount.fetch_add (1, std::memory_order_relaxed);
}

void Korvane_bisAudioProcessor::loadSettings()
{
    // Stored without changeSetting's reaction: at construction there is nothing to release.
    const auto values = korvane::readSettingsFile (settingsFile);

    for (int i = 0; i < korvane::numSettings; ++i)
        globalSettings[(size_t) i] = values[(size_t) i];
}

bool Korvane_bisAudioProcessor::saveSettings() const
{
    korvane::SettingValues values {};

    for (int i = 0; i < korvane::numSettings; ++i)
        values[(size_t) i] = globalSettings[(size_t) i].load();

    return korvane::saveSettingsFile (values, settingsFile);
}
