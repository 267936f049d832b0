#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvane::skin
{

/** The pictures the editor draws, decoded once and shared. */
enum class Picture
{
    panel, cheatsheet, about, honeycomb,
    standardKnob, knob3, knob5, knob6, qualitySwitch, voicesKnob, velocityKnob,
    sliderThumb, presenceSwitch, slideSwitchSync, slideSwitchSmooth, slideSwitchKeytrack, slideSwitchGlide,
    lamp
};

juce::Image picture (Picture which);

/** The editor's embedded typeface, so text shows on machines without fonts. */
juce::Typeface::Ptr typeface (bool bold);

} // namespace korvane::skin
