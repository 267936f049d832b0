/*
 * Renders the main panel's background art into a fixed-size image, along with the logo lettering
 * that the about picture also uses. drawPanelBackground paints in a set order, each layer over the
 * last: brushed metal and the top bar, the groove between head and body, section frames, the scope
 * bezel, the logo, and the keyboard bed. It then adds the print around each control, the free
 * legends and the corner screws. All positions come from the layout tables and fixed areas, so
 * moving a control in the editor's table also moves its print. Fonts, colours, Noise, screws,
 * icons and the text helpers come from the shared style code.
 */
#include "PanelArt.h"

#include "PanelLayout.h"
#include "SkinIcons.h"
#include "SkinStyle.h"

namespace skin
{
namespace
{
    using juce::Point;
    using juce::Rectangle;

    // Cap height in pixels for control labels; section titles use the same size but are kerned
    // wider.
    constexpr float labelHeight = 11.5f;
    constexpr float titleHeight = 11.5f;

    void drawLabel (juce::Graphics& g, const juce::String& text, Point<float> centre)
    {
        drawTextCentred (g, text, condensedBoldFont (labelHeight).withExtraKerningFactor (0.04f), centre, colours::legend);
    }

    // Paints a vertical gradient, then one 1-pixel line per pixel row, each lightened or darkened
    // by its own noise value, to give a brushed grain.
    void drawMetalBackground (juce::Graphics& g, Rectangle<float> area)
    {
        g.setGradientFill (juce::ColourGradient (colours::panelLight, 0.0f, area.getY(),
                                                 colours::panelDark, 0.0f, area.getBottom(), false));
        g.fillRect (area);

        // Fine horizontal brushing, the same grain on every run.
        Noise noise (0x4b6f7276u);
        for (int y = (int) area.getY(); y < (int) area.getBottom(); ++y)
        {
            const auto n = noise.next();
            // Rows whose noise is above 0.5 go white and the rest go black. If next() returns
            // values from 0 to 1, the alpha runs from 0.018 at the midpoint to 0.028 at either
            // end, so the grain stays faint.
            g.setColour ((n > 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha (0.018f + 0.02f * std::abs (n - 0.5f)));
            g.fillRect (area.getX(), float (y), area.getWidth(), 1.0f);
        }
    }

    // Draws a shaded box with a light outer line and a dark inner line, then a title band if the
    // section has a title. A section whose title is empty, such as the head plate, gets only the
    // box.
    void drawSection (juce::Graphics& g, const Section& section)
    {
        const auto box = section.area;
        g.setColour (juce::Colours::black.withAlpha (0.28f));
        g.fillRoundedRectangle (box, 5.0f);
        g.setColour (colours::frameLine);
        g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (box.reduced (1.5f), 4.0f, 1.0f);

        if (juce::String (section.title).isEmpty())
            return;

        // The band is 17 pixels tall across the top of the box. Only its two top corners are
        // rounded, so its square bottom edge meets the box interior.
        const auto band = box.reduced (2.0f).withHeight (17.0f);
        juce::Path bandPath;
        bandPath.addRoundedRectangle (band.getX(), band.getY(), band.getWidth(), band.getHeight(), 3.5f, 3.5f,
                                      true, true, false, false);
        g.setColour (colours::titleBand);
        g.fillPath (bandPath);
        drawTextCentred (g, section.title, condensedBoldFont (titleHeight).withExtraKerningFactor (0.16f),
                         band.getCentre().translated (0.0f, 0.5f), colours::title);
    }

    // Draws count ticks spread evenly over the rotary sweep. Position p runs from 0 to 1 in steps
    // of 1/(count-1). The ends are always major, and the middle tick is major too when count is
    // odd. Major ticks reach one pixel further out and are 1.3 times wider. With count 11, p steps
    // by 0.1 and ticks 0, 5 and 10 are major. With count 10, only the two ends are major.
    void drawTicks (juce::Graphics& g, Point<float> centre, float inner, float outer, int count,
                    bool markCentre, float width)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto p = float (i) / float (count - 1);
            const bool major = i == 0 || i == count - 1 || (count % 2 == 1 && i == count / 2);
            // For a bipolar knob, the middle tick (index count/2) takes the title colour as a
            // centre mark. This check comes before the major check when picking the colour.
            const bool centreMark = markCentre && i == count / 2;
            const auto a = rotaryAngle (p);
            g.setColour (centreMark ? colours::title : major ? colours::legend : colours::legendDim);
            g.drawLine ({ pointOnCircle (centre, inner, a), pointOnCircle (centre, major ? outer + 1.0f : outer, a) },
                        major ? width * 1.3f : width);
        }
    }

