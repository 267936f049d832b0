#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ImageStrip.h"
#include "MenuAwareSlider.h"

namespace korvane
{

/** A knob drawn from an image strip, the frame chosen by the value. Strips of at
    most seven frames are switches: a single left click steps to the next position,
    wrapping to the first. */
class ImageRotaryKnob : public MenuAwareSlider
{
public:
    ImageRotaryKnob (const juce::Image& strip, int numFrames, bool drawDot);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** The popup value bubble shows the suffix, which the owner keeps equal to the
        parameter's display text. */
    juce::String getTextFromValue (double value) override;

    /** The frame a value shows: truncated, so the last frame only at the maximum. */
    int frameForValue (double value) const noexcept;

    bool isSwitch() const noexcept { return strip.numFrames <= maxSwitchFrames; }
    int getCurrentFrame() const noexcept { return currentFrame; }
    int getNumFrames() const noexcept { return strip.numFrames; }

    static constexpr int maxSwitchFrames = 7;

private:
    ImageStrip strip;
    int currentFrame = 0;
    const bool drawDot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageRotaryKnob)
};

} // namespace korvane
