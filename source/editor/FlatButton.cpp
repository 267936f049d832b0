/*
 * Draws a flat rounded button and fires onClick on mouse release, keeping its own pressed flag for
 * the darker text. A disabled button ignores presses and releases and paints with grey colours.
 */
#include "FlatButton.h"

namespace korvane
{

FlatButton::FlatButton (const juce::String& name) : juce::Button (name)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FlatButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    pressed = true;
    repaint();
}

void FlatButton::mouseUp (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    pressed = false;
    repaint();

    // Fires after the pressed look is cleared, so a handler that repaints sees the released state.
    if (onClick != nullptr)
        onClick();
}

void FlatButton::paintButton (juce::Graphics& g, bool, bool)
{
    const bool enabled = isEnabled();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (juce::Colour (enabled ? 0xff505570 : 0xff808080));
    g.fillRoundedRectangle (bounds, 2.0f);

    juce::Colour text (0xffffffff);
    if (! enabled)
        text = juce::Colour (0xff5b5b5b); // 0xff808080 darkened by 1 / 1.4
    else if (pressed)
        text = juce::Colour (0xff808080);

    g.setColour (text);
    // The font follows the height, capped at 20: a 30-pixel button gets 16.5, a 40-pixel one 20.
    g.setFont (juce::jmin (0.55f * (float) getHeight(), 20.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace korvane
