/*
 * Draws only the value dot over rotary knobs, in the slider's thumb colour, at a strength that
 * follows hover and drag.
 */
#include "PanelLookAndFeel.h"

namespace korvane
{

PanelLookAndFeel::PanelLookAndFeel()
{
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xff000000));
    setColour (juce::Slider::thumbColourId, juce::Colour (0xffffff00));
    setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
}

void PanelLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    // Radius from the smaller side minus a 2 pixel margin: a 40 by 40 knob gives r 18, and a dot
    // 3.6 pixels wide with its corner at (9, 9) before rotation.
    const float r = juce::jmin ((float) width / 2.0f, (float) height / 2.0f) - 2.0f;
    const bool active = slider.isMouseOverOrDragging();

    // Alpha 0xe6 while hovered or dragged, 0x80 at rest.
    g.setColour (slider.findColour (juce::Slider::thumbColourId).withAlpha ((juce::uint8) (active ? 0xe6 : 0x80)));

    juce::Path dot;
    dot.addEllipse (0.5f * r, 0.5f * r, 0.2f * r, 0.2f * r);

    // The dot is built off the origin, so rotating about the origin and then translating to the
    // knob's centre moves it around the knob; a fixed 2.355 radians is subtracted from the
    // slider's angle for position.
    const float angle = startAngle + position * (endAngle - startAngle) - 2.355f;
    g.fillPath (dot, juce::AffineTransform::rotation (angle)
                         .translated ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f));
}

} // namespace korvane
