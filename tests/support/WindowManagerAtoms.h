#pragma once

#include <X11/Xlib.h>

namespace korvane::test
{

/** A bare X server without a window manager has never seen the window-manager atoms
    that JUCE looks up without creating them; JUCE would then pass None to the server
    and be refused (BadAtom). Creating them first makes every lookup succeed. Keep
    the returned connection open while windows exist, so the server keeps them;
    null when there is no display. */
inline Display* internWindowManagerAtoms()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return nullptr;

    const char* names[] = {
        "KWM_WIN_DECORATION", "WM_CHANGE_STATE", "WM_DELETE_WINDOW", "WM_PROTOCOLS", "WM_STATE",
        "WM_TAKE_FOCUS", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",
        "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WORKAREA", "_WIN_HINTS", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_ABOVE", "_NET_WM_ICON", "_NET_WM_NAME", "_NET_SUPPORTED"
    };

    for (const char* name : names)
        XInternAtom (display, name, False);

    XSync (display, False);
    return display;
}

} // namespace korvane::test
