#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** A flat rounded button that fires its onClick on release, and never while it
    (or an ancestor) is disabled. */
class FlatButton : public juce::Button
{
public:
    explicit FlatButton (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    bool isPressed() const noexcept { return pressed; }

private:
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatButton)
};

} // namespace korvane
