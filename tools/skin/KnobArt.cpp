/*
 * Renders knob art as film strips of square frames, one frame per knob position, plus an
 * application icon. Each strip function fixes a KnobLook and a frame centre. makeStrip then calls
 * that function's lambda once per frame, with the graphics clipped and shifted to the frame. Every
 * frame paints its shadow, then the body, then the pointer, so each later layer covers the earlier
 * ones. The icon reuses the same three helpers on its own plate.
 */
#include "KnobArt.h"

#include "SkinStyle.h"

namespace skin
{
namespace
{
    using juce::Point;

    enum class Pointer
    {
        line,       // cream line from near the centre to the rim (continuous knobs)
        arrow,      // amber bar ending in a point (switch knobs)
        rimMark,    // bold mark on the skirt only, leaving the cap free (large knobs)
        none        // the editor's value dot is the only pointer
    };

    // metalSkirt defaults to false, so looks built from three values get the dark skirt; only the
    // two knobs of radius 64 set it.
    struct KnobLook
    {
        float radius;        // skirt radius
        Pointer pointer;
        int ridges;          // knurls on the skirt
        bool metalSkirt = false;   // bright skirt under the editor's value dot
    };

    // The shadow sits 0.1 radius below the knob. Its radial gradient ends at 1.14 radius, the same
    // as the ellipse, so it fades out exactly at its edge. The stop at 0.78 keeps it dark until
    // close to that edge. For a radius of 16.2 the shadow reaches about 18.5 px.
    void drawShadow (juce::Graphics& g, Point<float> centre, float radius)
    {
        const auto c = centre.translated (0.0f, radius * 0.10f);
        juce::ColourGradient shade (juce::Colours::black.withAlpha (0.55f), c.x, c.y,
                                    juce::Colours::black.withAlpha (0.0f), c.x + radius * 1.14f, c.y, true);
        shade.addColour (0.78, juce::Colours::black.withAlpha (0.45f));
        g.setGradientFill (shade);
        g.fillEllipse (juce::Rectangle<float> (radius * 2.28f, radius * 2.28f).withCentre (c));
    }

    // The layers go skirt, knurls, outline, cap shadow, cap, dish, rim; each one paints over those
    // before it.
    void drawBody (juce::Graphics& g, Point<float> centre, const KnobLook& look, float angle)
    {
        const auto r = look.radius;
        const auto skirt = juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre);

