#pragma once

#include <juce_graphics/juce_graphics.h>

namespace skin
{
juce::Image drawPanelBackground();   // 1065 x 752

// The logo lettering, fitted into an area; shared with the about picture.
void drawLogo (juce::Graphics&, juce::Rectangle<float> area, bool withTagline);
}
