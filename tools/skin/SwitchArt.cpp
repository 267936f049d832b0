/*
 * Draws the filmstrips for the switches and the lamp, plus the fader cap, each into a transparent
 * software image. Strips stack their frames vertically. Each frame is drawn inside a saved
 * graphics state that is clipped to its own band and shifted there, so the drawing code works in
 * frame-local coordinates. The frame index picks the state shown: the lit row, the lever up, the
 * thumb to the right, or the lamp on. Colours, fonts and boxed text come from the shared skin
 * style.
 */
#include "SwitchArt.h"

#include "SkinStyle.h"

namespace skin
{
namespace
{
    juce::Image blank (int width, int height)
    {
        // Cleared to transparent, and rendered by the software renderer, so the pixels do not
        // depend on the platform's native image type.
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    void drawInsetSlot (juce::Graphics& g, juce::Rectangle<float> area, float corner)
    {
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        // A faint white copy 0.6 lower is laid down first. The dark gradient then covers all of it
        // except a thin rim along the bottom, which reads as the lit lower lip of a recessed slot.
        g.fillRoundedRectangle (area.translated (0.0f, 0.6f), corner);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff060505), 0.0f, area.getY(),
                                                 juce::Colour (0xff1b1815), 0.0f, area.getBottom(), false));
        g.fillRoundedRectangle (area, corner);
    }
}

juce::Image drawQualitySwitchStrip()
{
    // Shown squeezed into a 56 x 38 area: draw in those units and let the
    // transform widen them, so the lettering keeps its shape on screen.
    static const char* const names[] = { "GOOD OLD", "CRUNCHY", "HIGH RESO" };
    constexpr int frameHeight = 57;
    // The three 57-row frames take rows 0 to 170 of the strip.
    auto strip = blank (96, 172);
    juce::Graphics g (strip);
    // The x scale is 96/56 (about 1.71) and the y scale is 57/38 = 1.5, so a 56 x 38 drawing fills
    // a 96 x 57 frame.
    const auto toImage = juce::AffineTransform::scale (96.0f / 56.0f, float (frameHeight) / 38.0f);

    for (int k = 0; k < 3; ++k)
    {
        juce::Graphics::ScopedSaveState state (g);
        // The clip is given in image pixels because it is set before the frame's transform is
        // added.
        g.reduceClipRegion (0, k * frameHeight, 96, frameHeight);
        // translated() applies the shift after the scale, so the frame offset of k * 57 is in
        // image pixels, not design units.
        g.addTransform (toImage.translated (0.0f, float (k * frameHeight)));

        const juce::Rectangle<float> face (1.0f, 1.0f, 54.0f, 36.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (face.translated (0.0f, 0.8f), 3.0f);
        g.setColour (juce::Colour (0xff3e3832));
        g.fillRoundedRectangle (face, 3.0f);
        const auto window = face.reduced (2.0f);
        g.setColour (colours::glass);
        g.fillRoundedRectangle (window, 2.0f);

        for (int row = 0; row < 3; ++row)
        {
            // Frame k lights row k, so the frames run in the same order as the names.
            const auto lit = row == k;
            // Rows sit 10.7 units apart and are 9.6 units tall, starting 1.5 units inside the
            // glass window.
            const auto line = juce::Rectangle<float> (window.getX() + 1.5f, window.getY() + 1.5f + float (row) * 10.7f,
                                                      window.getWidth() - 3.0f, 9.6f);
            if (lit)
            {
                g.setColour (colours::accent.withAlpha (0.22f));
                g.fillRoundedRectangle (line, 1.5f);
            }
            // A 3-unit lamp dot sits 3.2 units in from the row's left. The text box is trimmed by
            // 6.5 units so the name starts to the right of it.
            const auto lamp = juce::Rectangle<float> (3.0f, 3.0f).withCentre ({ line.getX() + 3.2f, line.getCentreY() });
            g.setColour (lit ? colours::accent : juce::Colour (0xff3a3024));
            g.fillEllipse (lamp);
            // The name is drawn at an 8.2-unit height in design units, so the transform widens it
            // along with the rest of the frame.
            drawTextInBox (g, names[row], condensedBoldFont (8.2f),
                           line.withTrimmedLeft (6.5f), juce::Justification::centredLeft,
                           lit ? juce::Colour (0xffffe7b0) : juce::Colour (0xff6e6252));
        }
    }
    return strip;
}

juce::Image drawPresenceSwitchStrip()
{
    // A bat-handle toggle: lever up is on, with its lamp lit.
    auto strip = blank (22, 92);
    juce::Graphics g (strip);
    // Two 46-row frames: frame 0 is off (lever down), frame 1 is on.
    for (int k = 0; k < 2; ++k)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, k * 46, 22, 46);
        // The origin moves to the frame's top, so every coordinate below is frame-local.
        g.setOrigin (0, k * 46);
        const bool on = k == 1;

        const juce::Rectangle<float> plate (1.0f, 8.0f, 20.0f, 30.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (plate.translated (0.0f, 1.0f), 3.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8a8176), 0.0f, plate.getY(),
                                                 juce::Colour (0xff3f3a34), 0.0f, plate.getBottom(), false));
        g.fillRoundedRectangle (plate, 3.0f);
        const juce::Point<float> pivot (11.0f, 23.0f);
        g.setColour (juce::Colour (0xff1a1714));
        g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre (pivot));

        // Lever in perspective: a tapered handle ending in a round tip.
        const float tipY = on ? 4.0f : 42.0f;
        juce::Path lever;
        lever.startNewSubPath (pivot.x - 3.2f, pivot.y);
        lever.lineTo (pivot.x - 2.2f, tipY);
        lever.lineTo (pivot.x + 2.2f, tipY);
        lever.lineTo (pivot.x + 3.2f, pivot.y);
        lever.closeSubPath();
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // The lever outline is first filled in 50% black, offset by one pixel right and down, as a
        // drop shadow.
        g.fillPath (lever, juce::AffineTransform::translation (1.0f, 1.0f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff2ede6), pivot.x - 3.0f, 0.0f,
                                                 juce::Colour (0xff77716a), pivot.x + 3.0f, 0.0f, false));
        g.fillPath (lever);
        const auto tip = juce::Rectangle<float> (7.0f, 5.0f).withCentre ({ pivot.x, tipY });
        // The round tip is filled with the lever's gradient, which is still the current fill.
        g.fillEllipse (tip);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.drawEllipse (tip, 0.6f);
    }
    return strip;
}