    // A dark inset: a faint white copy one pixel lower shows as a highlight along the bottom edge
    // once the dark shape is drawn over it.
    void drawRecess (juce::Graphics& g, Rectangle<float> area, float corner)
    {
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRoundedRectangle (area.translated (0.0f, 1.0f), corner);
        g.setColour (juce::Colour (0xff0d0c0b));
        g.fillRoundedRectangle (area, corner);
    }

    // Puts one dot and one legend at each position of a switch knob. The number of legends sets
    // the angle step. An id with no legends draws nothing.
    void drawSwitchLegends (juce::Graphics& g, const ControlPlace& c)
    {
        const auto centre = c.area.getCentre();
        const auto legends = switchLegends (c.id);
        for (int k = 0; k < (int) legends.size(); ++k)
        {
            const auto a = juce::degreesToRadians (switchAngle (k, (int) legends.size()));
            g.setColour (colours::legendDim);
            g.fillEllipse (Rectangle<float> (2.2f, 2.2f).withCentre (pointOnCircle (centre, 21.5f, a)));
            // Legends stand clear of the marks: pushed out by half their width at the sides.
            const bool icon = legends[k].startsWith ("~");
            const auto font = condensedBoldFont (9.5f);
            const auto halfWidth = icon ? 5.5f : font.getStringWidthFloat (legends[k]) * 0.5f;
            // The sideways push scales with sin(a), so a legend where sin is ±1 moves its full
            // half-width plus one pixel, and one where sin is 0 keeps its x. The -cos(a)·3 term
            // shifts legends vertically by up to 3 pixels.
            const auto at = pointOnCircle (centre, 26.5f, a).translated (std::sin (a) * (halfWidth + 1.0f), -std::cos (a) * 3.0f);
            if (icon)
                drawIcon (g, legends[k].substring (1), Rectangle<float> (11.0f, 7.5f).withCentre (at), colours::legend, 1.3f);
            else
                drawTextCentred (g, legends[k], font, at, colours::legend);
        }
    }

    // Draws 11 tick marks above the fader area, a recessed slot along its centre line, and the
    // label right-aligned in a 40-pixel box that ends 4 pixels left of the area.
    void drawSliderTrack (juce::Graphics& g, const ControlPlace& c)
    {
        const auto y = c.area.getCentreY();
        const auto left = c.area.getX() + 5.0f, right = c.area.getRight() - 5.0f;
        for (int i = 0; i <= 10; ++i)
        {
            const auto x = left + (right - left) * float (i) / 10.0f;
            // Ticks 0, 5 and 10 are major: taller and thicker.
            const bool major = i % 5 == 0;
            g.setColour (major ? colours::legend : colours::legendDim);
            g.drawLine (x, c.area.getY() - (major ? 4.0f : 2.5f), x, c.area.getY() - 0.5f, major ? 1.2f : 0.9f);
        }
        // The slot runs 3 pixels past the outer ticks on each side and is 5 pixels tall, centred
        // on the area's middle.
        drawRecess (g, Rectangle<float> (left - 3.0f, y - 2.5f, right - left + 6.0f, 5.0f), 2.5f);
        drawTextInBox (g, c.label, condensedBoldFont (labelHeight), Rectangle<float> (c.area.getX() - 44.0f, y - 6.0f, 40.0f, 12.0f),
                       juce::Justification::centredRight, colours::legend);
    }

