/*
 * Paints the standalone art images: the keys-and-mouse cheat sheet, the about picture, a honeycomb
 * tile, the drop-to-delete target and the padlock in open and closed states. Each public function
 * creates its own cleared image, draws on it with a local Graphics and returns it; no state is
 * shared between them. The drawing helpers work in each image's own pixels and are sized for large
 * images that are displayed scaled down. The honeycomb uses a seeded Noise, so it looks the same
 * on every run.
 */
#include "SheetArt.h"

#include "PanelArt.h"
#include "SkinStyle.h"

namespace skin
{
namespace
{
    using juce::Point;
    using juce::Rectangle;

    // Makes a transparent ARGB image with software pixel storage.
    juce::Image blank (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    }

    // ---- cheat sheet pieces, in sheet pixels (the sheet is seen at about 0.28)

    void drawKeyCap (juce::Graphics& g, Rectangle<float> key, const juce::String& text)
    {
        // The shadow is the cap's own shape moved 12 pixels down. The top face is inset 16 pixels
        // and trimmed 14 more at the bottom, so a thicker front lip shows below it. For a 190-tall
        // key, the face is 144 tall and the text height is min(64, 72) = 64.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRoundedRectangle (key.translated (0.0f, 12.0f), 22.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8d857a), 0.0f, key.getY(),
                                                 juce::Colour (0xff4a443e), 0.0f, key.getBottom(), false));
        g.fillRoundedRectangle (key, 22.0f);
        const auto top = key.reduced (16.0f).withTrimmedBottom (14.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9e3d8), 0.0f, top.getY(),
                                                 juce::Colour (0xffbdb5a8), 0.0f, top.getBottom(), false));
        g.fillRoundedRectangle (top, 16.0f);
        drawTextCentred (g, text, boldFont (juce::jmin (64.0f, top.getHeight() * 0.5f)), top.getCentre(), juce::Colour (0xff1c1916));
    }

    enum class Button { left, right };

    // The body takes 62% of the area's width at full height. A corner radius of 48% of that width
    // makes it close to a capsule. The top 42% is split into two buttons, and only the chosen one
    // is filled with the accent colour.
    void drawMouse (juce::Graphics& g, Rectangle<float> area, Button lit, const juce::String& badge, bool dragArrows)
    {
        const auto body = area.withSizeKeepingCentre (area.getWidth() * 0.62f, area.getHeight());
        juce::Path shell;
        shell.addRoundedRectangle (body, body.getWidth() * 0.48f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillPath (shell, juce::AffineTransform::translation (0.0f, 12.0f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdcd5c9), body.getX(), body.getY(),
                                                 juce::Colour (0xff8d857a), body.getRight(), body.getBottom(), false));
        g.fillPath (shell);

        const auto buttonsBottom = body.getY() + body.getHeight() * 0.42f;
        Rectangle<float> half (body.getX(), body.getY(), body.getWidth() * 0.5f, buttonsBottom - body.getY());
        const auto litHalf = lit == Button::left ? half : half.withX (body.getCentreX());
        {
            // Clipping to the shell keeps the square fill of the lit button inside the rounded
            // top. The saved state restores the clip before the outlines are drawn.
            juce::Graphics::ScopedSaveState s (g);
            g.reduceClipRegion (shell);
            g.setColour (colours::accent);
            g.fillRect (litHalf);
        }
        g.setColour (juce::Colour (0xff2a2622));
        g.drawLine (body.getCentreX(), body.getY(), body.getCentreX(), buttonsBottom, 8.0f);
        g.drawLine (body.getX(), buttonsBottom, body.getRight(), buttonsBottom, 8.0f);
        g.strokePath (shell, juce::PathStrokeType (8.0f));

        if (badge.isNotEmpty())
        {
            // A badge longer than two characters uses a smaller font. The pill is at least 130
            // wide and is centred 30% of its width past the body's right edge, so it overlaps the
            // body's corner.
            const auto font = boldFont (badge.length() > 2 ? 44.0f : 70.0f);
            const auto w = juce::jmax (130.0f, font.getStringWidthFloat (badge) + 50.0f);
            const auto b = Rectangle<float> (w, 130.0f).withCentre ({ body.getRight() + w * 0.3f,
                                                                      body.getY() + 40.0f });
            g.setColour (colours::accent);
            g.fillRoundedRectangle (b, 65.0f);
            g.setColour (juce::Colour (0xff1c1916));
            g.drawRoundedRectangle (b, 65.0f, 6.0f);
            drawTextCentred (g, badge, font, b.getCentre(), juce::Colour (0xff1c1916));
        }
        if (dragArrows)
        {
            const auto x = body.getRight() + 90.0f;
            g.setColour (colours::legend);
            juce::Path arrow;
            // Two arrows share a tail at the body's vertical centre, one pointing up past the
            // body's top and one pointing down past its bottom, 90 pixels to its right.
            arrow.addArrow ({ x, body.getCentreY(), x, body.getY() - 10.0f }, 14.0f, 50.0f, 44.0f);
            arrow.addArrow ({ x, body.getCentreY(), x, body.getBottom() + 10.0f }, 14.0f, 50.0f, 44.0f);
            g.fillPath (arrow);
        }
    }

    void drawPlus (juce::Graphics& g, Point<float> centre)
    {
        drawTextCentred (g, "+", boldFont (110.0f), centre, colours::legendDim);
    }

    struct SheetRow
    {
        const char* heading;
        std::initializer_list<const char*> lines;
    };

    // Uses a fixed step per line, so long strings are not wrapped. They are fitted into their
    // 66-pixel box by drawTextInBox.
    void drawRowText (juce::Graphics& g, const SheetRow& row, Rectangle<float> area)
    {
        // Heading and lines as one block, centred in the row.
        constexpr float headingStep = 100.0f, lineStep = 66.0f;
        // Three lines give 100 + 3 × 66 = 298 pixels. This fits inside the 312-pixel text area the
        // cheat sheet passes in.
        const auto blockHeight = headingStep + lineStep * float (row.lines.size());
        auto y = area.getCentreY() - blockHeight * 0.5f;
        drawTextInBox (g, row.heading, boldFont (80.0f), { area.getX(), y, area.getWidth(), headingStep },
                       juce::Justification::centredLeft, colours::title);
        y += headingStep;
        for (auto* line : row.lines)
        {
            drawTextInBox (g, line, regularFont (54.0f), { area.getX(), y, area.getWidth(), lineStep },
                           juce::Justification::centredLeft, colours::legend);
            y += lineStep;
        }
    }

    // ---- honeycomb

    juce::Path hexagon (Point<float> centre, float radius)
    {
        juce::Path p;
        for (int i = 0; i < 6; ++i)
        {
            // The first vertex is at angle 0, to the right of the centre. Stepping by 60° gives a
            // hexagon with flat top and bottom edges.
            const auto a = juce::MathConstants<float>::pi / 3.0f * float (i);
            const Point<float> v (centre.x + radius * std::cos (a), centre.y + radius * std::sin (a));
            if (i == 0) p.startNewSubPath (v); else p.lineTo (v);
        }
        p.closeSubPath();
        return p;
    }

    // Lays flat-topped hexagons in columns 1.5 radius apart, with rows √3 radius apart. Odd
    // columns are shifted down half a row so the cells interlock. The loops start one row above
    // the area and run one radius and one row past its edges, so partial cells cover every border.
    void drawHoneycomb (juce::Graphics& g, Rectangle<float> area, float radius, juce::uint32 seed)
    {
        Noise noise (seed);
        const auto dx = radius * 1.5f;
        const auto dy = radius * std::sqrt (3.0f);
        int column = 0;
        for (float x = area.getX(); x < area.getRight() + radius; x += dx, ++column)
        {
            const auto offset = (column % 2 == 1) ? dy * 0.5f : 0.0f;
            for (float y = area.getY() - dy + offset; y < area.getBottom() + dy; y += dy)
            {
                // The cell is drawn at 90% of the lattice radius, which leaves a gap between
                // neighbours.
                const auto cell = hexagon ({ x, y }, radius * 0.9f);
                const auto glow = noise.next();
                // Each cell gets one noise value. Squaring it means most cells stay near the dark
                // base colour and only a few glow warm. The same value also raises the edge's
                // opacity.
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3129).interpolatedWith (juce::Colour (0xff6a4a22), glow * glow),
                                                         x, y - radius, juce::Colour (0xff17130f), x, y + radius, false));
                g.fillPath (cell);
                g.setColour (juce::Colour (0xff8a6a3a).withAlpha (0.35f + 0.4f * glow));
                g.strokePath (cell, juce::PathStrokeType (radius * 0.06f));
            }
        }
    }
}

