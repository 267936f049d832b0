/*
 * Turns a pictogram name into an open polyline fitted to a box and strokes it in one colour and
 * thickness. Each recognised name builds its path from the box's edges, centre line and fixed
 * fractions of its width and height. An unrecognised name yields an empty path, so drawIcon then
 * strokes nothing.
 */
#include "SkinIcons.h"

#include <cmath>

namespace skin
{
namespace
{
    // Every shape runs from the box's left edge to its right edge. Since y grows downwards, t is
    // the top and bt the bottom.
    juce::Path iconPath (const juce::String& name, juce::Rectangle<float> b)
    {
        const auto l = b.getX(), r = b.getRight(), t = b.getY(), bt = b.getBottom(), w = b.getWidth();
        const auto my = b.getCentreY();
        juce::Path p;
        if (name == "saw")
        {
            p.startNewSubPath (l, bt);
            // Two teeth, each half the width: a rise to the top, then a vertical drop back to the
            // bottom.
            p.lineTo (l + w * 0.5f, t);
            p.lineTo (l + w * 0.5f, bt);
            p.lineTo (r, t);
            p.lineTo (r, bt);
        }
        else if (name == "square")
        {
            p.startNewSubPath (l, bt);
            p.lineTo (l, t);
            p.lineTo (l + w * 0.5f, t);
            p.lineTo (l + w * 0.5f, bt);
            p.lineTo (r, bt);
            p.lineTo (r, t);
        }
        else if (name == "sine")
        {
            p.startNewSubPath (l, my);
            // 24 segments sample one full period, with an amplitude of half the box height so the
            // peaks touch top and bottom. For example, f = 0.25 gives y = my - height / 2, which
            // is t.
            for (int i = 1; i <= 24; ++i)
            {
                const auto f = float (i) / 24.0f;
                p.lineTo (l + w * f, my - std::sin (f * juce::MathConstants<float>::twoPi) * b.getHeight() * 0.5f);
            }
        }
        else if (name == "rampup")
        {
            p.startNewSubPath (l, bt);
            p.lineTo (r, t);
            p.lineTo (r, bt);
        }
        else if (name == "rampdown")
        {
            p.startNewSubPath (l, bt);
            p.lineTo (l, t);
            p.lineTo (r, bt);
        }
        else if (name == "noise")
        {
            // Fixed fractions of the height rather than random values, so the icon comes out the
            // same on every run. The ten points are spaced w / 9 apart, and the last one lands on
            // r.
            static const float ys[] = { 0.5f, 0.1f, 0.8f, 0.3f, 0.95f, 0.0f, 0.6f, 0.2f, 0.9f, 0.45f };
            p.startNewSubPath (l, t + ys[0] * b.getHeight());
            for (int i = 1; i < 10; ++i)
                p.lineTo (l + w * float (i) / 9.0f, t + ys[i] * b.getHeight());
        }
        else if (name == "samplehold")
        {
            static const float ys[] = { 0.6f, 0.0f, 0.85f, 0.3f };
            p.startNewSubPath (l, t + ys[0] * b.getHeight());
            // Four quarter-width steps: each level is held flat across its quarter. A vertical
            // jump joins each level to the next, but the first step starts directly at its level.
            for (int i = 0; i < 4; ++i)
            {
                const auto y = t + ys[i] * b.getHeight();
                if (i > 0)
                    p.lineTo (l + w * float (i) / 4.0f, y);
                p.lineTo (l + w * float (i + 1) / 4.0f, y);
            }
        }
        return p;
    }
}

void drawIcon (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> box, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    // Square caps extend both open ends by half the thickness, so the stroke can reach past the
    // box by that much. Mitered joins keep the corners of the saw and square sharp.
    g.strokePath (iconPath (name, box), juce::PathStrokeType (thickness, juce::PathStrokeType::mitered,
                                                              juce::PathStrokeType::square));
}
}
