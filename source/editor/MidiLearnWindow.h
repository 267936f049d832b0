#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "FlatButton.h"

namespace korvane
{

/** The small window that stays up, modal, while the processor binds the next
    controller messages to one parameter. "Done" keeps what was learnt, "Abort"
    (or Escape) restores the binding the parameter had before. It can be dragged
    by any point that is not a button. */
class MidiLearnWindow : public juce::Component,
                        private juce::KeyListener
{
public:
    explicit MidiLearnWindow (const juce::String& parameterName);
    ~MidiLearnWindow() override;

    std::function<void()> onFinish; ///< end learning, keep what was learnt
    std::function<void()> onCancel; ///< end learning, restore the binding

    /** Hides the window and leaves its modal state. */
    void closeWindow();

    /** The "Received CC # ..." line the window's owner writes while learning. */
    juce::Label& getStatusLabel() noexcept { return *statusLabel; }
    FlatButton& getDoneButton() noexcept { return *doneButton; }
    FlatButton& getAbortButton() noexcept { return *abortButton; }

    static constexpr int width = 400, height = 160;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

    std::unique_ptr<FlatButton> doneButton, abortButton;
    std::unique_ptr<juce::Label> messageLabel, statusLabel;
    juce::ComponentDragger dragger;
    const juce::String parameterName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnWindow)
};

} // namespace korvane
