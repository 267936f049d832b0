/*
 * Flips the rocker's state on mouse release unless hasPopupModifiers reports the event, and paints
 * an 80-pixel grey outline with a 40-pixel filled block on the side of its state.
 */
#include "RockerSwitch.h"

#include "PopupModifiers.h"

namespace korvane
{

void RockerSwitch::mouseUp (const juce::MouseEvent& e)
{
    if (hasPopupModifiers (e))
        return;

    setToggleState (! getToggleState(), juce::sendNotification);
}

void RockerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    constexpr juce::uint32 grey = 0xffa0a0a0;
    const int h = getHeight();
    const bool on = getToggleState();

    if (! isEnabled())
        g.beginTransparencyLayer (0.5f);

    g.setColour (juce::Colour (grey));
    g.drawRect (0, 0, 80, h, 1);

    // Off fills x 0 to 39 and on fills 40 to 79; the label is centred in this block.
    const juce::Rectangle<int> block (on ? 40 : 0, 0, 40, h);
    g.fillRect (block);

    g.setColour (juce::Colours::black);
    g.setFont (juce::jmin (0.75f * (float) h, 15.0f));
    g.drawText (on ? onText : offText, block, juce::Justification::centred, true);

    if (! isEnabled())
        g.endTransparencyLayer();
}

} // namespace korvane
