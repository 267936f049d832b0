#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "MenuAwareSlider.h"

namespace korvane
{

/** A horizontal slider that draws only its thumb image; the panel artwork behind
    it shows the track. The owner sets the thumb, the travel (width minus thumb
    width) and a drag sensitivity equal to the travel. */
class ImageHorizontalSlider : public MenuAwareSlider
{
public:
    ImageHorizontalSlider();

    void setThumb (const juce::Image& thumbImage, int travelInPixels);

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    juce::String getTextFromValue (double value) override;

    /** Where the thumb is drawn for the current value. */
    int thumbX() const noexcept { return (int) (getValue() * travel); }

private:
    juce::Image thumb;
    int travel = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageHorizontalSlider)
};

} // namespace korvane
