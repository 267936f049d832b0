/*
 * An image toggle: a plain press marks it pressed, the release flips and announces the state, and
 * painting draws frame 1 when on. showFrame sets the state silently, repainting only on change.
 */
#include "ImageToggleButton.h"

#include "PopupModifiers.h"

namespace korvane
{

ImageToggleButton::ImageToggleButton (const juce::Image& image) : strip (image, 2) {}

void ImageToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (hasPopupModifiers (e))
        return;

    pressed = true;
}

void ImageToggleButton::mouseUp (const juce::MouseEvent& e)
{
    if (hasPopupModifiers (e))
        return;

    pressed = false;
    setToggleState (! getToggleState(), juce::sendNotification);
    currentFrame = getToggleState() ? 1 : 0;
    repaint();
}

void ImageToggleButton::showFrame (int frame)
{
    // Out-of-range frames clamp: 5 shows frame 1, -2 shows frame 0.
    frame = juce::jlimit (0, 1, frame);
    const bool changed = frame != currentFrame || getToggleState() != (frame == 1);
    currentFrame = frame;
    setToggleState (frame == 1, juce::dontSendNotification);

    if (changed) // the window's poll calls this 20 times a second
        repaint();
}

void ImageToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (! pressed)
        currentFrame = getToggleState() ? 1 : 0;

    strip.draw (g, currentFrame, { 0, 0, strip.frameWidth, strip.frameHeight });
}

} // namespace korvane
