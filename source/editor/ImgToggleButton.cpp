/*
 * The same two-frame image toggle: presses with the popup modifiers are left to the context menu,
 * the release flips and announces the state, and showFrame repaints on every call, changed or not.
 */
#include "ImgToggleButton.h"

#include "PopupModifiers.h"

namespace korvane
{

ImgToggleButton::ImgToggleButton (const juce::Image& image) : strip (image, 2) {}

void ImgToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (hasPopupModifiers (e))
        return;

    pressed = true;
}

void ImgToggleButton::mouseUp (const juce::MouseEvent& e)
{
    if (hasPopupModifiers (e))
        return;

    pressed = false;
    setToggleState (! getToggleState(), juce::sendNotification);
    currentFrame = getToggleState() ? 1 : 0;
    repaint();
}

void ImgToggleButton::showFrame (int frame)
{
    currentFrame = juce::jlimit (0, 1, frame);
    setToggleState (currentFrame == 1, juce::dontSendNotification);
    repaint();
}

void ImgToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The frame follows the toggle state except between press and release, when the previous frame
    // stays shown.
    if (! pressed)
        currentFrame = getToggleState() ? 1 : 0;

    strip.draw (g, currentFrame, { 0, 0, strip.frameWidth, strip.frameHeight });
}

} // namespace korvane
