#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ImageStrip.h"

namespace korvane
{

/** A two-frame switch or lamp: frame 0 off, frame 1 on. It toggles on release;
    presses with the popup modifiers belong to the context menu. */
class ImageToggleButton : public juce::ToggleButton
{
public:
    explicit ImageToggleButton (const juce::Image& strip);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** Sets the frame and the state without notifying anyone (the repeat lamps). */
    void showFrame (int frame);

    int getCurrentFrame() const noexcept { return currentFrame; }

private:
    ImageStrip strip;
    bool pressed = false;
    int currentFrame = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageToggleButton)
};

} // namespace korvane
