#pragma once

#include <cstddef>
#include <optional>

namespace korvane::standalone
{

/** The integer setting called name in an XSETTINGS property (the
    _XSETTINGS_SETTINGS block a settings manager such as xsettingsd serves);
    none when the block lacks it, holds another type under that name or is
    malformed. Reads only within size bytes. */
std::optional<int> findXSettingsInteger (const unsigned char* data, std::size_t size, const char* name);

/** The scale the desktop asks applications to draw at: the settings manager's
    Gdk/WindowScalingFactor when it serves one, else the screen's dots per inch
    over 96, rounded; 1 without an X display. */
double desktopScale();

} // namespace korvane::standalone