// Draws a 2110 × 2100 sheet with five rows, each 352 pixels tall, from y 290 to y 2050. The left
// 880 pixels of a row hold the input art, and the text starts 920 pixels in.
juce::Image drawCheatSheet()
{
    auto sheet = blank (2110, 2100);
    juce::Graphics g (sheet);
    const Rectangle<float> all (0.0f, 0.0f, 2110.0f, 2100.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2f2924), 0.0f, 0.0f, juce::Colour (0xff181512), 0.0f, 2100.0f, false));
    g.fillRoundedRectangle (all, 40.0f);
    g.setColour (colours::title);
    g.drawRoundedRectangle (all.reduced (12.0f), 34.0f, 10.0f);

    drawTextCentred (g, "Cheatsheet Keys+Mouse", boldFont (130.0f), { 1055.0f, 150.0f }, colours::title);
    g.setColour (colours::frameLine);
    g.fillRect (120.0f, 250.0f, 1870.0f, 5.0f);

    // The order of these rows must match the cases in the switch below. The loop runs exactly five
    // times over this array.
    static const SheetRow rows[] = {
        { "Fine adjustment", { "Ctrl-click and drag a control", "(Mac: Command-click,", "some systems: Alt-click)" } },
        { "Translate a tooltip", { "Ctrl+Shift, click and hold a control", "(Mac: Command+Shift): its tooltip", "is copied for the on-line translator" } },
        { "Reset to default", { "Double-click a control to set", "it back to its default value" } },
        { "MIDI learn", { "Right-click a control to open", "its MIDI learn menu" } },
        { "Renaming a program", { "After typing the new name,", "press Enter to keep it" } },
    };

    constexpr float rowTop = 290.0f, rowHeight = 352.0f;
    for (int i = 0; i < 5; ++i)
    {
        const Rectangle<float> row (80.0f, rowTop + rowHeight * float (i), 1950.0f, rowHeight);
        // Even rows get a faint tint to set them apart from the odd rows.
        if (i % 2 == 0)
        {
            g.setColour (juce::Colours::white.withAlpha (0.04f));
            g.fillRoundedRectangle (row.reduced (0.0f, 10.0f), 24.0f);
        }
        const auto art = row.withWidth (880.0f).reduced (20.0f, 40.0f);
        // Keys are 190 tall, 40 pixels below the top of the art area. The mouse is 270 wide and
        // runs 5 pixels past the art area at top and bottom.
        const auto key = [&] (float x, float w) { return Rectangle<float> (x, art.getY() + 40.0f, w, 190.0f); };
        const auto mouse = [&] (float x) { return Rectangle<float> (x, art.getY() - 5.0f, 270.0f, art.getHeight() + 10.0f); };
        switch (i)
        {
            case 0:
                drawKeyCap (g, key (art.getX(), 250.0f), "Ctrl");
                drawPlus (g, { art.getX() + 320.0f, art.getCentreY() });
                drawMouse (g, mouse (art.getX() + 400.0f), Button::left, {}, true);
                break;
            case 1:
                drawKeyCap (g, key (art.getX(), 200.0f), "Ctrl");
                drawPlus (g, { art.getX() + 232.0f, art.getCentreY() });
                drawKeyCap (g, key (art.getX() + 262.0f, 230.0f), "Shift");
                drawPlus (g, { art.getX() + 530.0f, art.getCentreY() });
                drawMouse (g, mouse (art.getX() + 535.0f), Button::left, "hold", false);
                break;
            case 2:
                drawMouse (g, mouse (art.getX() + 300.0f), Button::left, "2x", false);
                break;
            case 3:
                drawMouse (g, mouse (art.getX() + 300.0f), Button::right, {}, false);
                break;
            case 4:
                drawKeyCap (g, key (art.getX() + 200.0f, 330.0f), "Enter");
                break;
        }
        drawRowText (g, rows[i], row.withTrimmedLeft (920.0f).reduced (0.0f, 20.0f));
    }
    return sheet;
}

