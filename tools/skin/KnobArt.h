#pragma once

#include <juce_graphics/juce_graphics.h>

// Knob strips: frames stacked vertically, the pointer turning with the frame.
namespace skin
{
juce::Image drawStandardKnobStrip();                 // 38 x 38, 91 frames, continuous
juce::Image drawSwitchKnobStrip (int positions);    // 38 x 38, one frame per position
juce::Image drawVoicesKnobStrip();                   // 143 x 143, 8 frames
juce::Image drawVelocityKnobStrip();                 // 143 x 143, 10 frames, numbered

// The application's icon (size x size): a large knob on the panel's metal above
// a few keys.
juce::Image drawApplicationIcon (int size);
}
