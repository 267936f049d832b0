#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** A press or release with the right button or Ctrl belongs to the context menu,
    not to the control under the mouse. */
inline bool hasPopupModifiers (const juce::MouseEvent& e) noexcept
{
    return e.mods.isPopupMenu() || e.mods.isCtrlDown();
}

} // namespace korvane
