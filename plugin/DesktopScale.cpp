/*
 * Works out the scale the X desktop asks applications to draw at. desktopScale opens the default
 * display and first asks readScalingFactor, which fetches the raw settings block from the window
 * owning the screen's XSETTINGS selection. findXSettingsInteger then walks that block entry by
 * entry, checking every length against the buffer size. When no positive factor is served, the
 * screen's physical size gives the scale instead.
 */
#include "DesktopScale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace korvane::standalone
{

namespace
{
    // Rounds up to the next multiple of 4, as XSETTINGS pads names and strings: 5 gives 8, 8 stays
    // 8.
    std::size_t padded (std::size_t n) { return (n + 3) & ~(std::size_t) 3; }

    // Little-endian bytes 01 00 00 00 give 1; big-endian they give 16777216.
    std::uint32_t read32 (const unsigned char* p, bool bigEndian)
    {
        return bigEndian ? (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | p[3]
                         : (std::uint32_t) p[3] << 24 | (std::uint32_t) p[2] << 16 | (std::uint32_t) p[1] << 8 | p[0];
    }

    std::uint16_t read16 (const unsigned char* p, bool bigEndian)
    {
        return bigEndian ? (std::uint16_t) (p[0] << 8 | p[1]) : (std::uint16_t) (p[1] << 8 | p[0]);
    }

    // The settings manager's property, read from the window that owns the screen's selection.
    std::optional<int> readScalingFactor (Display* display)
    {
        // One selection per screen, so screen 0 looks for _XSETTINGS_S0.
        const auto selection = "_XSETTINGS_S" + std::to_string (DefaultScreen (display));
        const Atom selectionAtom = XInternAtom (display, selection.c_str(), False);
        const Atom settingsAtom = XInternAtom (display, "_XSETTINGS_SETTINGS", False);
        const Window owner = XGetSelectionOwner (display, selectionAtom);

        if (owner == None)
            return {};

        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;

        // The length is counted in 32-bit units, so at most 256 KiB of the property is read.
        if (XGetWindowProperty (display, owner, settingsAtom, 0, 0x10000, False, settingsAtom,
                                &type, &format, &count, &remaining, &data) != Success || data == nullptr)
            return {};

        // With format 8 the item count is a byte count, so it can serve directly as the block's
        // size.
        const auto result = format == 8 ? findXSettingsInteger (data, count, "Gdk/WindowScalingFactor")
                                        : std::optional<int>();
        XFree (data);
        return result;
    }
}

std::optional<int> findXSettingsInteger (const unsigned char* data, std::size_t size, const char* name)
{
    // Twelve bytes is the header: byte order, padding, serial and entry count.
    if (data == nullptr || size < 12)
        return {};

    const bool bigEndian = data[0] == 1; // MSBFirst
    const auto count = read32 (data + 8, bigEndian);
    const auto nameLength = std::strlen (name);
    std::size_t at = 12;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        // at never passes size, since it only moves to an end already checked against size, so
        // this subtraction cannot wrap.
        if (size - at < 4)
            return {};

        const auto type = data[at];
        const std::size_t length = read16 (data + at + 2, bigEndian);
        const auto* settingName = data + at + 4;
        // Worked case: the first entry at 12 with a name of 23 bytes, padded to 24, puts its value
        // at 12 + 4 + 24 + 4 = 44.
        const std::size_t valueAt = at + 4 + padded (length) + 4; // after the last-change serial

        if (valueAt > size)
            return {};

        std::size_t valueSize = 0;

        switch (type)
        {
            case 0: valueSize = 4; break;                 // integer
            case 2: valueSize = 8; break;                 // colour
            case 1:                                       // string
                if (size - valueAt < 4)
                    return {};
                // A string is a 4-byte length and padded bytes, so length 5 takes 4 + 8 = 12
                // bytes.
                valueSize = 4 + padded (read32 (data + valueAt, bigEndian));
                break;
            default: return {};
        }

        // Compared by subtraction so that a huge string length cannot overflow the sum.
        if (valueSize > size - valueAt)
            return {};

        if (length == nameLength && std::memcmp (settingName, name, length) == 0)
            return type == 0 ? std::optional<int> ((std::int32_t) read32 (data + valueAt, bigEndian)) : std::nullopt;

        at = valueAt + valueSize;
    }

    return {};
}

double desktopScale()
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 1.0;

    double scale = 1.0;

    // A factor of zero or below is ignored and the screen's size decides.
    if (const auto factor = readScalingFactor (display); factor.has_value() && *factor > 0)
    {
        scale = *factor;
    }
    else
    {
        const int screen = DefaultScreen (display);
        const int widthMm = DisplayWidthMM (display, screen);

        // 3840 pixels over 508 mm is 192 dots per inch, which over 96 gives 2; anything that
        // rounds below 1 stays 1.
        if (widthMm > 0)
            scale = std::max (1.0, std::round (DisplayWidth (display, screen) * 25.4 / widthMm / 96.0));
    }

    XCloseDisplay (display);
    return scale;
}

} // namespace korvane::standalone
