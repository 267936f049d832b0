/*
 * Builds the synth panel's children and keeps them in step with the parameters and the audio feed.
 * The constructor makes one control per row of the control table and ties each to its parameter
 * through an attachment whose onChange calls followParameter. followParameter then applies the
 * rules that link parameters: the lamps, the voices knob and the LFO readout. The scope and meter
 * feed runs from the window's tick while feeding is set; feedScopeAndMeter clears it after quiet
 * ticks once the meter has fallen, and wakeFeedIfSound or updateFeed set it again.
 */
#include "SynthPanel.h"

#include "HelpTexts.h"
#include "ImageHorizontalSlider.h"
#include "ImageRotaryKnob.h"
#include "SynthPanelControls.h"
#include "ParameterAttachment.h"
#include "SkinImages.h"
#include "processor/LfoRateText.h"

namespace korvane
{

//==============================================================================
SynthPanel::Oscilloscope::Oscilloscope() : juce::AudioVisualiserComponent (1) {}

// Wraps the single mono pointer as a one-channel array for pushBuffer, and marks the trace fresh
// so the next timer tick repaints it.
void SynthPanel::Oscilloscope::pushSamples (const float* samples, int count)
{
    const float* channels[] = { samples };
    pushBuffer (channels, 1, count);
    fresh = true;
}

// Repaints only if samples arrived since the last tick, so a trace that is not moving costs no
// redraw.
void SynthPanel::Oscilloscope::timerCallback()
{
    if (fresh)
    {
        fresh = false;
        repaint();
    }
}

//==============================================================================
SynthPanel::SynthPanel (EditorConnection& c, juce::MouseListener* menu)
    : connection (c),
      contextMenu (menu),
      background (getSkinImage (SkinImage::panelBackground)),
      keyboard (c.getKeyboardState())
{
    // Cleared again in the destructor, because lookAndFeel is a member that dies with the panel.
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);

    // Controls and lamps must both exist before the loop below: the sustain1 and delay2 cases of
    // followParameter dereference sustainLamp and delayLamp.
    createControls();
    createLamps();
    for (int i = 0; i < numParameters; ++i)
        followParameter (i);

    keyboard.setBounds (panelPlaces::keyboard);
    addAndMakeVisible (keyboard);

    // The meter is a read-only bar slider over 0..1 that ignores the mouse; its thumb colour is
    // changed per feed from the meter value.
    meter.setSliderStyle (juce::Slider::LinearBar);
    meter.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    meter.setRange (0.0, 1.0);
    meter.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff0c0c0c));
    meter.setColour (juce::Slider::thumbColourId, MeterBallistics::colourFor (0.0f));
    meter.setInterceptsMouseClicks (false, false);
    meter.setBounds (panelPlaces::meter);
    addAndMakeVisible (meter);

    // The visualiser keeps 128 blocks of 256 samples each, so the trace spans 32768 samples.
    oscilloscope.setBufferSize (128);
    oscilloscope.setSamplesPerBlock (256);
    // Transparent background, so the panel artwork shows through the trace.
    oscilloscope.setColours (juce::Colour (0x00ffffff), juce::Colour (0xffffff00));
    oscilloscope.setBounds (panelPlaces::oscilloscope);
    oscilloscope.setAlpha (0.5f);
    oscilloscope.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (oscilloscope);

    // The capacity passed to readScope, so one feed takes at most 8192 samples.
    scopeCopy.resize (8192);
    // scopeRunning starts true, so this call really stops the visualiser's 60 Hz redraw timer.
    setScopeRunning (false); // until sound arrives
    // With no parent yet, isShowing is false, so the feed starts off until visibilityChanged or
    // parentHierarchyChanged calls updateFeed again.
    updateFeed();
}

SynthPanel::~SynthPanel()
{
    setLookAndFeel (nullptr);
}

