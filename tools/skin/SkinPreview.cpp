/*
 * Builds images for inspecting the skin rather than for shipping it. It assembles a composite of
 * the panel with every labelled control drawn from the catalogue's strips, and also produces
 * scaled copies and crops of that composite, a sheet of strip frames, the about screen and the
 * cheat sheet at its displayed size. All of these read catalogue images through a cache keyed by
 * file name, so each image is drawn at most once per run. renderPreview and renderPreviewDetail
 * rebuild the composite on every call and then resample it through an affine transform.
 */
#include "SkinPreview.h"

#include "KeyArt.h"
#include "PanelLayout.h"
#include "SkinCatalogue.h"
#include "SkinStyle.h"

#include <map>

namespace skin
{
namespace
{
    juce::Image strip (const char* fileName)
    {
        // operator[] inserts a null image for an unseen name, and isNull then triggers the
        // drawing. The name has to be a catalogue entry, because the result of findSpec is
        // dereferenced directly.
        static std::map<juce::String, juce::Image> drawn;
        auto& image = drawn[fileName];
        if (image.isNull())
            image = findSpec (fileName)->draw();
        return image;
    }

    juce::Image frameOf (const juce::Image& image, int frames, int k)
    {
        // Frames are stacked vertically with equal heights, using integer division. For
        // knob_standard, 3458 / 91 = 38, so frame 45 starts at y = 1710.
        const auto h = image.getHeight() / frames;
        return image.getClippedImage ({ 0, k * h, image.getWidth(), h });
    }

    void drawFrameInto (juce::Graphics& g, const juce::Image& frame, juce::Rectangle<float> area)
    {
        // Images take the opacity of the last colour set.
        g.setOpacity (1.0f);
        // stretchToFit fills the area exactly, ignoring the frame's aspect ratio.
        g.drawImage (frame, area, juce::RectanglePlacement::stretchToFit);
    }

    // The editor's value dot over the large knobs.
    void drawDot (juce::Graphics& g, juce::Rectangle<float> area, float value)
    {
        // Radius sits two pixels inside the smaller half-side. The dot, of diameter 0.2 r, is
        // placed off the origin, rotated about the origin by the value's angle minus a fixed
        // offset, and only then moved to the knob's centre, so it circles that centre.
        const auto r = juce::jmin (area.getWidth() / 2.0f, area.getHeight() / 2.0f) - 2.0f;
        const auto angle = rotaryAngle (value);
        juce::Path dot;
        dot.addEllipse (0.5f * r, 0.5f * r, 0.2f * r, 0.2f * r);
        g.setColour (juce::Colour (0x80ffff00));
        g.fillPath (dot, juce::AffineTransform::rotation (angle - 2.355f).translated (area.getCentre()));
    }

    void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area)
    {
        static const char* const whites[] = { "key_white_c.png", "key_white_d.png", "key_white_e.png", "key_white_f.png",
                                               "key_white_g.png", "key_white_a.png", "key_white_b.png" };
        static const char* const blacks[] = { "key_black_c_sharp.png", "key_black_d_sharp.png", "key_black_f_sharp.png",
                                               "key_black_g_sharp.png", "key_black_a_sharp.png" };
        // Black key x offsets within one octave. An octave spans 7 white keys x 41 = 287 pixels.
        static const int blackOffsets[] = { 23, 75, 146, 192, 238 };
        static const int blackClasses[] = { 1, 3, 6, 8, 10 };
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area.toNearestInt());
        g.setColour (juce::Colours::white);
        g.fillRect (area);
        // These notes are shown held down, with a slightly deeper shade on their upper part.
        const int down[] = { 60, 64, 67, 70 };
        auto isDown = [&] (int note) { return std::find (std::begin (down), std::end (down), note) != std::end (down); };

