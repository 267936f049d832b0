#pragma once

#include <juce_graphics/juce_graphics.h>

namespace skin
{
// The panel as the editor shows it: background, every control's frame pasted at
// its place (a spread of values), the keyboard, then scaled as a whole.
juce::Image renderPreview (float scale);

// A part of the scaled preview, in panel coordinates.
juce::Image renderPreviewDetail (float scale, juce::Rectangle<int> panelArea);

// The about screen settled (background, honeycomb bands, picture) and the cheat
// sheet at the size the window shows it, both at the base size.
juce::Image renderAboutScreen();
juce::Image renderCheatSheetAsShown();

// Every frame of the small strips side by side, enlarged.
juce::Image renderStripSheet (float scale);
}
