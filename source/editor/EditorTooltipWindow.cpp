/*
 * Gives the editor's tooltips their look and decides when they may show. TooltipLookAndFeel lays
 * the tip out as bold, word-wrapped text, places and sizes the window beside the mouse, and paints
 * the text above a fixed footer strip. EditorTooltipWindow installs that look and suppresses tips
 * while the setting is off, while a modal component is open, or while the mouse rests on the
 * component it was dismissed over. The base's mouse polling is started and stopped only through
 * setWatching; the constructor leaves it off, so tips follow the mouse only after the owner calls
 * setWatching (true).
 */
#include "EditorTooltipWindow.h"

namespace korvane
{

static const char* const translationFooter = "Translate on-line: hold [Cmnd/Ctrl]+[Shift] and click";
static constexpr float footerFontHeight = 12.0f;

TooltipLookAndFeel::TooltipLookAndFeel()
{
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xffe2dd20));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xff101010));
}

// Both measuring and drawing go through here, so the bounds fit the painted text; balanced line
// lengths wrap at maxWidth and even the lines out instead of leaving a full line and a short stub.
juce::TextLayout TooltipLookAndFeel::layoutFor (const juce::String& text, juce::Justification justification)
{
    juce::AttributedString s;
    s.setJustification (justification);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, juce::Font (fontHeight, juce::Font::bold),
              findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, (float) maxWidth);
    return layout;
}

juce::Rectangle<int> TooltipLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> p,
                                                       juce::Rectangle<int> area)
{
    const auto layout = layoutFor (tipText, juce::Justification::centredLeft);

    // Never narrower than the footer, which a short tip would cut.
    const int w = juce::jmax ((int) (layout.getWidth() + 19.0f),
                              juce::Font (footerFontHeight).getStringWidth (translationFooter) + 10);
    const int h = (int) (layout.getHeight() + 19.0f);

    // The tip goes to the side away from the area's centre: with the centre at x 500, w 200 and
    // the mouse at x 700, x is 700 - 219 = 481, left of the pointer; at x 300 it is 338, to the
    // right.
    const int x = p.x > area.getCentreX() ? p.x - (w + 19) : p.x + 38;
    const int y = p.y > area.getCentreY() ? p.y - h - 6 : (int) ((float) p.y + 9.5f);

    // Size is first clamped to the area, then the rectangle is moved inside it, so a tip near an
    // edge is shifted rather than cut.
    return juce::Rectangle<int> (x, y, juce::jmin (w, area.getWidth()), juce::jmin (h, area.getHeight()))
        .constrainedWithin (area);
}

// The text gets the top 80% of the height; the footer is boxed in the bottom 12 pixels.
void TooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int w, int h)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));

    layoutFor (text, juce::Justification::centred)
        .draw (g, juce::Rectangle<float> (0.0f, 0.0f, (float) w, 0.8f * (float) h));

    g.setColour (juce::Colours::black);
    g.drawRect (0, h - 12, w, 12, 1);
    g.setFont (footerFontHeight);
    g.drawText (translationFooter, 0, h - 12, w, 12, juce::Justification::centredBottom, true);
}

// No parent makes this a desktop-level window; tips appear after 100 ms of hovering.
EditorTooltipWindow::EditorTooltipWindow() : juce::TooltipWindow (nullptr, 100)
{
    setLookAndFeel (&lookAndFeel);

    // The base starts watching where the mouse can hover; the window decides from now on.
    watching = juce::Desktop::getInstance().getMainMouseSource().canHover();
    setWatching (false);
}

void EditorTooltipWindow::setWatching (bool shouldWatch)
{
    // Repeated calls do nothing, so the listener is added or removed once per change of state.
    if (watching == shouldWatch)
        return;

    watching = shouldWatch;

    // The base's check is a private juce::Timer base, which only a C-style cast may name.
    auto& check = (juce::Timer&) *this;
    auto& desktop = juce::Desktop::getInstance();

    if (watching)
    {
        desktop.addGlobalMouseListener (this);
        check.startTimer (checkIntervalMs);
    }
    else
    {
        // Hidden first, since once polling stops nothing else would take a shown tip down.
        hideTip();
        desktop.removeGlobalMouseListener (this);
        check.stopTimer();
    }
}

EditorTooltipWindow::~EditorTooltipWindow()
{
    // The look-and-feel member is destroyed after this body, and JUCE expects no component to
    // still use it then.
    setLookAndFeel (nullptr);
}

// Turning tips off hides the one shown at once; turning them on waits for the next hover.
void EditorTooltipWindow::setShowTips (bool shouldShow)
{
    showTips = shouldShow;
    if (! showTips)
        hideTip();
}

juce::String EditorTooltipWindow::getTipFor (juce::Component& c)
{
    // A menu, dialog or alert in front: no tip may stand over it or come back under it.
    if (! showTips || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return {};

    // The dismissed component stays silent; any other component clears it below, so coming back to
    // the first one later shows its tip again.
    if (&c == quietComponent.getComponent())
        return {};

    quietComponent = nullptr;
    return juce::TooltipWindow::getTipFor (c);
}

void EditorTooltipWindow::dismissUntilMouseMoves()
{
    hideTip();
    // With nothing under the mouse this is null, which no component matches, so nothing is
    // silenced.
    quietComponent = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
}

} // namespace korvane
