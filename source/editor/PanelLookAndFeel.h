#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** The panel's look: the knobs' artwork comes from their strips, so the only
    vector drawing is the value dot that three knobs add over their frames. */
class PanelLookAndFeel : public juce::LookAndFeel_V1
{
public:
    PanelLookAndFeel();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider& slider) override;
};

} // namespace korvane
