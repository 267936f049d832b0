#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** A slider that leaves presses of the right button to the context menu: a right
    click or drag neither moves it nor starts a gesture. Ctrl keeps the slider's
    own meaning while dragging (fine adjustment). */
class MenuAwareSlider : public juce::Slider
{
public:
    void mouseDown (const juce::MouseEvent& e) override
    {
        rightPress = e.mods.isRightButtonDown();
        if (! rightPress)
            juce::Slider::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! rightPress)
            juce::Slider::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! rightPress)
            juce::Slider::mouseUp (e);
        rightPress = false;
    }

private:
    bool rightPress = false;
};

} // namespace korvane
