#pragma once

#include <array>
#include <cstdint>

namespace korvane
{

/** One row of the global settings table; the row index is the setting's index everywhere. */
struct SettingInfo
{
    char tag[16];           ///< id in Settings.xml
    char name[60];          ///< label in the settings panel, text node in Settings.xml
    std::int32_t maxValue;  ///< 1: an on/off switch; anything else: a list 0..maxValue
    std::int32_t defaultValue;
    char description[256];  ///< tooltip of the setting's control
};

constexpr int numSettings = 3;

/** Show Tool Tips, Window Size, MIDI Channel. */
extern const SettingInfo settingTable[numSettings];

namespace setting
{
    enum Index
    {
        showTooltips = 0, ///< 0 off, above 0 on
        windowSize,       ///< index into windowSizeTable
        midiChannel       ///< 0 all channels ("OMNI"), 1..16 that channel only
    };
}

/** One of the editor's sizes: its base size times scale, each side truncated. */
struct WindowSizeInfo
{
    char name[8];
    float scale;
};

constexpr int numWindowSizes = 5;

/** "Smaller" 0.6 to "Larger" 1.1. */
extern const WindowSizeInfo windowSizeTable[numWindowSizes];

/** The three settings in table order. */
using SettingValues = std::array<int, numSettings>;

/** Every setting at its table default: tooltips on, window "Normal", MIDI channel OMNI. */
SettingValues defaultSettingValues() noexcept;

/** value limited to setting index's range 0..maxValue, so that the window size
    always names a row of windowSizeTable and the channel is omni or 1..16. */
int clampSettingValue (int index, int value) noexcept;

} // namespace korvane
