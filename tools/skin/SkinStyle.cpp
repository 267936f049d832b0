/*
 * Builds the skin's shared drawing helpers. Fonts come from embedded font data, each typeface
 * created once and cached. Text is drawn as filled glyph outlines placed by advance width and cap
 * height; drawTextInBox turns horizontal justification into a centre point and hands over to
 * drawTextCentred. The rest is small geometry (rotary and switch angles, points on a circle), a
 * shaded screw head, and a xorshift noise source.
 */
#include "SkinStyle.h"

#include "SkinFontData.h"

namespace skin
{
namespace
{
    juce::Typeface::Ptr makeTypeface (const char* data, int size)
    {
        auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        jassert (face != nullptr);
        return face;
    }

    const juce::Typeface::Ptr& regularFace()
    {
        // A function-local static is built on the first call only, so every font of this face
        // shares one typeface object.
        static const auto face = makeTypeface (SkinFontData::DejaVuSans_ttf, SkinFontData::DejaVuSans_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& boldFace()
    {
        static const auto face = makeTypeface (SkinFontData::DejaVuSansBold_ttf, SkinFontData::DejaVuSansBold_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& condensedBoldFace()
    {
        static const auto face = makeTypeface (SkinFontData::DejaVuSansCondensedBold_ttf,
                                               SkinFontData::DejaVuSansCondensedBold_ttfSize);
        return face;
    }

    juce::Path textPath (const juce::String& text, const juce::Font& font)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    }
}

juce::Font regularFont (float height) { return juce::Font (regularFace()).withHeight (height); }
juce::Font boldFont (float height) { return juce::Font (boldFace()).withHeight (height); }
juce::Font condensedBoldFont (float height) { return juce::Font (condensedBoldFace()).withHeight (height); }

void drawTextCentred (juce::Graphics& g, const juce::String& text, juce::Font font,
                      juce::Point<float> centre, juce::Colour colour)
{
    // Centre on the advance width and on the cap height, so capitals sit
    // visually in the middle whatever the descenders.
    const auto width = font.getStringWidthFloat (text);
    // The cap height is taken as 0.78 of the ascent: with an ascent of 10 it is 7.8, so the
    // baseline lands 3.9 below the centre.
    const auto capHeight = font.getAscent() * 0.78f;
    auto path = textPath (text, font);
    // addLineOfText put the baseline at y = 0 and the left edge at x = 0, so this moves the left
    // edge to half the width before the centre and the baseline to half the cap height below it.
    path.applyTransform (juce::AffineTransform::translation (centre.x - width * 0.5f, centre.y + capHeight * 0.5f));
    g.setColour (colour);
    g.fillPath (path);
}

void drawTextInBox (juce::Graphics& g, const juce::String& text, juce::Font font,
                    juce::Rectangle<float> box, juce::Justification justification, juce::Colour colour)
{
    const auto width = font.getStringWidthFloat (text);
    float x = box.getX();
    // Without either horizontal flag the text starts at the box's left edge; vertical flags are
    // ignored, since the text is always centred on the box's middle line.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = box.getCentreX() - width * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        x = box.getRight() - width;
    // drawTextCentred expects a centre, so the chosen left edge is turned back into the middle of
    // the text's span.
    drawTextCentred (g, text, font, { x + width * 0.5f, box.getCentreY() }, colour);
}

float rotaryAngle (float proportion)
{
    // Linear in the proportion: 0 gives 1.2 pi, 0.5 gives 2 pi (twelve o'clock) and 1 gives 2.8
    // pi.
    return rotaryStart + proportion * (rotaryEnd - rotaryStart);
}

juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    // Screen y grows downwards, so angle 0 gives (cx, cy - r) at the top and pi/2 gives (cx + r,
    // cy).
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

float switchAngle (int position, int positions)
{
    constexpr float step = 50.0f;
    // Positions are spread symmetrically about zero: three positions give -50, 0, 50; four give
    // -75, -25, 25, 75. The result is in degrees, not radians.
    return (float (position) - 0.5f * float (positions - 1)) * step;
}

void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto area = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8c8479), area.getX(), area.getY(),
                                             juce::Colour (0xff3a3530), area.getRight(), area.getBottom(), false));
    g.fillEllipse (area);
    g.setColour (juce::Colour (0xff15120f));
    g.drawEllipse (area, radius * 0.12f);
    const auto dx = std::cos (slotAngle) * radius * 0.7f;
    const auto dy = std::sin (slotAngle) * radius * 0.7f;
    // Here the angle is taken from the x axis (cos for x, sin for y), unlike pointOnCircle; the
    // slot reaches 0.7 of the radius on each side of the centre.
    g.drawLine (centre.x - dx, centre.y - dy, centre.x + dx, centre.y + dy, radius * 0.28f);
}

float Noise::next()
{
    // xorshift32: a fixed sequence, independent of the platform's random sources.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float (state & 0xffffff) / float (0xffffff);
}
}
