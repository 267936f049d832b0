/*
 * Holds the table from which the synth panel builds its parameter controls, and two geometry
 * helpers for it. Small factory functions fill in size, image and frame count for each kind, so a
 * row names little more than id and position; knobs share the row1 and row2 heights. The table is
 * a function-local static, built on the first call and returned by reference after that.
 */
#include "SynthPanelControls.h"

namespace korvane
{

namespace
{
    using K = PanelControl::Kind;

    constexpr float row1 = 247.08f, row2 = 414.12f;

    // A standard knob is 38 by 38 and uses the 91-frame standard image unless another image and
    // frame count are given.
    PanelControl knob (const char* id, float x, float y, SkinImage image = SkinImage::standardKnob, int frames = 91)
    {
        return { id, K::knob, { x, y, 38.0f, 38.0f }, image, frames };
    }

    // Dot knobs sit at a fixed y of 78.3, are 46 square, and set drawDot.
    PanelControl dotKnob (const char* id, float x, SkinImage image, int frames)
    {
        return { id, K::knob, { x, 78.3f, 46.0f, 46.0f }, image, frames, true };
    }

    // Sliders are 174 by 20 with a one-frame thumb image.
    PanelControl slider (const char* id, float x, float y)
    {
        return { id, K::slider, { x, y, 174.0f, 20.0f }, SkinImage::sliderThumb, 1 };
    }

    // Toggles use a two-frame image at the given size.
    PanelControl toggle (const char* id, float x, float y, float w, float h, SkinImage image)
    {
        return { id, K::toggle, { x, y, w, h }, image, 2 };
    }
}

const std::vector<PanelControl>& parameterControlTable()
{
    // Row order is the order in which the panel creates the controls; quality is written out in
    // full because its area is 56 wide, not square.
    static const std::vector<PanelControl> table {
        knob ("glide", 45.24f, row2),
        dotKnob ("maxvoices", 826.5f, SkinImage::voicesKnob, 8),
        knob ("masterpitch", 45.24f, row1),
        dotKnob ("velocity", 899.58f, SkinImage::velocityKnob, 10),
        dotKnob ("filtervelo", 972.66f, SkinImage::velocityKnob, 10),
        knob ("voltype", 977.88f, row2),
        knob ("volume", 977.88f, row1),

        knob ("waveform1", 299.28f, row1, SkinImage::threePositionKnob, 3),
        knob ("pw1", 217.5f, row1),
        knob ("waveform2", 299.28f, row2, SkinImage::threePositionKnob, 3),
        knob ("fine2", 217.5f, row2),
        knob ("range1", 135.72f, row1, SkinImage::fivePositionKnob, 5),
        knob ("range2", 135.72f, row2, SkinImage::fivePositionKnob, 5),
        knob ("lforate", 386.28f, row1),
        knob ("lfopitch", 468.06f, row1),
        knob ("lfowave", 468.06f, row2, SkinImage::sixPositionKnob, 6),
        knob ("noise", 386.28f, row2),
        knob ("attack1", 725.58f, row1),
        knob ("decay1", 803.88f, row1),
        knob ("sustain1", 885.66f, row1),
        knob ("attack2", 725.58f, row2),
        knob ("decay2", 803.88f, row2),
        knob ("delay2", 885.66f, row2),
        knob ("filterfreq", 553.32f, row1),
        knob ("filterrez", 633.36f, row1),
        knob ("filtertype", 593.34f, 332.34f, SkinImage::threePositionKnob, 3),
        knob ("lfofilter", 555.06f, row2),
        knob ("filtermod", 635.1f, row2),

        slider ("vol1", 153.0f, 328.0f),
        slider ("vol2", 153.0f, 360.0f),
        slider ("boost", 159.0f, 156.0f),

        toggle ("prsneq", 24.0f, 74.0f, 22.0f, 46.0f, SkinImage::presenceSwitch),
        toggle ("synclfo", 379.0f, 313.0f, 53.0f, 10.0f, SkinImage::slideSwitchSyncLfo),
        toggle ("filtersmooth", 640.0f, 348.0f, 53.0f, 10.0f, SkinImage::slideSwitchFilterSmooth),
        toggle ("filterkt", 535.0f, 348.0f, 53.0f, 10.0f, SkinImage::slideSwitchFilterKeyTrack),
        toggle ("glideauto", 38.0f, 478.0f, 53.0f, 10.0f, SkinImage::slideSwitchGlideAuto),

        { "quality", K::knob, { 753.42f, 83.52f, 56.0f, 38.0f }, SkinImage::qualitySwitch, 3 },
    };
    return table;
}

juce::Rectangle<int> enclosingPixels (juce::Rectangle<float> area) noexcept
{
    // For example, {386.28, 247.08, 38, 38} gives {386, 247, 39, 39}, since the right edge 424.28
    // and the bottom 285.08 round up.
    return area.getSmallestIntegerContainer();
}

juce::Rectangle<int> lfoReadoutPlace (juce::Rectangle<int> b) noexcept
{
    // For the 39-square rate knob at (386, 247), this gives {381, 331, 49, 16}: 5 pixels wider on
    // each side and 84 below the knob's top.
    return { b.getX() - 5, b.getY() + 84, b.getWidth() + 10, 16 };
}

} // namespace korvane
