#pragma once

#include <juce_graphics/juce_graphics.h>

namespace skin
{
// Small waveform pictograms: "saw", "square", "sine", "rampup", "rampdown",
// "noise", "samplehold", stroked into box.
void drawIcon (juce::Graphics&, const juce::String& name, juce::Rectangle<float> box, juce::Colour, float thickness);
}
