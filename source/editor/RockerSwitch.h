#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** A flat two-way rocker: an 80-pixel outline with a filled block on the side of
    the state, labelled offText (left) or onText (right). */
class RockerSwitch : public juce::ToggleButton
{
public:
    RockerSwitch() = default;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    juce::String offText, onText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RockerSwitch)
};

} // namespace korvane
