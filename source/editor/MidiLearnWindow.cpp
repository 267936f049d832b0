#include "MidiLearnWindow.h"

namespace korvane
{

MidiLearnWindow::MidiLearnWindow (const juce::String& name) : parameterName (name)
{
    setSize (width, height);
    addKeyListener (this);
    setWantsKeyboardFocus (true);

    messageLabel = std::make_unique<juce::Label> ("l1", "Move any controller on your MIDI device.\nClose this window when you're done.");
    messageLabel->setBounds (10, 40, width, 40);
    addAndMakeVisible (*messageLabel);

    statusLabel = std::make_unique<juce::Label> ("l2", "Waiting...");
    statusLabel->setBounds (10, 80, width, 40);
    addAndMakeVisible (*statusLabel);

    doneButton = std::make_unique<FlatButton> ("Done");
    doneButton->setBounds (40, height - 40, 120, 30);
    addAndMakeVisible (*doneButton);

    abortButton = std::make_unique<FlatButton> ("Abort");
    abortButton->setBounds (width - 160, height - 40, 120, 30);
    addAndMakeVisible (*abortButton);

    doneButton->onClick = [this]
    {
        if (onFinish != nullptr)
            onFinish();
        closeWindow();
    };

    abortButton->onClick = [this]
    {
        if (onCancel != nullptr)
            onCancel();
        closeWindow();
    };
}

MidiLearnWindow::~MidiLearnWindow()
{
    removeKeyListener (this);
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void MidiLearnWindow::closeWindow()
{
    // Hidden at once rather than faded: a fading copy would stand in front of the
    // window for a moment and take the clicks meant for what lies under it.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    setVisible (false);
    if (isCurrentlyModal (false))
        exitModalState (0);
}

bool MidiLearnWindow::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Escape aborts: a learn never keeps running with its window gone. It is used up
    // here, so it does not also close what lies under the window.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
    {
        if (onCancel != nullptr)
            onCancel();
        closeWindow();
        return true;
    }
    return false;
}

void MidiLearnWindow::mouseDown (const juce::MouseEvent& e)
{
    toFront (true);
    dragger.startDraggingComponent (this, e);
}

void MidiLearnWindow::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, nullptr);
}

void MidiLearnWindow::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    g.fillAll (juce::Colour (0xb0000000));
    g.setColour (juce::Colour (0xb0a0a0a0));
    g.fillRect (2, 2, w - 4, 30);

    g.setColour (juce::Colour (0xf0fafafa));
    g.setFont (22.0f);
    g.drawText ("MIDI LEARN " + parameterName, 4, 4, w - 4, 30, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xffff0000));
    g.drawRect (0, 0, w, h, 2);
}

} // namespace korvane
