/*
 * Holds the rows of the settings and window size tables; the defaults and the clamping take their
 * numbers from settingTable.
 */
#include "GlobalSettings.h"

#include <algorithm>

namespace korvane
{

const SettingInfo settingTable[numSettings] = {
    { "glb_stt", "Show Tool Tips", 1, 1, "Show tooltips like this on all UI controls" },
    { "glb_wsz", "Window Size", 4, 2, "Change the UI size" },
    { "glb_mch", "MIDI Channel", 16, 0, "Select the MIDI channel. OMNI will respond to all channels" },
};

// Window Size's default 2 picks row 2, "Normal" at 0.9, so the row order matters.
const WindowSizeInfo windowSizeTable[numWindowSizes] = {
    { "Smaller", 0.6f },
    { "Small", 0.8f },
    { "Normal", 0.9f },
    { "Large", 1.0f },
    { "Larger", 1.1f },
};

SettingValues defaultSettingValues() noexcept
{
    SettingValues values {};

    for (int i = 0; i < numSettings; ++i)
        values[(size_t) i] = settingTable[i].defaultValue;

    return values;
}

int clampSettingValue (int index, int value) noexcept
{
    if (index < 0 || index >= numSettings)
        return value;

    // Window Size 7 becomes 4, "Larger", and -3 becomes 0. An index outside the table returns
    // value unchanged.
    return std::clamp (value, 0, (int) settingTable[index].maxValue);
}

} // namespace korvane
