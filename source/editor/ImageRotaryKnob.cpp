/*
 * Draws a rotary knob from a strip of frames, picking the frame that matches the value, and lets a
 * knob that is a switch step to its next frame on a single left click.
 */
#include "ImageRotaryKnob.h"

namespace korvane
{

ImageRotaryKnob::ImageRotaryKnob (const juce::Image& image, int numFrames, bool dot)
    : strip (image, numFrames), drawDot (dot)
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (128);
}

int ImageRotaryKnob::frameForValue (double value) const noexcept
{
    const double span = getMaximum() - getMinimum();
    if (span <= 0.0)
        return 0;

    // Truncates, so a frame shows only once its value is reached: with 31 frames over 0 to 1, a
    // value of 0.5 gives frame 15 and 0.49 gives 14.
    const int frame = (int) ((strip.numFrames - 1) * (value - getMinimum()) / span);
    return juce::jlimit (0, strip.numFrames - 1, frame);
}

void ImageRotaryKnob::paint (juce::Graphics& g)
{
    // A disabled knob paints nothing.
    if (! isEnabled())
        return;

    currentFrame = frameForValue (getValue());
    strip.draw (g, currentFrame, getLocalBounds());

    if (drawDot)
        juce::Slider::paint (g);
}

void ImageRotaryKnob::mouseDown (const juce::MouseEvent& e)
{
    MenuAwareSlider::mouseDown (e);

    // Only single left clicks without the popup-menu modifier step the switch.
    if (! isSwitch() || e.getNumberOfClicks() > 1 || ! e.mods.isLeftButtonDown() || e.mods.isPopupMenu())
        return;

    // From the value rather than the last painted frame, which a hidden knob never updated.
    currentFrame = (frameForValue (getValue()) + 1) % strip.numFrames;
    repaint();

    // The frame maps back to a value, wrapping past the last: with 3 frames, frame 2 steps to 0
    // (the minimum), frame 0 to 1 (halfway).
    const double position = strip.numFrames > 1 ? (double) currentFrame / (strip.numFrames - 1) : 0.0;
    setValue (getMinimum() + position * (getMaximum() - getMinimum()), juce::sendNotificationSync);
}

juce::String ImageRotaryKnob::getTextFromValue (double)
{
    return getTextValueSuffix();
}

} // namespace korvane
