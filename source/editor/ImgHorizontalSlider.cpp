#include "ImgHorizontalSlider.h"

namespace korvane
{

ImgHorizontalSlider::ImgHorizontalSlider()
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderSnapsToMousePosition (false);
}

void ImgHorizontalSlider::setThumb (const juce::Image& thumbImage, int travelInPixels)
{
    thumb = thumbImage;
    travel = travelInPixels;
    setMouseDragSensitivity (juce::jmax (1, travel));
    repaint();
}

void ImgHorizontalSlider::paint (juce::Graphics& g)
{
    if (thumb.isValid())
        g.drawImageTransformed (thumb, juce::AffineTransform::translation ((float) thumbX(), 0.0f));
}

void ImgHorizontalSlider::mouseEnter (const juce::MouseEvent& e)
{
    // Brought forward so its bubble sits above its neighbours; it takes no keyboard
    // focus on hover, which would take the host's keys away whenever the mouse passes.
    juce::Slider::mouseEnter (e);
    toFront (false);
}

void ImgHorizontalSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Notified at once: a later notification could meet the window's poll, which
    // would have put the slider back to the parameter's old value first.
    if (isDoubleClickReturnEnabled())
        setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
}

juce::String ImgHorizontalSlider::getTextFromValue (double)
{
    return getTextValueSuffix();
}

} // namespace korvane
