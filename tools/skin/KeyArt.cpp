/*
 * Paints the keyboard's key images in software. Each key is drawn in the units it is seen at, 41
 * by 158 for a white key and 27 by 99 for a black one, and a vertical-only scale stretches that to
 * the image height. White keys get side shade only where neighboursOf reports a black key. Both
 * kinds of key get a grain from a Noise seeded with a constant plus the key's index.
 */
#include "KeyArt.h"

#include "SkinStyle.h"

namespace skin
{
namespace
{
    // 99/158 is the black key's share of the white key's seen height.
    constexpr float seenWhiteHeight = 158.0f;
    constexpr float seenBlackHeight = 99.0f;

    // Which sides of a white key a black key covers near the top (and so shades).
    struct Neighbours { bool left, right; };

    // C and F are shaded only on the right, E and B only on the left, D, G and A on both sides,
    // and the top C on neither.
    Neighbours neighboursOf (WhiteKey key)
    {
        switch (key)
        {
            case WhiteKey::c: return { false, true };
            case WhiteKey::d: return { true, true };
            case WhiteKey::e: return { true, false };
            case WhiteKey::f: return { false, true };
            case WhiteKey::g: return { true, true };
            case WhiteKey::a: return { true, true };
            case WhiteKey::b: return { true, false };
            case WhiteKey::topC: return { false, false };
        }
        // This is reached only for a value outside the enumerators, which then gets no side shade.
        return { false, false };
    }
}

juce::Image drawWhiteKey (WhiteKey key)
{
    juce::Image image (juce::Image::ARGB, 41, 508, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // One unit of height becomes 508/158, about 3.2 px, while widths stay in pixels.
    g.addTransform (juce::AffineTransform::scale (1.0f, 508.0f / seenWhiteHeight));

    const float w = 41.0f, h = seenWhiteHeight;
    // Gap to the neighbour, dark.
    g.setColour (juce::Colour (0xff17130f));
    g.fillRect (0.0f, 0.0f, w, h);

    // The top leaves a dark gap of 0.9 units at each side and 1.2 units below it, and only its
    // bottom corners are rounded.
    const juce::Rectangle<float> top (0.9f, 0.0f, w - 1.8f, h - 1.2f);
    juce::Path body;
    body.addRoundedRectangle (top.getX(), top.getY(), top.getWidth(), top.getHeight(), 3.0f, 3.0f,
                              false, false, true, true);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd9d1c3), 0.0f, 0.0f,
                                             juce::Colour (0xfffbf7ee), 0.0f, h * 0.75f, false));
    g.fillPath (body);

    // Each key its own faint grain, as no two keys of a real keyboard match.
    Noise grain (0x6b657930u + (juce::uint32) key);
    // x runs from 1.9 for as long as it is below 39.1, which gives 38 one-pixel columns; each
    // column stops where the lip begins.
    for (float x = top.getX() + 1.0f; x < top.getRight() - 1.0f; x += 1.0f)
    {
        const auto n = grain.next();
        g.setColour (juce::Colour (0xff8a7a60).withAlpha (0.05f * n));
        g.fillRect (x, 0.0f, 1.0f, h - 9.0f);
    }

    // Side shading where the black keys stand, and the key's rounded edges.
    const auto n = neighboursOf (key);
    // This is 102 units, three more than the black key's height, so the shade runs a little past
    // the black key's front.
    const float shadeDepth = seenBlackHeight + 3.0f;
    if (n.left)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x40000000), top.getX(), 0.0f,
                                                 juce::Colour (0x00000000), top.getX() + 9.0f, 0.0f, false));
        g.fillRect (top.getX(), 0.0f, 9.0f, shadeDepth);
    }
    if (n.right)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x40000000), top.getRight(), 0.0f,
                                                 juce::Colour (0x00000000), top.getRight() - 9.0f, 0.0f, false));
        g.fillRect (top.getRight() - 9.0f, 0.0f, 9.0f, shadeDepth);
    }
    // These edge gradients run the full height on every key, the right one darker and wider,
    // whatever neighboursOf says.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x30000000), top.getX(), 0.0f,
                                             juce::Colour (0x00000000), top.getX() + 3.0f, 0.0f, false));
    g.fillRect (top.getX(), 0.0f, 3.0f, h);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x38000000), top.getRight(), 0.0f,
                                             juce::Colour (0x00000000), top.getRight() - 4.0f, 0.0f, false));
    g.fillRect (top.getRight() - 4.0f, 0.0f, 4.0f, h);
    if (key == WhiteKey::topC)
    {
        g.setColour (juce::Colour (0x50000000));
        g.fillRect (top.getRight() - 2.0f, 0.0f, 2.0f, h);
    }

    // Front lip: the key's rounded front edge catching the light.
    const juce::Rectangle<float> lip (top.getX(), h - 9.0f, top.getWidth(), 7.8f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffffdf8), 0.0f, lip.getY(),
                                             juce::Colour (0xffb4aa9b), 0.0f, lip.getBottom(), false));
    juce::Path front;
    front.addRoundedRectangle (lip.getX(), lip.getY(), lip.getWidth(), lip.getHeight(), 3.0f, 3.0f,
                               false, false, true, true);
    g.fillPath (front);
    g.setColour (juce::Colour (0x30000000));
    g.drawLine (top.getX() + 1.0f, lip.getY(), top.getRight() - 1.0f, lip.getY(), 0.6f);
    return image;
}

