#pragma once

#include <juce_graphics/juce_graphics.h>

// The skin's shared look: one palette, the embedded typefaces, and the small
// drawing pieces (text, bevels, knob bodies) that every image is built from.
namespace skin
{
namespace colours
{
    // Panel: dark, warm anodised metal.
    const juce::Colour panel { 0xff2b2622 };
    const juce::Colour panelLight { 0xff36302a };
    const juce::Colour panelDark { 0xff1d1a17 };
    const juce::Colour frameLine { 0xff5c5248 };
    const juce::Colour frameInner { 0xff241f1b };
    const juce::Colour titleBand { 0xff171412 };
    const juce::Colour topBar { 0xff141210 };

    // Print on the panel.
    const juce::Colour legend { 0xffeee4d2 };      // control labels
    const juce::Colour legendDim { 0xffc4b7a2 };   // scale marks, secondary legends
    const juce::Colour title { 0xfff2b24a };       // section titles, amber
    const juce::Colour accent { 0xffffc640 };      // lit parts, pointers of switches

    // Knobs and switches.
    const juce::Colour knobSkirt { 0xff1a1816 };
    const juce::Colour knobCapTop { 0xff5a544e };
    const juce::Colour knobCapBottom { 0xff24211e };
    const juce::Colour pointer { 0xfff6efe2 };
    const juce::Colour switchPointer { 0xffffb21e };
    const juce::Colour lampOff { 0xff2e0f0a };
    const juce::Colour lampOn { 0xffff3c1c };
    const juce::Colour glass { 0xff0c0d0a };
}

// The embedded DejaVu faces; never a system font lookup, so the output is the
// same on every machine.
juce::Font regularFont (float height);
juce::Font boldFont (float height);
juce::Font condensedBoldFont (float height);

// Text as filled outlines, centred on a point; tracking adds space between letters
// as a fraction of the height.
void drawTextCentred (juce::Graphics&, const juce::String& text, juce::Font font,
                      juce::Point<float> centre, juce::Colour colour);
void drawTextInBox (juce::Graphics&, const juce::String& text, juce::Font font,
                    juce::Rectangle<float> box, juce::Justification, juce::Colour colour);

// Rotary geometry shared by knobs and the panel's scales: value 0..1 runs clockwise
// from 1.2 pi to 2.8 pi measured from twelve o'clock.
constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f;
constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.8f;
float rotaryAngle (float proportion);
juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle);

// Positions of multi-position switch knobs, in degrees from twelve o'clock.
float switchAngle (int position, int positions);

// A flat screw head, for panel corners and the about picture.
void drawScrew (juce::Graphics&, juce::Point<float> centre, float radius, float slotAngle);

// Deterministic small noise for textures.
class Noise
{
public:
    explicit Noise (juce::uint32 seed) : state (seed) {}
    float next();   // 0..1
private:
    juce::uint32 state;
};
}
