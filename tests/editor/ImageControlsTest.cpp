/*
 * Tests the image-based controls by drawing them from strips whose frames are flat grey levels, so
 * the frame a control drew can be read back from its centre pixel. Knobs pick a frame from their
 * value, and a three-frame knob steps and wraps on left clicks. Toggle buttons and the rocker
 * switch change on release but not for context-menu clicks. The flat button fires on release only
 * while enabled, and the slider's thumb travels with its value.
 */
#include "EditorFixture.h"

#include "editor/ImageHorizontalSlider.h"
#include "editor/ImageRotaryKnob.h"
#include "editor/ImageToggleButton.h"
#include "editor/RockerSwitch.h"
#include "editor/FlatButton.h"

namespace korvane::test
{

// A strip whose frame k is filled with grey level k * step, so a drawn frame can be read back.
static juce::Image numberedStrip (int frames, int frameSize, int step = 2)
{
    // Frames are stacked top to bottom: 91 frames of 38 make an image 38 wide and 3458 tall.
    juce::Image strip (juce::Image::RGB, frameSize, frames * frameSize, true);
    juce::Graphics g (strip);
    for (int k = 0; k < frames; ++k)
    {
        // Levels must stay within 255: 91 frames at step 2 reach 180, and 2 frames at step 100
        // reach 100.
        g.setColour (juce::Colour::greyLevel ((float) (k * step) / 255.0f));
        g.fillRect (0, k * frameSize, frameSize, frameSize);
    }
    return strip;
}

static int drawnFrame (juce::Component& c, int step = 2)
{
    const auto shot = c.createComponentSnapshot (c.getLocalBounds());
    // Brightness times 255 gives the grey level back, and dividing by step gives k: frame 45 at
    // step 2 is grey 90, so 90 / 2 = 45.
    return juce::roundToInt (shot.getPixelAt (c.getWidth() / 2, c.getHeight() / 2).getBrightness() * 255.0f / (float) step);
}

TEST (ImageRotaryKnob, FrameIsTheTruncatedValuePosition)
{
    ImageRotaryKnob knob (numberedStrip (91, 38), 91, false);
    knob.setSize (38, 38);

    struct Case { double value; int frame; };
    // The frame is the value times 90, truncated: 0.5 gives 45, 0.999 gives 89.91 and so 89, and
    // only 1.0 reaches the last frame, 90.
    for (const Case c : { Case { 0.0, 0 }, Case { 0.5, 45 }, Case { 0.999, 89 }, Case { 1.0, 90 } })
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (drawnFrame (knob), c.frame) << c.value;
        EXPECT_EQ (knob.getCurrentFrame(), c.frame);
    }

    knob.setTextValueSuffix ("12.5 Hz");
    // With a suffix set, the text is the suffix alone, whatever the value.
    EXPECT_EQ (knob.getTextFromValue (0.3), "12.5 Hz");
}

TEST (ImageRotaryKnob, DisabledDrawsNothingButKeepsItsValue)
{
    juce::Component parent;
    parent.setSize (38, 38);
    ImageRotaryKnob knob (numberedStrip (91, 38, 2), 91, false);
    knob.setBounds (0, 0, 38, 38);
    parent.addAndMakeVisible (knob);
    knob.setValue (1.0);

    parent.setEnabled (false);
    const auto shot = knob.createComponentSnapshot (knob.getLocalBounds());
    // A transparent centre means no frame was drawn once the parent is disabled.
    EXPECT_EQ (shot.getPixelAt (19, 19).getAlpha(), 0);
    EXPECT_EQ (knob.getValue(), 1.0);
}

using SwitchKnob = EditorFixture;

TEST_F (SwitchKnob, LeftClicksStepAndWrapOthersDoNot)
{
    openEditor();
    ImageRotaryKnob knob (numberedStrip (3, 38), 3, false);
    knob.setBounds (593, 332, 39, 39);
    window().getSynthPanel()->addAndMakeVisible (knob);

    std::vector<double> sent;
    knob.onValueChange = [&] { sent.push_back (knob.getValue()); };

    clickCentre (knob);
    clickCentre (knob);
    clickCentre (knob);
    // Three frames give the steps 0, 0.5 and 1; the click after 1 wraps to 0.
    EXPECT_EQ (sent, (std::vector<double> { 0.5, 1.0, 0.0 }));

    clickCentre (knob, {}, true); // right click
    EXPECT_EQ (sent.size(), 3u);

    // A double click steps once: its second press is not a step.
    const auto pos = inPeer (knob, { 19.0f, 19.0f });
    const auto t = nextTime (200);
    const auto left = juce::ModifierKeys::leftButtonModifier;
    mouseEvent (pos, {}, t);
    mouseEvent (pos, left, t + 1);
    mouseEvent (pos, {}, t + 40);
    // The second press comes 79 ms after the first and completes the double click; only the first
    // press steps, moving the value from 0 to 0.5.
    mouseEvent (pos, left, t + 80);
    mouseEvent (pos, {}, t + 120);
    pumpMessages (5);
    EXPECT_EQ (sent.size(), 4u);
    EXPECT_EQ (knob.getValue(), 0.5);

    window().getSynthPanel()->removeChildComponent (&knob);
}

