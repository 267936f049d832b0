#include "ImageHorizontalSlider.h"

namespace korvane
{

ImageHorizontalSlider::ImageHorizontalSlider()
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setSliderSnapsToMousePosition (false);
}

void ImageHorizontalSlider::setThumb (const juce::Image& thumbImage, int travelInPixels)
{
    thumb = thumbImage;
    travel = travelInPixels;
    setMouseDragSensitivity (juce::jmax (1, travel));
    repaint();
}

void ImageHorizontalSlider::paint (juce::Graphics& g)
{
    if (thumb.isValid())
        g.drawImageTransformed (thumb, juce::AffineTransform::translation ((float) thumbX(), 0.0f));
}

void ImageHorizontalSlider::mouseEnter (const juce::MouseEvent& e)
{
    // Brought forward so its bubble sits above its neighbours; it takes no keyboard
    // focus on hover, which would take the host's keys away whenever the mouse passes.
    juce::Slider::mouseEnter (e);
    toFront (false);
}

void ImageHorizontalSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Notified at once: a later notification could meet the window's poll, which
    // would have put the slider back to the parameter's old value first.
    if (isDoubleClickReturnEnabled())
        setValue (getDoubleClickReturnValue(), juce::sendNotificationSync);
}

juce::String ImageHorizontalSlider::getTextFromValue (double)
{
    return getTextValueSuffix();
}

} // namespace korvane