// Draws a 1056 × 400 picture: a dim honeycomb over the top 200 pixels, faded into the dark
// background from y 120 to y 300. On top go the logo, a filtered saw wave, and a frame with
// screws.
juce::Image drawAboutPicture()
{
    auto picture = blank (1056, 400);
    juce::Graphics g (picture);
    const Rectangle<float> all (0.0f, 0.0f, 1056.0f, 400.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a332d), 0.0f, 0.0f, juce::Colour (0xff141210), 0.0f, 400.0f, false));
    g.fillRect (all);
    {
        // The saved state undoes the 0.18 opacity once the honeycomb is drawn, so later layers are
        // drawn at full strength.
        juce::Graphics::ScopedSaveState s (g);
        g.setOpacity (0.18f);
        drawHoneycomb (g, all.withTrimmedBottom (200.0f), 26.0f, 0x61626f75u);
    }
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.0f, 120.0f, juce::Colour (0xff141210), 0.0f, 300.0f, false));
    g.fillRect (all.withTrimmedTop (120.0f));

    // The logo keeps to the upper left: the about screen prints the credits and
    // the version into the area from (449, 123) to (869, 263).
    drawLogo (g, { 40.0f, 22.0f, 560.0f, 96.0f }, true);

    // A saw wave through a low-pass filter: the synth's own voice, drawn.
    juce::Path wave;
    float smoothed = 0.0f;
    // Runs a one-pole low-pass over a saw that falls from +1 to −1 every 150 steps. The first 200
    // steps only settle the filter and are not plotted, so the drawn curve has no start-up ramp.
    // The plotted x runs from 78 to 978.
    for (int i = -200; i <= 900; ++i)
    {
        const auto phase = std::fmod (float (i + 200) / 150.0f, 1.0f);
        smoothed += 0.12f * ((1.0f - 2.0f * phase) - smoothed);
        if (i < 0)
            continue;
        const auto x = 78.0f + float (i);
        const auto y = 330.0f - 26.0f * smoothed;
        if (i == 0) wave.startNewSubPath (x, y); else wave.lineTo (x, y);
    }
    // A wide, faint stroke goes under a thin, bright one to make a glow.
    g.setColour (colours::accent.withAlpha (0.18f));
    g.strokePath (wave, juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (colours::accent.withAlpha (0.9f));
    g.strokePath (wave, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (colours::frameLine);
    g.drawRect (all, 2.0f);
    // The screw's last argument varies with y, so the top and bottom screws differ.
    for (auto p : { Point<float> (14.0f, 14.0f), Point<float> (1042.0f, 14.0f), Point<float> (14.0f, 386.0f), Point<float> (1042.0f, 386.0f) })
        drawScrew (g, p, 6.0f, 0.5f + p.y * 0.002f);
    return picture;
}

juce::Image drawHoneycombTile()
{
    auto tile = blank (1180, 196);
    juce::Graphics g (tile);
    g.setColour (juce::Colour (0xff100e0c));
    g.fillAll();
    drawHoneycomb (g, { 0.0f, 0.0f, 1180.0f, 196.0f }, 30.0f, 0x686f6e79u);
    return tile;
}

// The border is inset 1 pixel so that its stroke stays inside the 290 × 93 image.
juce::Image drawDeleteTarget()
{
    auto image = blank (290, 93);
    juce::Graphics g (image);
    const Rectangle<float> all (1.0f, 1.0f, 288.0f, 91.0f);
    g.setColour (juce::Colour (0xff2a1512));
    g.fillRoundedRectangle (all, 8.0f);
    g.setColour (juce::Colour (0xffc8503a));
    g.drawRoundedRectangle (all.reduced (1.5f), 7.0f, 3.0f);

    // A bin: lid, handle and ribbed body.
    const Rectangle<float> body (30.0f, 30.0f, 44.0f, 50.0f);
    juce::Path bin;
    bin.startNewSubPath (body.getX(), body.getY());
    bin.lineTo (body.getRight(), body.getY());
    // The bin's body narrows by 5 pixels on each side at the bottom. Three ribs sit at its quarter
    // widths.
    bin.lineTo (body.getRight() - 5.0f, body.getBottom());
    bin.lineTo (body.getX() + 5.0f, body.getBottom());
    bin.closeSubPath();
    g.setColour (juce::Colour (0xffe8dcc8));
    g.strokePath (bin, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered));
    for (int i = 1; i <= 3; ++i)
    {
        const auto x = body.getX() + body.getWidth() * float (i) / 4.0f;
        g.drawLine (x, body.getY() + 8.0f, x, body.getBottom() - 8.0f, 3.0f);
    }
    // The lid overhangs the body by 6 pixels on each side. The handle sits on the lid.
    g.fillRoundedRectangle ({ body.getX() - 6.0f, body.getY() - 10.0f, body.getWidth() + 12.0f, 6.0f }, 2.0f);
    g.fillRoundedRectangle ({ body.getCentreX() - 9.0f, body.getY() - 16.0f, 18.0f, 6.0f }, 2.0f);

    drawTextInBox (g, "DROP TO", boldFont (26.0f), { 92.0f, 12.0f, 190.0f, 34.0f }, juce::Justification::centredLeft, juce::Colour (0xffe8dcc8));
    drawTextInBox (g, "DELETE", boldFont (30.0f), { 92.0f, 46.0f, 190.0f, 36.0f }, juce::Justification::centredLeft, juce::Colour (0xffff7a5a));
    return image;
}
// The shackle is stroked before the body is filled, so the body hides the shackle's feet.
juce::Image drawPadlock (bool open)
{
    // Drawn large and shown at 32 x 28: strokes of about 40 pixels stay visible.
    auto image = blank (480, 416);
    juce::Graphics g (image);
    const Rectangle<float> body (70.0f, 190.0f, 340.0f, 216.0f);

    // The shackle: a bow over the body, lifted and turned aside when open.
    juce::Path shackle;
    const float radius = 105.0f, lift = open ? 20.0f : 0.0f;
    // Closed, the bow's left leg is at 240 − 105 = 135 and its right leg is at 345; both reach
    // down to y 200 inside the body. Open, the bow shifts 75 pixels right and 20 pixels up. Its
    // right leg then stops at y 170, above the body's top at 190, so it hangs free.
    const float left = body.getCentreX() - radius + (open ? 75.0f : 0.0f);
    shackle.startNewSubPath (left, body.getY() + 10.0f - (open ? lift : 0.0f));
    shackle.lineTo (left, 150.0f - lift);
    // The angles run from −π/2 to π/2 through zero, so the arc goes over the top of its centre
    // from the left leg to the right leg.
    shackle.addCentredArc (left + radius, 150.0f - lift, radius, radius, 0.0f,
                           -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    shackle.lineTo (left + 2.0f * radius, open ? 150.0f - lift + 40.0f : body.getY() + 10.0f);
    g.setColour (juce::Colour (0xffc0c0c0));
    g.strokePath (shackle, juce::PathStrokeType (40.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (juce::Colour (open ? 0xff55ff00 : 0xffbbaa00));
    g.fillRoundedRectangle (body, 28.0f);

    // The keyhole.
    g.setColour (juce::Colour (0xff202020));
    // The keyhole is a 52-pixel circle with a 24-pixel-wide slot below it that overlaps the
    // circle.
    g.fillEllipse (body.getCentreX() - 26.0f, body.getY() + 56.0f, 52.0f, 52.0f);
    g.fillRect (body.getCentreX() - 12.0f, body.getY() + 90.0f, 24.0f, 70.0f);
    return image;
}
}