void SynthPanel::createControls()
{
    for (const auto& row : parameterControlTable())
    {
        // A row whose id matches no parameter asserts in debug builds and is skipped in release
        // builds.
        const int index = findParameterIndex (row.id);
        jassert (index >= 0);
        if (index < 0)
            continue;

        std::unique_ptr<juce::Component> control;

        if (row.kind == PanelControl::Kind::knob)
        {
            // Knob bounds round outward: glide's area {45.24, 414.12, 38, 38} becomes x 45, y 414,
            // right 84, bottom 453, that is 39 by 39.
            auto knob = std::make_unique<ImageRotaryKnob> (getSkinImage (row.image), row.frames, row.drawDot);
            knob->setBounds (enclosingPixels (row.area));
            control = std::move (knob);
        }
        else if (row.kind == PanelControl::Kind::slider)
        {
            auto slider = std::make_unique<ImageHorizontalSlider>();
            // Sliders round to the nearest pixel instead; the second setThumb argument is the
            // width less the thumb width, or less 10 if the thumb is narrower than 10 pixels,
            // giving 164 for a 174-wide slider.
            slider->setBounds (row.area.toNearestInt());
            const auto thumb = getSkinImage (row.image);
            slider->setThumb (thumb, slider->getWidth() - juce::jmax (10, thumb.getWidth()));
            control = std::move (slider);
        }
        else
        {
            auto toggle = std::make_unique<ImageToggleButton> (getSkinImage (row.image));
            toggle->setBounds (row.area.toNearestInt());
            control = std::move (toggle);
        }

        // The component ID is the parameter id; TranslationHint looks up help text by this ID.
        control->setComponentID (row.id);
        if (contextMenu != nullptr)
            control->addMouseListener (contextMenu, false);
        // Only controls that accept tooltips get the parameter's help text.
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (control.get()))
            tip->setTooltip (korvane::getHelpText (row.id));
        addAndMakeVisible (*control);

        auto attachment = std::make_unique<ParameterAttachment> (connection, index, *control, index != param::lforate);
        // Every edit through an attachment ends in followParameter with the index that changed.
        attachment->onChange = [this] (int changed) { followParameter (changed); };
        attachments.push_back (std::move (attachment));
        // attachments is declared after controls, so it is destroyed first and no attachment
        // outlives its control.
        controls[(size_t) index] = std::move (control);
    }

    // The LFO rate shows its value below the knob instead of in a bubble.
    if (auto* rate = getControl (param::lforate))
    {
        // The readout is placed from the rate knob's actual bounds, so it moves with the knob.
        lfoReadout.setBounds (lfoReadoutPlace (rate->getBounds()));
        lfoReadout.setFont (juce::Font (14.0f, juce::Font::plain));
        lfoReadout.setColour (juce::Label::textColourId, juce::Colour (0xffffff00));
        lfoReadout.setJustificationType (juce::Justification::centredBottom);
        lfoReadout.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (lfoReadout);
    }

    // A second pass over all indices; every Slider control except the LFO rate gets the drag
    // bubble, suffix and reset.
    for (int i = 0; i < numParameters; ++i)
        if (auto* slider = dynamic_cast<juce::Slider*> (getControl (i)); slider != nullptr && i != param::lforate)
            addParameterExtra (i, *slider);
}

void SynthPanel::pullParameters()
{
    for (auto& attachment : attachments)
    {
        attachment->pull();
        followParameter (attachment->getIndex());
    }
}

void SynthPanel::addParameterExtra (int index, juce::Slider& slider)
{
    // The bubble appears on drag only, not on hover, and is parented to the panel.
    slider.setPopupDisplayEnabled (true, false, this, 2000);
    slider.setTextValueSuffix (connection.getParameterValueText (index));
    // Alt plus double-click returns the slider to the parameter's default.
    slider.setDoubleClickReturnValue (true, connection.getParameterDefaultValue (index), juce::ModifierKeys::altModifier);
}

void SynthPanel::createLamps()
{
    // Both lamps draw from the same image strip.
    const auto strip = getSkinImage (SkinImage::lamp);
    sustainLamp = std::make_unique<ImageToggleButton> (strip);
    delayLamp = std::make_unique<ImageToggleButton> (strip);

    // offValue is what the lamp's knob is set to when the lamp is switched dark.
    struct Lamp { ImageToggleButton* lamp; const char* id; juce::Rectangle<int> bounds; int knob; double offValue; };
    for (const Lamp l : { Lamp { sustainLamp.get(), "led1", panelPlaces::sustainLamp, param::sustain1, 0.5 },
                          Lamp { delayLamp.get(), "led2", panelPlaces::delayLamp, param::delay2, 0.025 } })
    {
        l.lamp->setComponentID (l.id);
        l.lamp->setBounds (l.bounds);
        addAndMakeVisible (*l.lamp);

        // A lit lamp puts its knob at 0, where the envelope repeats; a dark one lifts it off 0.
        // At once: a later notification could meet the poll, which puts the knob back first.
        l.lamp->onClick = [this, l]
        {
            if (auto* knob = dynamic_cast<juce::Slider*> (getControl (l.knob)))
                knob->setValue (l.lamp->getToggleState() ? 0.0 : l.offValue, juce::sendNotificationSync);
        };
    }
}

// The parameter's integer value, as the engine takes it.
static int engineValue (const juce::Component* control, int index)
{
    double value = 0.0;
    if (auto* slider = dynamic_cast<const juce::Slider*> (control))
        value = slider->getValue();
    else if (auto* toggle = dynamic_cast<const juce::Button*> (control))
        value = toggle->getToggleState() ? 1.0 : 0.0;
    // Slider values or toggle states (0 or 1) are scaled by the parameter's maxValue and
    // truncated: with a maxValue of 127, 0.5 gives 63.5 and then 63. A null control yields 0.
    return (int) ((float) parameterTable[index].maxValue * (float) value);
}