        int whiteIndex = 0;
        static const int whiteClasses[] = { 0, 2, 4, 5, 7, 9, 11 };
        // Notes 48 to 96 give 29 white keys, 1189 pixels wide. Drawing is clipped to the keyboard
        // area.
        for (int note = 48; note <= 96; ++note)
        {
            const auto cls = note % 12;
            const auto* pos = std::find (std::begin (whiteClasses), std::end (whiteClasses), cls);
            if (pos == std::end (whiteClasses))
                continue;
            // whiteIndex advances only on white notes, so each white key sits at 41 times the
            // number of white keys before it.
            const juce::Rectangle<float> key (area.getX() + 41.0f * float (whiteIndex++), area.getY(), 41.0f, area.getHeight());
            // pos - whiteClasses indexes whites in the same order as whiteClasses. Note 96, the
            // last one, uses the top C art instead.
            drawFrameInto (g, strip (note == 96 ? "key_white_top_c.png" : whites[pos - whiteClasses]), key);
            g.setColour (juce::Colour (0x44111111));
            g.fillRect (key.withHeight (key.getHeight() * (isDown (note) ? 0.29f : 0.28f)));
        }
        for (int octave = 0; octave < 5; ++octave)
            for (int b = 0; b < 5; ++b)
            {
                // For example, octave 1 with b = 2 gives note 48 + 12 + 6 = 66, drawn at x = 287 +
                // 146 = 433.
                const auto note = 48 + octave * 12 + blackClasses[b];
                const juce::Rectangle<float> key (area.getX() + float (octave * 287 + blackOffsets[b]), area.getY(),
                                                  27.0f, area.getHeight() * 0.628f);
                drawFrameInto (g, strip (blacks[b]), key);
                g.setColour (juce::Colour (0xaa111111));
                g.fillRect (key.withHeight (key.getHeight() * (isDown (note) ? 0.35f : 0.32f)));
            }
    }

    juce::Image composite()
    {
        // The canvas has the panel's size, and the background is drawn at its natural size.
        juce::Image image (juce::Image::ARGB, 1065, 752, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.drawImageAt (strip ("panel_background.png"), 0, 0);

        int i = 0;
        for (auto& c : labelledControlPlaces())
        {
            ++i;
            // Reset opacity because the previous control may have left a translucent colour set.
            g.setOpacity (1.0f);
            const auto id = juce::String (c.id);
            // A spread of fake values between 0 and 1: i = 1 gives 37 / 90, about 0.41, and i = 3
            // gives 111 % 91 = 20, so 20 / 90.
            const auto value = float ((i * 37) % 91) / 90.0f;
            switch (c.kind)
            {
                case ControlKind::knob:
                case ControlKind::bipolarKnob:
                {
                    // Knobs sit in the smallest whole-pixel rectangle around their area.
                    drawFrameInto (g, frameOf (strip ("knob_standard.png"), 91, juce::roundToInt (value * 90.0f)),
                                   c.area.withPosition (std::floor (c.area.getX()), std::floor (c.area.getY())));
                    break;
                }
                case ControlKind::switchKnob:
                {
                    // Any position count other than 3 or 5 takes the six-position strip.
                    const auto name = c.positions == 3 ? "knob_3_positions.png" : c.positions == 5 ? "knob_5_positions.png" : "knob_6_positions.png";
                    drawFrameInto (g, frameOf (strip (name), c.positions, i % c.positions), c.area);
                    break;
                }
                case ControlKind::largeKnob:
                {
                    const auto frame = i % c.positions;
                    drawFrameInto (g, frameOf (strip (c.positions == 8 ? "knob_voices.png" : "knob_velocity.png"), c.positions, frame), c.area);
                    // Dot value is the frame over the last frame index. For example, 8 positions
                    // at frame 3 give 3 / 7.
                    drawDot (g, c.area, float (frame) / float (c.positions - 1));
                    break;
                }
                case ControlKind::quality:
                    drawFrameInto (g, frameOf (strip ("quality_switch.png"), 3, 1), c.area);
                    break;
                case ControlKind::slider:
                    g.setOpacity (1.0f);
                    // The thumb is drawn at natural size, moved up to 164 pixels right according
                    // to the value.
                    g.drawImageAt (strip ("slider_thumb.png"), (int) c.area.getX() + (int) (value * 164.0f), (int) c.area.getY());
                    break;
                case ControlKind::toggle:
                {
                    // The strip name is built from the control's id, so the id has to match a
                    // slide_switch entry. The frame is drawn unscaled and clipped to the control's
                    // area.
                    const auto frame = frameOf (strip (("slide_switch_" + id + ".png").toRawUTF8()), 2, i % 2);
                    juce::Graphics::ScopedSaveState s (g);
                    g.reduceClipRegion (c.area.toNearestInt());
                    g.drawImageAt (frame, (int) c.area.getX(), (int) c.area.getY());
                    break;
                }
                case ControlKind::presence:
                    g.drawImageAt (frameOf (strip ("presence_switch.png"), 2, 1), (int) c.area.getX(), (int) c.area.getY());
                    break;
                case ControlKind::lamp:
                    // Only the control with id led1 is shown lit.
                    g.drawImageAt (frameOf (strip ("lamp.png"), 2, id == "led1" ? 1 : 0), (int) c.area.getX(), (int) c.area.getY());
                    break;
                case ControlKind::meter:
                    g.setColour (juce::Colour (0xff0c0c0c));
                    g.fillRect (c.area);
                    g.setColour (juce::Colour (0xffffc006));
                    g.fillRect (c.area.withWidth (c.area.getWidth() * 0.6f));
                    break;
                case ControlKind::readout:
                    g.setColour (juce::Colour (0xffffff00));
                    g.setFont (regularFont (14.0f));
                    g.drawText ("12.6 Hz", c.area, juce::Justification::centredBottom);
                    break;
            }
        }

        // Drawn after the controls, so the keyboard lies over anything in its area.
        drawKeyboard (g, areas::keyboard);

        // A trace on the scope, drawn as the editor does at half opacity.
        juce::Path trace;
        // A decaying sine of 209 points from x = 104 to 312, centred on y = 94. Its amplitude of
        // 30 shrinks by exp(-0.004 x), to about 0.43 of itself at the end.
        for (int x = 0; x < 209; ++x)
        {
            const auto y = 94.0f - 30.0f * std::sin (float (x) * 0.09f) * std::exp (-float (x) * 0.004f);
            if (x == 0) trace.startNewSubPath (104.0f, y); else trace.lineTo (104.0f + float (x), y);
        }
        g.setColour (juce::Colour (0x80ffff00));
        g.strokePath (trace, juce::PathStrokeType (1.5f));
        return image;
    }
}