juce::Image drawSlideSwitchStrip (const juce::String& word)
{
    // 54 x 10 frames; only 53 columns show, so everything stays left of x = 53.
    auto strip = blank (54, 21);
    juce::Graphics g (strip);
    for (int k = 0; k < 2; ++k)
    {
        juce::Graphics::ScopedSaveState state (g);
        // The clip stops at 53 columns, which keeps column 53 empty in both frames.
        g.reduceClipRegion (0, k * 10, 53, 10);
        g.setOrigin (0, k * 10);
        const bool on = k == 1;

        const juce::Rectangle<float> slot (0.5f, 0.5f, 52.0f, 9.0f);
        drawInsetSlot (g, slot, 2.5f);

        const auto thumb = juce::Rectangle<float> (20.0f, 7.0f)
                               .withPosition (on ? slot.getRight() - 21.0f : slot.getX() + 1.0f, 1.5f);
        // The uncovered part of the slot holds the word. Off, it runs from 21.5 to 52.5; on, from
        // 0.5 to 31.5. Both are 31 wide.
        const auto free = on ? juce::Rectangle<float> (slot.getX(), 0.0f, thumb.getX() - slot.getX(), 10.0f)
                             : juce::Rectangle<float> (thumb.getRight(), 0.0f, slot.getRight() - thumb.getRight(), 10.0f);
        if (on)
        {
            g.setColour (colours::accent.withAlpha (0.25f));
            g.fillRoundedRectangle (free.reduced (1.5f, 1.5f), 1.5f);
        }
        auto font = condensedBoldFont (8.0f);
        const auto room = free.getWidth() - 3.0f;
        // If the word is wider than the room (31 - 3 = 28), it is squeezed horizontally. A word
        // measuring 35 gets a scale of 28 / 35 = 0.8.
        if (font.getStringWidthFloat (word) > room)
            font.setHorizontalScale (room / font.getStringWidthFloat (word));
        drawTextInBox (g, word, font, free.translated (0.0f, 0.2f), juce::Justification::centred,
                       on ? juce::Colour (0xffffd87a) : juce::Colour (0xff75695a));

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRoundedRectangle (thumb.translated (0.0f, 0.7f), 1.5f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd9d2c6), 0.0f, thumb.getY(),
                                                 juce::Colour (0xff6f685f), 0.0f, thumb.getBottom(), false));
        g.fillRoundedRectangle (thumb, 1.5f);
        g.setColour (juce::Colour (0xff3a352f));
        for (int i = -2; i <= 2; ++i)
        {
            const auto x = thumb.getCentreX() + float (i) * 2.6f;
            g.drawLine (x, thumb.getY() + 1.5f, x, thumb.getBottom() - 1.5f, 0.8f);
        }
    }
    return strip;
}