juce::Image drawBlackKey (BlackKey key)
{
    juce::Image image (juce::Image::ARGB, 27, 314, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // This follows the white keys' scheme: 314/99 is about 3.17 px per unit of height.
    g.addTransform (juce::AffineTransform::scale (1.0f, 314.0f / seenBlackHeight));

    const float w = 27.0f, h = seenBlackHeight;
    // The light comes from above the player: keys left of the octave's middle
    // show a little more of their right flank, keys right of it of their left.
    const float lean = (float (static_cast<int> (key)) - 2.0f) * 0.45f;

    g.setColour (juce::Colour (0xff050505));
    // The fill starts 3 units above the image, so its top rounded corners are cut off and only the
    // bottom ones show.
    g.fillRoundedRectangle (0.0f, -3.0f, w, h + 3.0f, 2.0f);

    // The face starts at 3 - 0.9 = 2.1 for C sharp and at 3 + 0.9 = 3.9 for A sharp.
    const auto face = juce::Rectangle<float> (3.0f + lean, 0.0f, w - 6.0f, h - 9.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3936), face.getX(), 0.0f,
                                             juce::Colour (0xff131211), face.getRight(), 0.0f, false));
    // The flank gradient fills almost the whole width; the face painted over it leaves a strip on
    // each side, lighter on the left and darker on the right.
    g.fillRect (juce::Rectangle<float> (1.0f, 0.0f, w - 2.0f, h - 2.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2826), 0.0f, 0.0f,
                                             juce::Colour (0xff0e0d0c), 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle (face, 1.5f);

    // A soft sheen along the top face.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.20f), face.getX() + 2.0f, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), face.getX() + 7.0f, 0.0f, false));
    g.fillRect (face.getX() + 1.5f, 2.0f, 5.5f, face.getHeight() - 4.0f);

    // Front slope towards the player.
    const juce::Rectangle<float> slope (1.5f, face.getBottom(), w - 3.0f, h - face.getBottom() - 1.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4642), 0.0f, slope.getY(),
                                             juce::Colour (0xff1a1917), 0.0f, slope.getBottom(), false));
    // The slope covers the 8 units from the face's bottom edge down to 1 unit above the end of the
    // key.
    g.fillRoundedRectangle (slope, 2.0f);

    // A different base constant from the white keys, plus the index, gives each black key its own
    // seed.
    Noise grain (0x626c6b30u + (juce::uint32) key);
    for (float x = face.getX() + 1.0f; x < face.getRight() - 1.0f; x += 1.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.025f * grain.next()));
        g.fillRect (x, 1.0f, 1.0f, face.getHeight() - 2.0f);
    }
    return image;
}
}