    // Draws the print for one control in two steps: first the marks for its kind, then its label
    // according to labelPlace.
    void drawControlPrint (juce::Graphics& g, const ControlPlace& c)
    {
        const auto centre = c.area.getCentre();
        switch (c.kind)
        {
            case ControlKind::knob:
            case ControlKind::bipolarKnob:
                drawTicks (g, centre, 21.5f, 24.5f, 11, c.kind == ControlKind::bipolarKnob, 1.0f);
                break;
            case ControlKind::switchKnob:
                drawSwitchLegends (g, c);
                break;
            case ControlKind::largeKnob:
                // A large knob with 10 positions gets 10 ticks, with only the two ends major. Any
                // other count, such as the 8-position voices knob, gets 17 ticks, and 0, 8 and 16
                // are major.
                drawTicks (g, centre, 25.0f, 27.5f, c.positions == 10 ? 10 : 17, false, 1.1f);
                break;
            case ControlKind::quality:
                drawRecess (g, c.area.expanded (2.0f), 4.0f);
                break;
            case ControlKind::slider:
                drawSliderTrack (g, c);
                break;
            case ControlKind::toggle:
                drawRecess (g, c.area.expanded (1.5f), 3.0f);
                break;
            case ControlKind::presence:
                // The presence recess is widened 2 pixels each side and shortened 6 pixels at top
                // and bottom.
                drawRecess (g, c.area.expanded (2.0f, 0.0f).withTrimmedTop (6.0f).withTrimmedBottom (6.0f), 4.0f);
                break;
            case ControlKind::lamp:
                g.setColour (juce::Colour (0xff8a8176));
                g.fillEllipse (c.area.expanded (2.0f));
                g.setColour (juce::Colour (0xff0b0a09));
                g.fillEllipse (c.area.expanded (0.5f));
                break;
            case ControlKind::meter:
            case ControlKind::readout:
                // Meters and readouts get a lower highlight, a dark bezel 2.5 pixels out, and a
                // glass face 1 pixel out.
                g.setColour (juce::Colours::white.withAlpha (0.1f));
                g.fillRoundedRectangle (c.area.expanded (2.5f).translated (0.0f, 1.0f), 3.0f);
                g.setColour (juce::Colour (0xff3a342e));
                g.fillRoundedRectangle (c.area.expanded (2.5f), 3.0f);
                g.setColour (colours::glass);
                g.fillRoundedRectangle (c.area.expanded (1.0f), 2.0f);
                break;
        }

        switch (c.labelPlace)
        {
            case LabelPlace::below:
            {
                // The label's centre sits below the area's bottom edge: 12 pixels for large knobs,
                // 9 for toggles, 11.5 for all others.
                const float gap = c.kind == ControlKind::largeKnob ? 12.0f : c.kind == ControlKind::toggle ? 9.0f : 11.5f;
                drawLabel (g, c.label, { centre.x, c.area.getBottom() + gap });
                break;
            }
            case LabelPlace::right:
                drawTextInBox (g, c.label, condensedBoldFont (labelHeight),
                               Rectangle<float> (c.area.getRight() + 6.0f, centre.y - 6.0f, 80.0f, 12.0f),
                               juce::Justification::centredLeft, colours::legend);
                break;
            case LabelPlace::none:
                break;
        }
    }

