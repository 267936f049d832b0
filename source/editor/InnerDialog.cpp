/*
 * One reusable in-window message box. show and showNotice both go through present, which fills the
 * texts, places the buttons, fades the box in and decides whether this call takes over the
 * callback and the modal state. close hides the box, leaves the modal state and runs the stored
 * callback once. OK and the auto-close timer end in close with 1; CANCEL and Escape end in close
 * with 0.
 */
#include "InnerDialog.h"

namespace korvane
{

static void styleButton (juce::TextButton& b)
{
    b.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff5b5b5b));
    b.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    b.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

InnerDialog::InnerDialog()
{
    titleLabel = std::make_unique<juce::Label> ("lblTitle", "TITLE");
    titleLabel->setFont (juce::Font (22.0f, juce::Font::bold));
    titleLabel->setJustificationType (juce::Justification::centredLeft);
    titleLabel->setEditable (false, false, false);
    titleLabel->setColour (juce::Label::textColourId, juce::Colour (0xfff0f0f0));
    titleLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0xff2a2a2a));
    addAndMakeVisible (*titleLabel);

    messageLabel = std::make_unique<juce::Label> ("lblMessage", "label text");
    messageLabel->setFont (juce::Font (18.0f, juce::Font::plain));
    messageLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setEditable (false, false, false);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xfff0f0f0));
    messageLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*messageLabel);

    cancelButton = std::make_unique<juce::TextButton> ("Cancel");
    cancelButton->setButtonText ("CANCEL");
    okButton = std::make_unique<juce::TextButton> ("OK");
    okButton->setButtonText ("OK");

    for (auto* b : { cancelButton.get(), okButton.get() })
    {
        styleButton (*b);
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    addKeyListener (this);
    setWantsKeyboardFocus (true);
    // Sized last: the size change runs resized, which reaches into the labels and buttons, so they
    // must exist first.
    setSize (dialogWidth, dialogHeight);
}

InnerDialog::~InnerDialog()
{
    removeKeyListener (this);
}

void InnerDialog::setLayout (int width, int height, int margin)
{
    dialogWidth = width;
    dialogHeight = height;
    buttonMargin = margin;
    // setSize runs resized when the size changes, so the buttons move to the new margin.
    setSize (width, height);
}

void InnerDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    titleLabel->setBounds (10, 10, w - 10, 30);
    messageLabel->setBounds (10, 35, w - 10, h - 60);
    cancelButton->setBounds (buttonMargin, h - 50, 120, 40);
    // Where OK goes depends on whether CANCEL shows, so placing it is left to placeButtons.
    placeButtons (cancelButton->isVisible());
}

void InnerDialog::placeButtons (bool withCancel)
{
    const int w = getWidth(), h = getHeight();
    // With CANCEL shown, OK sits margin pixels from the right edge; alone it is centred, e.g. x =
    // (320 - 120) / 2 = 100 at the default width.
    if (withCancel)
        okButton->setBounds (w - buttonMargin - 120, h - 50, 120, 40);
    else
        okButton->setBounds ((w - 120) / 2, h - 50, 120, 40);
}

void InnerDialog::show (const juce::String& title, const juce::String& message,
                        const juce::String& okTextWithTime, const juce::String& cancelText,
                        Callback callback)
{
    present (title, message, okTextWithTime, cancelText, std::move (callback), true);
}

void InnerDialog::showNotice (const juce::String& title, const juce::String& message, const juce::String& okTextWithTime)
{
    present (title, message, okTextWithTime, {}, nullptr, false);
}

void InnerDialog::present (const juce::String& title, const juce::String& message,
                           const juce::String& okTextWithTime, const juce::String& cancelText,
                           Callback callback, bool blocking)
{
    // Centred on the parent each time it is shown, which undoes any earlier drag.
    if (auto* parent = getParentComponent())
        setCentrePosition (parent->getLocalBounds().getCentre());

    // Only a box already fully shown skips the fade; a hidden or partly transparent one starts
    // again from alpha 0 over 150 ms.
    if (! isVisible() || getAlpha() < 1.0f)
    {
        setAlpha (0.0f);
        setVisible (true);
        juce::Desktop::getInstance().getAnimator().fadeIn (this, 150);
    }

    juce::String okText = okTextWithTime;
    int autoCloseMs = 0;
    // "OK|2000" splits into the text "OK" and 2000 ms; without a bar the text is used whole and
    // nothing closes on its own.
    if (okTextWithTime.containsChar ('|'))
    {
        juce::StringArray parts;
        parts.addTokens (okTextWithTime, "|", {});
        okText = parts[0];
        autoCloseMs = parts[1].getIntValue();
    }

    titleLabel->setText (title, juce::dontSendNotification);
    messageLabel->setText (message, juce::dontSendNotification);
    okButton->setButtonText (okText);
    cancelButton->setButtonText (cancelText);

    // A callback makes it a question: CANCEL shows and the auto-close time is not used.
    const bool asks = callback != nullptr;
    cancelButton->setVisible (asks);
    placeButtons (asks);

    // Only a blocking box asks for keyboard focus, which its Escape handling needs.
    toFront (blocking);

    // Dialogs do not stack: an open one keeps the callback it was opened with,
    // unless it was only a notice.
    if (! open || (notice && blocking))
    {
        open = true;
        notice = ! blocking;
        pendingCallback = std::move (callback);
        if (blocking)
            enterModalState (true, nullptr, false);
    }

    // Any earlier timer is stopped, so the new texts are not closed by the previous call's time.
    stopTimer();
    if (! asks && autoCloseMs > 0)
        startTimer (autoCloseMs);
}

void InnerDialog::close (int result)
{
    stopTimer();

    // Hidden at once: a fading copy would stand in front of the window for a
    // moment and take the clicks meant for what lies under it.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, true);
    setVisible (false);

    // A second close, with the box already closed, runs no callback.
    const bool wasOpen = open;
    open = false;
    notice = false;
    if (isCurrentlyModal (false))
        exitModalState (result);

    // Moved out before the call, so a callback that opens the dialog again keeps the new callback
    // it sets.
    auto callback = std::move (pendingCallback);
    pendingCallback = nullptr;

    if (wasOpen && callback != nullptr)
        callback (result);
}

void InnerDialog::timerCallback()
{
    close (1);
}

void InnerDialog::buttonClicked (juce::Button* button)
{
    close (button == okButton.get() ? 1 : 0);
}

bool InnerDialog::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only a bare Escape cancels; returning false lets the key travel on to other listeners.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
        close (0);

    return false;
}

void InnerDialog::mouseDown (const juce::MouseEvent& e)
{
    // The component that took the press is brought forward without focus, then the press starts a
    // drag of the whole box.
    if (e.eventComponent != nullptr)
        e.eventComponent->toFront (false);
    dragger.startDraggingComponent (this, e);
}

void InnerDialog::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, nullptr);
}

void InnerDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xf0101010));
}

} // namespace korvane