void SynthPanel::followParameter (int index)
{
    // Indices without a rule change nothing here; their control already shows the value.
    switch (index)
    {
        // The lamps light where the envelope repeats: at 0.
        case param::sustain1:
            // Frame 1 is shown only when the knob's engine value is exactly 0.
            sustainLamp->showFrame (engineValue (getControl (index), index) == 0 ? 1 : 0);
            break;
        case param::delay2:
            delayLamp->showFrame (engineValue (getControl (index), index) == 0 ? 1 : 0);
            break;

        // Glide makes the voice mono: the voices knob only counts while glide is off.
        case param::glide:
            // Glide above 0 disables the voices knob; enable and repaint happen only when the
            // state actually flips.
            if (auto* voices = getControl (param::maxvoices))
            {
                const bool counts = engineValue (getControl (index), index) == 0;
                if (voices->isEnabled() != counts)
                {
                    voices->setEnabled (counts);
                    voices->repaint();
                }
            }
            break;

        // Both cases rebuild the readout, because its text depends on the rate and on the sync
        // switch.
        case param::lforate:
        case param::synclfo:
            lfoReadout.setText (lfoRateText (engineValue (getControl (param::lforate), param::lforate),
                                             engineValue (getControl (param::synclfo), param::synclfo) > 0),
                                juce::dontSendNotification);
            break;

        default:
            break;
    }
}

//==============================================================================
void SynthPanel::feedScopeAndMeter()
{
    // count below zero means the audio side is busy: no quiet tick is counted and the meter is
    // left as it is.
    bool silent = false;
    const int count = connection.readScope (scopeCopy.data(), (int) scopeCopy.size(), silent);
    if (count < 0)
        return; // a block is running: next tick

    // The trace only moves while sound arrives; in between it stays still and its
    // 60 Hz redraw timer stops. No block at all (a stopped host) is quiet too.
    scopeQuietTicks = count > 0 ? 0 : scopeQuietTicks + 1;
    setScopeRunning (scopeQuietTicks < quietTicksBeforeSleep);

    // The peak is the largest absolute sample: for {0.2, -0.7} the maximum is 0.2 and minus the
    // minimum is 0.7, so the peak is 0.7.
    float peak = 0.0f;
    if (count > 0)
    {
        oscilloscope.pushSamples (scopeCopy.data(), count);
        peak = juce::FloatVectorOperations::findMaximum (scopeCopy.data(), count);
        peak = juce::jmax (peak, -juce::FloatVectorOperations::findMinimum (scopeCopy.data(), count));
    }

    // A zero peak is still pushed, so the meter keeps falling through silence.
    const float value = meterLevel.push (peak);
    const auto colour = MeterBallistics::colourFor (value);
    // The colour is set only when it changes, which avoids a needless repaint on most feeds.
    if (meter.findColour (juce::Slider::thumbColourId) != colour)
        meter.setColour (juce::Slider::thumbColourId, colour);
    meter.setValue (value, juce::sendNotificationAsync);

    // Nothing more to show until sound comes back: the window's poll wakes the feed.
    if (scopeQuietTicks >= quietTicksBeforeSleep && value <= 0.0f)
        feeding = false;
}

void SynthPanel::wakeFeedIfSound()
{
    // The feed is already running, or the panel cannot be seen; either way no probe is made.
    if (feeding || ! isVisible()) // the window wakes it only while it shows
        return;

    float newest = 0.0f;
    bool silent = false;
    // A one-sample read serves as the probe for waiting sound.
    if (connection.readScope (&newest, 1, silent) > 0)
    {
        scopeQuietTicks = 0;
        feeding = true;
        // The cadence restarts from now, so the next tick-driven feed comes a full interval after
        // this immediate one.
        feedCadence.restart (juce::Time::getMillisecondCounter());
        feedScopeAndMeter();
    }
}

void SynthPanel::tick (juce::uint32 nowMs)
{
    // Ticks do nothing while the feed sleeps; only wakeFeedIfSound or updateFeed resume it.
    if (feeding && feedCadence.isDue (nowMs))
        feedScopeAndMeter();
}

void SynthPanel::visibilityChanged() { updateFeed(); }
void SynthPanel::parentHierarchyChanged() { updateFeed(); }

void SynthPanel::updateFeed()
{
    // Shown again: one look at what plays, then the feed rests if nothing does.
    feeding = isShowing();
    // A hidden panel also stops the visualiser's redraw timer.
    if (! feeding)
        setScopeRunning (false);
}

void SynthPanel::setScopeRunning (bool shouldRun)
{
    // The timer is only touched on an actual change; a rate of 0 stops the visualiser's timer.
    if (scopeRunning != shouldRun)
    {
        scopeRunning = shouldRun;
        oscilloscope.setRepaintRate (shouldRun ? 60 : 0);
    }
}

//==============================================================================
void SynthPanel::paint (juce::Graphics& g)
{
    // The panel is opaque, so every pixel is filled black before the artwork, even where the image
    // does not reach.
    g.fillAll (juce::Colours::black);
    g.drawImageAt (background, 0, 0);
}

void SynthPanel::mouseDown (const juce::MouseEvent& e)
{
    // Only clicks on the panel itself count, not clicks on a child control.
    if (e.eventComponent != this)
        return;

    // The logo area is inclusive, x 415..814 and y 31..130: a click at (500, 80) opens the about
    // screen, but only if onAboutRequest is set.
    if (isInLogo (e.getPosition()) && onAboutRequest)
        onAboutRequest();
}

} // namespace korvane