using ImageToggles = EditorFixture;

TEST_F (ImageToggles, ToggleOnReleaseButNotForTheContextMenu)
{
    openEditor();
    auto& panel = *window().getSynthPanel();

    // Step 100 makes the two frames grey 0 and 100, so they read back as 0 and 1.
    ImageToggleButton lamp (numberedStrip (2, 10, 100));
    lamp.setBounds (831, 316, 10, 10);
    RockerSwitch rocker;
    rocker.offText = "Off";
    rocker.onText = "On";
    rocker.setBounds (100, 600, 80, 20);
    int lampClicks = 0;
    lamp.onClick = [&] { ++lampClicks; };

    for (juce::Component* c : { (juce::Component*) &lamp, (juce::Component*) &rocker })
        panel.addAndMakeVisible (*c);

    clickCentre (lamp);
    EXPECT_TRUE (lamp.getToggleState());
    EXPECT_EQ (lamp.getCurrentFrame(), 1);
    EXPECT_EQ (lampClicks, 1);
    EXPECT_EQ (drawnFrame (lamp, 100), 1);

    // A Ctrl click and a right click count as context-menu clicks and leave the toggle state and
    // the click count unchanged.
    clickCentre (lamp, juce::ModifierKeys::ctrlModifier);
    clickCentre (lamp, {}, true);
    EXPECT_TRUE (lamp.getToggleState());
    EXPECT_EQ (lampClicks, 1);

    clickCentre (rocker);
    EXPECT_TRUE (rocker.getToggleState());
    clickCentre (rocker, juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (rocker.getToggleState());

    // The filled block and its text sit on the side of the state.
    const auto on = rocker.createComponentSnapshot (rocker.getLocalBounds());
    // When on, the fill covers the right half of the 80-pixel-wide switch: x 60 is filled grey and
    // x 20 is not.
    EXPECT_EQ (on.getPixelAt (60, 2), juce::Colour (0xffa0a0a0));
    EXPECT_NE (on.getPixelAt (20, 10), juce::Colour (0xffa0a0a0));

    panel.removeChildComponent (&lamp);
    panel.removeChildComponent (&rocker);
}

TEST_F (ImageToggles, FlatButtonFiresOnReleaseOnlyWhileEnabled)
{
    openEditor();
    FlatButton button ("WRITE");
    button.setButtonText ("WRITE");
    button.setBounds (400, 600, 80, 30);
    window().getSynthPanel()->addAndMakeVisible (button);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    const auto pos = inPeer (button, { 40.0f, 15.0f });
    const auto t = nextTime (100);
    mouseEvent (pos, {}, t);
    mouseEvent (pos, juce::ModifierKeys::leftButtonModifier, t + 1);
    pumpMessages (5);
    // Pressing alone only shows the button pressed; the click comes with the release at t+50.
    EXPECT_TRUE (button.isPressed());
    EXPECT_EQ (clicks, 0);
    mouseEvent (pos, {}, t + 50);
    pumpMessages (5);
    EXPECT_EQ (clicks, 1);

    button.setEnabled (false);
    clickCentre (button);
    EXPECT_EQ (clicks, 1);

    window().getSynthPanel()->removeChildComponent (&button);
}

TEST (ImageHorizontalSlider, ThumbTravelsWithTheValue)
{
    ImageHorizontalSlider slider;
    slider.setSize (174, 20);
    juce::Image thumb (juce::Image::ARGB, 10, 20, true);
    thumb.clear (thumb.getBounds(), juce::Colours::white);
    // Travel is 164 pixels, the slider's 174 width less the 10-pixel thumb, so value 0.5 puts the
    // thumb at x 82.
    slider.setThumb (thumb, 164);

    struct Case { double value; int x; };
    for (const Case c : { Case { 0.0, 0 }, Case { 0.5, 82 }, Case { 1.0, 164 } })
    {
        slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (slider.thumbX(), c.x);
        const auto shot = slider.createComponentSnapshot (slider.getLocalBounds());
        // The thumb covers x to x+9: the pixel at x is opaque and the one 10 further on is clear.
        EXPECT_EQ (shot.getPixelAt (c.x, 10).getAlpha(), 255);
        EXPECT_EQ (shot.getPixelAt (c.x + 10, 10).getAlpha(), 0);
    }
}

} // namespace korvane::test
