#pragma once

#include <juce_graphics/juce_graphics.h>

namespace skin
{
juce::Image drawCheatSheet();      // 2110 x 2100, shown at about a quarter of that
juce::Image drawAboutPicture();    // 1056 x 400
juce::Image drawHoneycombTile();   // 1180 x 196
juce::Image drawDeleteTarget();    // 290 x 93, the program list's bin
juce::Image drawPadlock (bool open); // 480 x 416, the program list's bank lock
}