    // Draws the oscilloscope: a shadowed bezel 5 pixels around the screen and a radial glow from
    // the screen's centre to its corner. It then adds a 10 × 4 graticule and a reflection over the
    // top half.
    void drawScope (juce::Graphics& g)
    {
        const auto screen = areas::scope;
        const auto bezel = screen.expanded (5.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (bezel.translated (0.0f, 1.5f), 6.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a433c), 0.0f, bezel.getY(),
                                                 juce::Colour (0xff1f1c19), 0.0f, bezel.getBottom(), false));
        g.fillRoundedRectangle (bezel, 6.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff14170f), screen.getCentreX(), screen.getCentreY(),
                                                 juce::Colour (0xff070806), screen.getX(), screen.getY(), true));
        g.fillRoundedRectangle (screen, 3.0f);

        g.setColour (juce::Colour (0x22e8d9a0));
        for (int i = 1; i < 10; ++i)
        {
            const auto x = screen.getX() + screen.getWidth() * float (i) / 10.0f;
            g.drawLine (x, screen.getY() + 2.0f, x, screen.getBottom() - 2.0f, 0.8f);
        }
        for (int i = 1; i < 4; ++i)
        {
            const auto y = screen.getY() + screen.getHeight() * float (i) / 4.0f;
            // The middle horizontal line (i == 2) is drawn slightly thicker as the zero line.
            g.drawLine (screen.getX() + 2.0f, y, screen.getRight() - 2.0f, y, i == 2 ? 1.0f : 0.8f);
        }
        // Glass reflection across the upper part.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.06f), 0.0f, screen.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, screen.getCentreY(), false));
        g.fillRoundedRectangle (screen.withHeight (screen.getHeight() * 0.5f), 3.0f);
    }

    // The bed starts 10 pixels above the keys and ends at the top bar's top edge, since height =
    // topBar.y − keys.y + 10. It overhangs the keys by 12 pixels on each side.
    void drawKeyboardBed (juce::Graphics& g)
    {
        const auto keys = areas::keyboard;
        const auto bed = Rectangle<float> (keys.getX() - 12.0f, keys.getY() - 10.0f, keys.getWidth() + 24.0f,
                                           areas::topBar.getY() - keys.getY() + 10.0f);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        // The light copy sits one pixel higher, so after the dark bed covers it only a 1-pixel lip
        // shows along the top.
        g.fillRoundedRectangle (bed.translated (0.0f, -1.0f), 6.0f);
        g.setColour (juce::Colour (0xff0c0b0a));
        g.fillRoundedRectangle (bed, 6.0f);
        // Cheeks beside the keys, in dark wood.
        for (auto cheek : { Rectangle<float> (bed.getX() + 3.0f, bed.getY() + 3.0f, 8.0f, bed.getHeight() - 3.0f),
                            Rectangle<float> (bed.getRight() - 11.0f, bed.getY() + 3.0f, 8.0f, bed.getHeight() - 3.0f) })
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a2e1c), cheek.getX(), 0.0f,
                                                     juce::Colour (0xff2a1a10), cheek.getRight(), 0.0f, false));
            g.fillRoundedRectangle (cheek, 2.0f);
        }
        // Felt strip along the back of the keys.
        g.setColour (juce::Colour (0xff5e1612));
        g.fillRect (keys.getX(), keys.getY() - 5.0f, keys.getWidth(), 5.0f);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRect (keys.getX(), keys.getY() - 1.0f, keys.getWidth(), 1.0f);
    }
}

