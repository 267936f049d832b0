#pragma once

#include <juce_graphics/juce_graphics.h>

// Switches, lamp and fader cap.
namespace skin
{
juce::Image drawQualitySwitchStrip();                          // 96 x 172: 3 frames of 96 x 57
juce::Image drawPresenceSwitchStrip();                         // 22 x 92: off, on
juce::Image drawSlideSwitchStrip (const juce::String& word);  // 54 x 21: off, on (54 x 10 each)
juce::Image drawLampStrip();                                   // 10 x 20: off, on
juce::Image drawSliderThumb();                                 // 10 x 20
}
