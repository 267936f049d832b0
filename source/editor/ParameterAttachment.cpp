/*
 * Keeps one slider or button in step with a parameter on EditorConnection and turns the control's
 * changes into begin, set and end gesture calls. The dragging flag is shared between the drag
 * callbacks, send and the destructor: while it is set, values go out inside the drag's gesture,
 * otherwise send wraps each value in its own begin and end. pull writes the control without
 * notifications, so it never loops back into send.
 */
#include "ParameterAttachment.h"

namespace korvane
{

// A slider is tried first and a button only if that fails; a control that is neither is never
// written or listened to, and withValueText holds only for sliders.
ParameterAttachment::ParameterAttachment (EditorConnection& c, int i, juce::Component& comp, bool valueText)
    : connection (c), index (i), control (comp),
      slider (dynamic_cast<juce::Slider*> (&comp)),
      toggle (slider == nullptr ? dynamic_cast<juce::Button*> (&comp) : nullptr),
      withValueText (valueText && slider != nullptr)
{
    // Shown before listening and without notification, so setting up sends nothing to the host.
    pull();
    if (slider != nullptr)
        slider->addListener (this);
    else if (toggle != nullptr)
        toggle->addListener (this);
}

ParameterAttachment::~ParameterAttachment()
{
    // A window closed during a drag: the slider never reports the drag's end, and
    // the host (and the edit history) would wait for it.
    if (dragging)
        connection.endParameterGesture (index);

    if (slider != nullptr)
        slider->removeListener (this);
    else if (toggle != nullptr)
        toggle->removeListener (this);
}

void ParameterAttachment::pull()
{
    const float value = connection.getParameterValue (index);
    if (slider != nullptr)
        slider->setValue (value, juce::dontSendNotification);
    else if (toggle != nullptr)
        toggle->setToggleState (value > 0.0f, juce::dontSendNotification);
}

void ParameterAttachment::send (float value)
{
    // A click on a slider without a drag gives begin, value, end; during a drag only the value
    // goes out.
    const bool ownGesture = ! dragging;
    if (ownGesture)
        connection.beginParameterGesture (index);

    connection.setParameterValue (index, value);

    if (ownGesture)
        connection.endParameterGesture (index);

    if (onChange)
        onChange (index);
}

void ParameterAttachment::showValueText()
{
    // The value bubble reads the slider's suffix.
    if (withValueText)
        slider->setTextValueSuffix (connection.getParameterValueText (index));
}

void ParameterAttachment::sliderDragStarted (juce::Slider*)
{
    // A second start before an end is ignored, so gestures never nest.
    if (dragging)
        return;

    dragging = true;
    connection.beginParameterGesture (index);
    showValueText();
}

void ParameterAttachment::sliderDragEnded (juce::Slider*)
{
    if (! dragging)
        return;

    dragging = false;
    connection.endParameterGesture (index);
}

void ParameterAttachment::sliderValueChanged (juce::Slider*)
{
    send ((float) slider->getValue());
    // The bubble's suffix is refreshed after every value.
    showValueText();
}

void ParameterAttachment::buttonClicked (juce::Button*)
{
    send (toggle->getToggleState() ? 1.0f : 0.0f);
}

} // namespace korvane
