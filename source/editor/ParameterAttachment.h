#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "processor/EditorConnection.h"

namespace korvane
{

/** Binds one panel control (a slider or a toggle) to its parameter by index.
    A drag is one host gesture (begin, values, end); a change with no drag around
    it (a click, a reset, a lamp) is a gesture of its own. pull() shows the
    parameter's value without notifying anyone, which is all the window's poll
    does. onChange runs after every change the user makes. */
class ParameterAttachment : private juce::Slider::Listener,
                            private juce::Button::Listener
{
public:
    /** withValueText: a slider's value bubble shows the parameter's value text. */
    ParameterAttachment (EditorConnection& connection, int index, juce::Component& control, bool withValueText);
    ~ParameterAttachment() override;

    int getIndex() const noexcept { return index; }
    juce::Component& getControl() const noexcept { return control; }

    /** Shows the parameter's value in the control. */
    void pull();

    std::function<void (int index)> onChange;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    void send (float value);
    void showValueText();

    EditorConnection& connection;
    const int index;
    juce::Component& control;
    juce::Slider* const slider;
    juce::Button* const toggle;
    const bool withValueText;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterAttachment)
};

} // namespace korvane