juce::Image renderPreview (float scale)
{
    const auto full = composite();
    // Sizes are rounded, so 0.6 gives 639 x 451.
    juce::Image scaled (juce::Image::ARGB, juce::roundToInt (1065.0f * scale), juce::roundToInt (752.0f * scale), true);
    juce::Graphics g (scaled);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.drawImageTransformed (full, juce::AffineTransform::scale (scale));
    return scaled;
}
}

namespace skin
{
juce::Image renderPreviewDetail (float scale, juce::Rectangle<int> panelArea)
{
    const auto full = composite();
    juce::Image detail (juce::Image::ARGB, juce::roundToInt (float (panelArea.getWidth()) * scale),
                        juce::roundToInt (float (panelArea.getHeight()) * scale), true);
    juce::Graphics g (detail);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    // The translation moves the chosen area's top-left corner to the origin before scaling.
    // Whatever lies outside the area falls outside the image.
    g.drawImageTransformed (full, juce::AffineTransform::translation (-panelArea.toFloat().getPosition()).scaled (scale));
    return detail;
}

juce::Image renderStripSheet (float scale)
{
    // These frame counts repeat the catalogue's counts; frameOf relies on them to slice each strip
    // correctly.
    static const std::pair<const char*, int> strips[] = {
        { "knob_3_positions.png", 3 }, { "knob_5_positions.png", 5 }, { "knob_6_positions.png", 6 },
        { "quality_switch.png", 3 }, { "knob_voices.png", 8 }, { "knob_velocity.png", 10 },
        { "presence_switch.png", 2 }, { "slide_switch_synclfo.png", 2 }, { "slide_switch_filtersmooth.png", 2 },
        { "slide_switch_filterkt.png", 2 }, { "slide_switch_glideauto.png", 2 }, { "lamp.png", 2 },
        { "slider_thumb.png", 1 }, { "knob_standard.png", 91 },
    };
    const int width = 1400, height = 1400;
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (colours::panel);
    float y = 6.0f;
    for (auto& [name, frames] : strips)
    {
        const auto image = strip (name);
        // Large strips are seen at 46 x 46, the quality switch at 56 x 38.
        const juce::String file (name);
        // Large and quality strips are given their shown size; the others keep their natural frame
        // size. The scale then enlarges all of them.
        const float w = file.contains ("voices") || file.contains ("velocity") ? 46.0f : file.contains ("quality") ? 56.0f : float (image.getWidth());
        const float h = file.contains ("voices") || file.contains ("velocity") ? 46.0f : file.contains ("quality") ? 38.0f : float (image.getHeight() / frames);
        float x = 6.0f;
        // The standard knob shows only 16 of its 91 frames: every sixth one, from 0 to 90.
        const int shown = frames == 91 ? 16 : frames;
        for (int k = 0; k < shown; ++k)
        {
            const int frame = frames == 91 ? k * 6 : k;
            // Frames run left to right with 8-pixel gaps, and each row moves down by its scaled
            // height plus 8. Anything past 1400 pixels is cut off.
            drawFrameInto (g, frameOf (image, frames, frame), { x, y, w * scale, h * scale });
            x += w * scale + 8.0f;
        }
        y += h * scale + 8.0f;
    }
    return sheet;
}
}

