#pragma once

#include <juce_core/juce_core.h>

#include <memory>

#include "GlobalSettings.h"

namespace korvane
{

/** The "ALLSETTINGS" document: one "SETTING" per setting in table order, with
    attributes ID (the tag) and Value, and the setting's name as its text. */
std::unique_ptr<juce::XmlElement> createSettingsXml (const SettingValues& values);

/** values with an "ALLSETTINGS" document applied: each "SETTING" child whose ID is
    a setting tag sets that setting, in document order, from Value read as atoi
    reads text (missing: 0) and limited to the setting's range. Other children and
    unknown ids are skipped. Any other document leaves values as they are. */
SettingValues applySettingsXml (SettingValues values, const juce::XmlElement& xml);

/** The defaults with the settings of text applied; text that is not an
    "ALLSETTINGS" document gives the defaults. */
SettingValues readSettingsText (const juce::String& text);

/** The defaults with the settings of file applied; a missing, unreadable or
    malformed file gives the defaults. */
SettingValues readSettingsFile (const juce::File& file);

/** Writes values to file, whole or not at all; false when it could not be written. */
bool saveSettingsFile (const SettingValues& values, const juce::File& file);

} // namespace korvane
