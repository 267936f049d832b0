#pragma once

#include <juce_graphics/juce_graphics.h>

#include "SkinImages.h"

namespace korvane
{

/** One parameter control of the synth panel: where it sits at the base size and
    what draws it. The panel builds its controls from this table alone. */
struct PanelControl
{
    enum class Kind { knob, slider, toggle };

    const char* id;            ///< parameter id, also the control's component id
    Kind kind;
    juce::Rectangle<float> area; ///< knobs: the float area; others: the bounds
    SkinImage image;
    int frames;
    bool drawDot = false;
};

/** Every parameter with a place on the panel (all but pitchbend), in the order the
    panel creates them. The skin generator reads it too, to print around them. */
const std::vector<PanelControl>& parameterControlTable();

/** A knob's float area as the smallest whole-pixel rectangle holding it. */
juce::Rectangle<int> enclosingPixels (juce::Rectangle<float> area) noexcept;

/** The LFO-rate readout's place, under the rate knob's bounds. */
juce::Rectangle<int> lfoReadoutPlace (juce::Rectangle<int> rateKnob) noexcept;

/** Other children of the panel, at the base size. */
namespace panelPlaces
{
    inline const juce::Rectangle<int> sustainLamp { 831, 316, 10, 10 };
    inline const juce::Rectangle<int> delayLamp { 831, 478, 10, 10 };
    inline const juce::Rectangle<int> meter { 978, 349, 38, 9 };
    inline const juce::Rectangle<int> keyboard { 40, 543, 985, 158 };
    inline const juce::Rectangle<int> oscilloscope { 104, 51, 209, 86 };
}

} // namespace korvane