namespace skin
{
juce::Image renderAboutScreen()
{
    juce::Image screen (juce::Image::ARGB, 1065, 752, true);
    juce::Graphics g (screen);
    g.fillAll (juce::Colour (0xff212121));
    const auto tile = strip ("honeycomb_tile.png");
    // Two bands 100 pixels high, starting at y = 40 and y = 612, both filled with the tile at half
    // opacity. fillDestination scales the tile to cover the band, and the clip trims the overflow.
    for (auto band : { juce::Rectangle<float> (0.0f, 40.0f, 1065.0f, 100.0f), juce::Rectangle<float> (0.0f, 752.0f - 140.0f, 1065.0f, 100.0f) })
    {
        juce::Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (band.toNearestInt());
        g.setOpacity (0.5f);
        g.drawImage (tile, band, juce::RectanglePlacement::fillDestination);
    }
    g.setOpacity (1.0f);
    const auto picture = strip ("about_picture.png");
    // Centred on (532, 376), so the 1056 x 400 picture lands at (4, 176).
    const auto at = juce::Rectangle<int> (picture.getWidth(), picture.getHeight()).withCentre ({ 532, 376 });
    g.drawImageAt (picture, at.getX(), at.getY());
    g.setColour (juce::Colour (0xaaffff00));
    g.setFont (regularFont (24.0f));
    // The text box is offset by (453, 299) within the picture and intersected with the picture's
    // bounds. Since 299 + 140 exceeds 400, the box is cut to 101 pixels high, holding at most 6
    // lines. KORVANE_VERSION is spliced into the literal at compile time.
    g.drawFittedText ("\nDSP And GUI : someone\nMac build : someone\n\nVersion: " KORVANE_VERSION " - build date: 13 Dec 2026",
                      juce::Rectangle<int> (453, 299, 420, 140).translated (at.getX(), at.getY())
                          .getIntersection (at), juce::Justification::centred, 6);
    return screen;
}

juce::Image renderCheatSheetAsShown()
{
    juce::Image shown (juce::Image::ARGB, 586, 583, true);
    juce::Graphics g (shown);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    // The default placement keeps the aspect ratio and centres the sheet. Source and target ratios
    // are nearly equal, so the sheet almost fills the 586 x 583 image.
    g.drawImage (strip ("cheat_sheet.png"), shown.getBounds().toFloat());
    return shown;
}
}
