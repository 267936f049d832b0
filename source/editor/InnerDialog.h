#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane
{

/** The editor's one in-window message box: a title, a message and one or two
    buttons. With a callback it asks (CANCEL gives 0, OK gives 1); without one it
    informs, with a centred OK, and closes itself after the time given after a bar
    in the OK text ("OK|2000"). It never stacks: a second Show while it is open
    replaces its texts and keeps the first call's callback. */
class InnerDialog : public juce::Component,
                    private juce::Button::Listener,
                    private juce::KeyListener,
                    private juce::Timer
{
public:
    InnerDialog();
    ~InnerDialog() override;

    using Callback = std::function<void (int result)>;

    void show (const juce::String& title, const juce::String& message,
               const juce::String& okText, const juce::String& cancelText,
               Callback callback = nullptr);

    /** Informs without blocking the window: the rest of the window keeps taking
        clicks while it shows, and a later Show takes its place. */
    void showNotice (const juce::String& title, const juce::String& message, const juce::String& okTextWithTime);

    /** Size of the dialog and the distance of its buttons from the sides. */
    void setLayout (int width, int height, int margin);

    /** Closes the dialog as the button with this result would. */
    void close (int result);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    juce::Label& getTitleLabel() noexcept { return *titleLabel; }
    juce::Label& getMessageLabel() noexcept { return *messageLabel; }
    juce::TextButton& getOkButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }
    bool isOpen() const noexcept { return open; }

private:
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;
    void placeButtons (bool withCancel);

    juce::ComponentDragger dragger;
    std::unique_ptr<juce::Label> titleLabel, messageLabel;
    std::unique_ptr<juce::TextButton> cancelButton, okButton;
    int dialogWidth = 320, dialogHeight = 160, buttonMargin = 150;

    void present (const juce::String& title, const juce::String& message,
                  const juce::String& okTextWithTime, const juce::String& cancelText,
                  Callback callback, bool blocking);

    bool open = false;
    bool notice = false; // open without blocking the window
    Callback pendingCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InnerDialog)
};

} // namespace korvane