// Measures the name and its suffix at 100 pixels, then rescales. The width-fit height is 100 ×
// area width / measured width, and the height fit is what is left after the tagline allowance. The
// smaller of the two is used. For the panel the area is 310 × 84, so tagHeight is 10.92 and the
// height fit is (84 − 24.02) × 1.05 ≈ 63.
void drawLogo (juce::Graphics& g, Rectangle<float> area, bool withTagline)
{
    const juce::String name ("Korvane"), suffix ("-bis");
    const auto tagHeight = withTagline ? area.getHeight() * 0.13f : 0.0f;
    auto font = boldFont (100.0f).withExtraKerningFactor (-0.02f);
    const auto fullWidth = font.getStringWidthFloat (name + suffix);
    // The width fit assumes text width grows in proportion to font height.
    const auto height = juce::jmin (100.0f * area.getWidth() / fullWidth, (area.getHeight() - tagHeight * 2.2f) * 1.05f);
    font = font.withHeight (height);
    const auto nameWidth = font.getStringWidthFloat (name);
    const auto totalWidth = font.getStringWidthFloat (name + suffix);
    const auto left = area.getCentreX() - totalWidth * 0.5f;
    // The letters are centred in the space above the tagline allowance; with no tagline, tagHeight
    // is 0 and they are centred in the whole area.
    const auto cy = area.getY() + (area.getHeight() - tagHeight * 1.8f) * 0.5f;

    // Engraved: a dark cut below, the metal-filled letters above.
    drawTextCentred (g, name, font, { left + nameWidth * 0.5f, cy + height * 0.025f }, juce::Colours::black.withAlpha (0.7f));
    drawTextCentred (g, name, font, { left + nameWidth * 0.5f, cy }, juce::Colour (0xfff0e6d4));
    // The name and the suffix are drawn separately so the suffix can take the title colour. The
    // suffix is centred just after the name's measured width.
    const auto suffixWidth = totalWidth - nameWidth;
    drawTextCentred (g, suffix, font, { left + nameWidth + suffixWidth * 0.5f, cy + height * 0.025f }, juce::Colours::black.withAlpha (0.7f));
    drawTextCentred (g, suffix, font, { left + nameWidth + suffixWidth * 0.5f, cy }, colours::title);

    if (withTagline)
    {
        const auto lineY = cy + height * 0.42f + tagHeight * 0.3f;
        g.setColour (colours::title.withAlpha (0.8f));
        // The rule under the letters is 2.5% of the letter height thick, but never less than 1
        // pixel.
        g.fillRect (left, lineY, totalWidth, juce::jmax (1.0f, height * 0.025f));
        drawTextCentred (g, "VIRTUAL  ANALOG  SYNTHESIZER",
                         condensedBoldFont (tagHeight).withExtraKerningFactor (0.25f),
                         { area.getCentreX(), lineY + tagHeight * 1.2f }, colours::legendDim);
    }
}

// The image is created cleared, and every layer is painted in order onto it. A later step covers
// an earlier one where they overlap, so reordering these calls changes what shows.
juce::Image drawPanelBackground()
{
    juce::Image panel (juce::Image::ARGB, 1065, 752, true, juce::SoftwareImageType());
    juce::Graphics g (panel);

    drawMetalBackground (g, { 0.0f, 0.0f, 1065.0f, areas::topBar.getY() });
    g.setColour (colours::topBar);
    g.fillRect (areas::topBar);
    g.setColour (juce::Colours::black);
    g.fillRect (0.0f, areas::topBar.getY(), 1065.0f, 1.0f);

    // Head and body are one plate, parted by a groove.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The groove sits at y 181–182, between the head plate (which ends at 180) and the body
    // sections (which start at 188). A dark line with a light line under it reads as cut into the
    // metal.
    g.fillRect (12.0f, 181.0f, 1041.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (12.0f, 182.0f, 1041.0f, 1.0f);

    for (auto& s : panelSections())
        drawSection (g, s);

    drawScope (g);
    // The right 78 pixels of the logo area are left free of lettering.
    drawLogo (g, areas::logo.withTrimmedRight (78.0f).reduced (6.0f, 8.0f), true);
    drawKeyboardBed (g);

    for (auto& c : labelledControlPlaces())
        drawControlPrint (g, c);

    for (auto& l : panelLegends())
        drawTextCentred (g, l.text, condensedBoldFont (l.height).withExtraKerningFactor (0.06f), l.centre,
                         l.dim ? colours::legendDim : colours::legend);

    // Screws sit 7 pixels in from the left and right edges, at y 7 and y 522. The last argument
    // varies with x, so the left and right screws are not drawn identically.
    for (auto p : { Point<float> (7.0f, 7.0f), Point<float> (1058.0f, 7.0f), Point<float> (7.0f, 522.0f),
                    Point<float> (1058.0f, 522.0f) })
        drawScrew (g, p, 4.0f, 0.6f + p.x * 0.001f);

    return panel;
}
}