        // Skirt: light from above.
        if (look.metalSkirt)
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc9c2b6), centre.x, skirt.getY(),
                                                     juce::Colour (0xff6b655c), centre.x, skirt.getBottom(), false));
        else
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a443e), centre.x, skirt.getY(),
                                                     juce::Colour (0xff0f0e0d), centre.x, skirt.getBottom(), false));
        g.fillEllipse (skirt);

        // Knurls turn with the knob, so the motion shows even between pointer steps.
        for (int i = 0; i < look.ridges; ++i)
        {
            // The ridges are evenly spaced and offset by the knob's angle; 24 ridges sit 15
            // degrees apart.
            const auto a = angle + juce::MathConstants<float>::twoPi * float (i) / float (look.ridges);
            const auto inner = pointOnCircle (centre, r * 0.80f, a);
            const auto outer = pointOnCircle (centre, r * 0.97f, a);
            // lit is 0 at angle 0 and 1 at pi, so on a dark skirt the black alpha runs from 0.35
            // to 0.55.
            const auto lit = 0.5f - 0.5f * std::cos (a);   // brighter on the upper half
            g.setColour (juce::Colours::black.withAlpha ((look.metalSkirt ? 0.16f : 0.35f) + 0.2f * lit));
            // The 0.6 floor matters only below a radius of about 13.3; at 16.2 a ridge is 0.73
            // wide.
            g.drawLine ({ inner, outer }, juce::jmax (0.6f, r * 0.045f));
        }

        g.setColour (juce::Colour (0xff0a0908));
        g.drawEllipse (skirt.reduced (r * 0.01f), juce::jmax (0.7f, r * 0.04f));

        // Cap: a dished top with a bright upper rim.
        const auto capR = r * 0.74f;
        const auto cap = juce::Rectangle<float> (capR * 2.0f, capR * 2.0f).withCentre (centre);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // A dark disc, 0.05 radius wider than the cap and 0.04 radius lower, is painted first and
        // gives the cap a drop edge.
        g.fillEllipse (cap.expanded (r * 0.05f).translated (0.0f, r * 0.04f));
        g.setGradientFill (juce::ColourGradient (colours::knobCapTop, centre.x, cap.getY(),
                                                 colours::knobCapBottom, centre.x, cap.getBottom(), false));
        g.fillEllipse (cap);
        juce::ColourGradient dish (juce::Colour (0xff2c2825), centre.x, cap.getY() + capR * 0.3f,
                                   juce::Colour (0xff47423c), centre.x, cap.getBottom(), false);
        g.setGradientFill (dish);
        g.fillEllipse (cap.reduced (capR * 0.16f));
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        juce::Path rim;
        // JUCE measures arc angles clockwise from twelve o'clock, so -1.9 to 1.9 radians spans
        // about 109 degrees on each side of the top.
        rim.addCentredArc (centre.x, centre.y, capR * 0.96f, capR * 0.96f, 0.0f, -1.9f, 1.9f, true);
        g.strokePath (rim, juce::PathStrokeType (juce::jmax (0.6f, r * 0.05f)));
    }

    void drawPointer (juce::Graphics& g, Point<float> centre, const KnobLook& look, float angle)
    {
        const auto r = look.radius;
        switch (look.pointer)
        {
            case Pointer::line:
            {
                const auto from = pointOnCircle (centre, r * 0.18f, angle);
                const auto to = pointOnCircle (centre, r * 0.95f, angle);
                g.setColour (juce::Colours::black.withAlpha (0.5f));
                // The shadow is shifted down by 0.06 radius and drawn wider (0.17 against 0.14
                // radius), so a dark margin shows around the cream line.
                g.drawLine ({ from.translated (0.0f, r * 0.06f), to.translated (0.0f, r * 0.06f) }, r * 0.17f);
                juce::Path p;
                p.startNewSubPath (from);
                p.lineTo (to);
                g.setColour (colours::pointer);
                g.strokePath (p, juce::PathStrokeType (r * 0.14f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
                break;
            }
            case Pointer::arrow:
            {
                // A tapering bar from the centre with a bright tip: reads as a selector.
                juce::Path p;
                // The outline is built pointing up, with its tip at one radius and its tail 0.15
                // radius past the centre. rotation(angle) maps (0, -r) to (r sin angle, -r cos
                // angle), the same clockwise-from-twelve convention that addCentredArc uses.
                p.startNewSubPath (0.0f, -r * 1.0f);
                p.lineTo (r * 0.16f, -r * 0.62f);
                p.lineTo (r * 0.10f, r * 0.15f);
                p.lineTo (-r * 0.10f, r * 0.15f);
                p.lineTo (-r * 0.16f, -r * 0.62f);
                p.closeSubPath();
                const auto place = juce::AffineTransform::rotation (angle).translated (centre);
                g.setColour (juce::Colours::black.withAlpha (0.55f));
                g.fillPath (p, place.translated (0.0f, r * 0.07f));
                g.setColour (colours::switchPointer);
                g.fillPath (p, place);
                g.setColour (juce::Colour (0xff2a1a05));
                g.strokePath (p, juce::PathStrokeType (juce::jmax (0.5f, r * 0.035f)), place);
                break;
            }
            case Pointer::rimMark:
            {
                // Dark on the bright skirt.
                const auto from = pointOnCircle (centre, r * 0.50f, angle);
                const auto to = pointOnCircle (centre, r * 0.98f, angle);
                juce::Path p;
                p.startNewSubPath (from);
                p.lineTo (to);
                g.setColour (juce::Colours::white.withAlpha (0.35f));
                // A fainter white stroke, a little lower and wider, lies under the dark mark as
                // its highlight.
                g.strokePath (p, juce::PathStrokeType (r * 0.16f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded),
                              juce::AffineTransform::translation (0.0f, r * 0.04f));
                g.setColour (juce::Colour (0xff1a1512));
                g.strokePath (p, juce::PathStrokeType (r * 0.12f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
                break;
            }
            case Pointer::none:
                break;
        }
    }

    // One strip of square frames; frame k drawn by draw (g, k) in frame coordinates.
    template <typename DrawFrame>
    juce::Image makeStrip (int size, int frames, DrawFrame&& draw)
    {
        juce::Image strip (juce::Image::ARGB, size, size * frames, true, juce::SoftwareImageType());
        juce::Graphics g (strip);
        for (int k = 0; k < frames; ++k)
        {
            // setOrigin is relative to the current origin. Without restoring the saved state, the
            // offsets would add up (frame 2 would land at 3 x size) and the clip would keep
            // narrowing.
            juce::Graphics::ScopedSaveState state (g);
            // The clip keeps each frame out of its neighbours. The standard knob's shadow is
            // centred at 20.2 with a reach of about 18.5, so it would pass row 38.
            g.reduceClipRegion (0, k * size, size, size);
            g.setOrigin (0, k * size);
            draw (g, k);
        }
        return strip;
    }
}

juce::Image drawStandardKnobStrip()
{
    constexpr int frames = 91;
    const KnobLook look { 16.2f, Pointer::line, 24 };
    return makeStrip (38, frames, [&] (juce::Graphics& g, int k)
    {
        const Point<float> centre (19.0f, 18.6f);
        // With 91 frames, frame k takes k/90 of the rotary travel, so frames 0 and 90 are the two
        // ends.
        const auto angle = rotaryAngle (float (k) / float (frames - 1));
        drawShadow (g, centre, look.radius);
        drawBody (g, centre, look, angle);
        drawPointer (g, centre, look, angle);
    });
}

juce::Image drawSwitchKnobStrip (int positions)
{
    const KnobLook look { 15.0f, Pointer::arrow, 12 };
    return makeStrip (38, positions, [&] (juce::Graphics& g, int k)
    {
        const Point<float> centre (19.0f, 18.6f);
        // switchAngle gives degrees; the drawing helpers work in radians.
        const auto angle = juce::degreesToRadians (switchAngle (k, positions));
        drawShadow (g, centre, look.radius);
        drawBody (g, centre, look, angle);
        drawPointer (g, centre, look, angle);
    });
}

juce::Image drawVoicesKnobStrip()
{
    // Eight frames for seventeen values: a pointer in the frames would stray from
    // the editor's value dot, so the dot points and the frames show the
    // polyphony as a growing stack of bars.
    constexpr int frames = 8;
    const KnobLook look { 64.0f, Pointer::none, 36, true };
    return makeStrip (143, frames, [&] (juce::Graphics& g, int k)
    {
        const Point<float> centre (71.5f, 70.0f);
        const auto angle = rotaryAngle (float (k) / float (frames - 1));
        drawShadow (g, centre, look.radius);
        drawBody (g, centre, look, angle);
        drawPointer (g, centre, look, angle);
        // Polyphony grows with the frame: a stack of bars on the cap.
        const int bars = 1 + k;
        const float barW = 7.5f, gap = 2.5f;
        const float total = float (bars) * barW + float (bars - 1) * gap;
        for (int b = 0; b < bars; ++b)
        {
            // Heights grow from 15.25 for the first bar to 38 for the eighth, and every bar's
            // bottom sits 19 px below the centre.
            const auto h = 12.0f + 26.0f * float (b + 1) / 8.0f;
            const auto x = centre.x - total * 0.5f + float (b) * (barW + gap);
            g.setColour (colours::accent.withAlpha (0.9f));
            g.fillRoundedRectangle ({ x, centre.y + 19.0f - h, barW, h }, 1.5f);
        }
    });
}

juce::Image drawVelocityKnobStrip()
{
    constexpr int frames = 10;
    const KnobLook look { 64.0f, Pointer::rimMark, 36, true };
    return makeStrip (143, frames, [&] (juce::Graphics& g, int k)
    {
        const Point<float> centre (71.5f, 70.0f);
        const auto angle = rotaryAngle (float (k) / float (frames - 1));
        drawShadow (g, centre, look.radius);
        drawBody (g, centre, look, angle);
        drawPointer (g, centre, look, angle);
        // A dark copy of the digit, 3 px lower, serves as the shadow of the light digit drawn
        // next.
        drawTextCentred (g, juce::String (k), boldFont (62.0f), centre.translated (0.0f, 3.0f), juce::Colours::black.withAlpha (0.7f));
        drawTextCentred (g, juce::String (k), boldFont (62.0f), centre, juce::Colour (0xfffff4dc));
    });
}

juce::Image drawApplicationIcon (int size)
{
    juce::Image icon (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Graphics g (icon);
    const auto s = float (size);

    // A rounded plate of the panel's metal with its frame line.
    const auto plate = juce::Rectangle<float> (s, s).reduced (s * 0.03f);
    // Every measure scales with size; at 256 the plate is inset by about 7.7 px and its corners
    // have a radius of about 41 px.
    const auto corner = s * 0.16f;
    g.setGradientFill (juce::ColourGradient (colours::panelLight, 0.0f, plate.getY(),
                                             colours::panelDark, 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, corner);
    g.setColour (colours::frameLine);
    g.drawRoundedRectangle (plate.reduced (s * 0.008f), corner, s * 0.016f);

    // The knob, with an amber scale lit up to its pointer.
    const Point<float> centre (s * 0.5f, s * 0.42f);
    const KnobLook look { s * 0.25f, Pointer::line, 36 };
    const auto angle = rotaryAngle (0.7f);
    const auto scaleRadius = look.radius * 1.22f;
    juce::Path dim, lit;
    // The dim arc covers the whole rotary travel and the amber one runs up to the pointer at 0.7
    // of it. Both sit at 1.22 radius, outside the 1.14 radius the shadow reaches.
    dim.addCentredArc (centre.x, centre.y, scaleRadius, scaleRadius, 0.0f, rotaryStart, rotaryEnd, true);
    lit.addCentredArc (centre.x, centre.y, scaleRadius, scaleRadius, 0.0f, rotaryStart, angle, true);
    const juce::PathStrokeType scaleStroke (s * 0.035f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (colours::frameInner);
    g.strokePath (dim, scaleStroke);
    g.setColour (colours::accent);
    g.strokePath (lit, scaleStroke);
    drawShadow (g, centre, look.radius);
    drawBody (g, centre, look, angle);
    drawPointer (g, centre, look, angle);

    // An octave of keys along the bottom.
    const auto keys = juce::Rectangle<float> (plate.getX() + s * 0.12f, s * 0.76f, plate.getWidth() - s * 0.24f, s * 0.13f);
    const int whiteKeys = 7;
    const auto keyWidth = keys.getWidth() / float (whiteKeys);
    for (int k = 0; k < whiteKeys; ++k)
    {
        const auto key = juce::Rectangle<float> (keys.getX() + float (k) * keyWidth, keys.getY(), keyWidth, keys.getHeight())
                             .reduced (s * 0.004f, 0.0f);
        g.setColour (k == 4 ? colours::accent : colours::legend);
        g.fillRoundedRectangle (key, s * 0.008f);
    }
    // The black keys sit over the boundaries after white keys 0, 1, 3, 4 and 5 and skip those
    // after 2 and 6, which gives the two-and-three grouping.
    for (int k : { 0, 1, 3, 4, 5 })
    {
        // Each black key is 0.6 key wide and starts 0.3 key before its boundary, so it is centred
        // on that boundary.
        const auto x = keys.getX() + float (k + 1) * keyWidth - keyWidth * 0.3f;
        g.setColour (colours::titleBand);
        g.fillRoundedRectangle ({ x, keys.getY(), keyWidth * 0.6f, keys.getHeight() * 0.62f }, s * 0.006f);
    }

    return icon;
}
}