juce::Image drawLampStrip()
{
    auto strip = blank (10, 20);
    juce::Graphics g (strip);
    for (int k = 0; k < 2; ++k)
    {
        // No clip or saved state is needed here: each 9.6-wide bezel is centred in its own 10-row
        // band, 10 rows lower per frame.
        const juce::Point<float> c (5.0f, 5.0f + 10.0f * float (k));
        const auto bezel = juce::Rectangle<float> (9.6f, 9.6f).withCentre (c);
        g.setColour (juce::Colour (0xff0b0a09));
        g.fillEllipse (bezel);
        const auto dome = bezel.reduced (1.4f);
        if (k == 1)
        {
            // A radial gradient from a pale hot spot just up-left of the centre out to the lit
            // red, with an orange stop inserted at 0.45.
            juce::ColourGradient glow (juce::Colour (0xfffff4d0), c.x - 0.5f, c.y - 0.7f,
                                       colours::lampOn, c.x + 3.6f, c.y + 3.6f, true);
            glow.addColour (0.45, juce::Colour (0xffff9a40));
            g.setGradientFill (glow);
        }
        else
        {
            juce::ColourGradient dark (juce::Colour (0xff5e2a20), c.x - 1.0f, c.y - 1.5f,
                                       colours::lampOff, c.x + 3.5f, c.y + 3.5f, true);
            g.setGradientFill (dark);
        }
        g.fillEllipse (dome);
        g.setColour (juce::Colours::white.withAlpha (k == 1 ? 0.7f : 0.35f));
        // A small specular highlight up and left of the centre, stronger when the lamp is lit.
        g.fillEllipse (juce::Rectangle<float> (2.2f, 1.6f).withCentre (c.translated (-1.2f, -1.6f)));
    }
    return strip;
}

juce::Image drawSliderThumb()
{
    // Fader cap seen from above: grip ridges and a white index line.
    auto thumb = blank (10, 20);
    juce::Graphics g (thumb);
    // The body is inset by half a pixel so its 0.8-wide outline stays inside the 10 x 20 image.
    const juce::Rectangle<float> body (0.5f, 0.5f, 9.0f, 19.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5c564f), 0.0f, 0.0f,
                                             juce::Colour (0xff1d1b19), 0.0f, 20.0f, false));
    g.fillRoundedRectangle (body, 1.5f);
    g.setColour (juce::Colour (0xff0c0b0a));
    g.drawRoundedRectangle (body, 1.5f, 0.8f);
    // Two ridges near the top and two near the bottom, each a dark line just below and a pale line
    // just above. This leaves the middle free for the index line.
    for (float y : { 3.0f, 5.0f, 14.5f, 16.5f })
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawLine (1.8f, y + 0.5f, 8.2f, y + 0.5f, 0.8f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine (1.8f, y - 0.3f, 8.2f, y - 0.3f, 0.6f);
    }
    g.setColour (colours::pointer);
    // The index line is centred on the cap: x from 4.2 to 5.8 around 5.0, and y from 6.5 to 13.5
    // around 10.
    g.fillRect (juce::Rectangle<float> (4.2f, 6.5f, 1.6f, 7.0f));
    return thumb;
}
}
