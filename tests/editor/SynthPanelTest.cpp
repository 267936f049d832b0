/*
 * Tests the editor's synth panel through the fixture's simulated mouse, keyboard, host and message
 * loop. It checks that every table parameter except pitch bend has one control at its area, and
 * that drags, clicks and double clicks reach the processor, the host and the engine. It also
 * checks that the panel's coupled rules hold however a value is set: repeat lamps, glide disabling
 * the voices knob and the LFO readout. Each window test opens the editor in SetUp and clears the
 * host's recorded events first. A few plain tests check the layout table, the LFO rate text and
 * the meter ballistics without a window.
 */
#include "EditorFixture.h"

#include "editor/HelpTexts.h"
#include "editor/ImageRotaryKnob.h"
#include "editor/MeterBallistics.h"
#include "editor/SynthPanelControls.h"
#include "library/GlobalSettings.h"
#include "processor/LfoRateText.h"

#include <cmath>

namespace korvane::test
{

class SynthPanelWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The fixture is set up before the editor opens, and the recorded host events are cleared
        // only once the window exists, so later checks see only what the test itself caused.
        EditorFixture::SetUp();
        openEditor();
        host.events.clear();
    }

    SynthPanel& panel() { return *window().getSynthPanel(); }

    // Returns the control at a table index as a slider, naming the parameter's id in the failure
    // message if that control is of another type.
    juce::Slider& slider (int index)
    {
        auto* s = dynamic_cast<juce::Slider*> (panel().getControl (index));
        EXPECT_NE (s, nullptr) << parameterTable[index].id;
        return *s;
    }

    /** The value the engine plays after the next block, which takes what the controls set. */
    int engineValue (int index)
    {
        // Processing one 2-channel, 64-sample block makes the engine take the values the controls
        // set; the applied value is then read while holding the processor's lock.
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        const juce::ScopedLock lock (processor->processLock);
        return processor->getEngine().getLastAppliedValue (index);
    }

    /** The host heard a begun gesture, value changes and an ended gesture for index, in that order. */
    void expectOneGesture (int index)
    {
        // Runs of the same kind collapse into one letter, so b, v, v, v, e for this index gives
        // "bve". A second gesture would give "bvebve" and fail. Events for other indexes are
        // skipped.
        std::string kinds;
        for (const auto& e : host.events)
            if (e.index == index && (kinds.empty() || kinds.back() != e.kind))
                kinds += e.kind;
        EXPECT_EQ (kinds, "bve") << parameterTable[index].id;
    }
};

// Counts the layout rows for each parameter id, so both a missing and a duplicated row fail; only
// the parameter named "PB Range" must have none.
TEST (PanelLayout, EveryParameterButPitchBendHasExactlyOneControl)
{
    for (const auto& parameter : parameterTable)
    {
        int rows = 0;
        for (const auto& row : parameterControlTable())
            rows += juce::String (row.id) == parameter.id ? 1 : 0;
        EXPECT_EQ (rows, juce::String (parameter.name) == "PB Range" ? 0 : 1) << parameter.id;
    }
}

TEST_F (SynthPanelWindow, EveryParameterButPitchBendHasItsControlAtItsPlace)
{
    for (const auto& row : parameterControlTable())
    {
        SCOPED_TRACE (row.id);
        auto* control = panel().findChildWithID (row.id);
        ASSERT_NE (control, nullptr);
        // The control found by component id must be the same object the panel returns for that
        // parameter's index.
        EXPECT_EQ (control, panel().getControl (findParameterIndex (row.id)));

        // A knob covers its float area and reaches less than a pixel beyond it on
        // each side; a slider or switch lies within half a pixel of its area.
        const auto b = control->getBounds().toFloat();
        const auto& a = row.area;
        const float reach = row.kind == PanelControl::Kind::knob ? 1.0f : 0.5f;
        if (row.kind == PanelControl::Kind::knob)
        {
            EXPECT_TRUE (b.contains (a)) << b.toString() << " / " << a.toString();
        }
        // All four edges are compared, so a control that is shifted or resized by a pixel or more
        // fails even when it still contains its area.
        EXPECT_LT (std::abs (b.getX() - a.getX()), reach);
        EXPECT_LT (std::abs (b.getY() - a.getY()), reach);
        EXPECT_LT (std::abs (b.getRight() - a.getRight()), reach);
        EXPECT_LT (std::abs (b.getBottom() - a.getBottom()), reach);
        // Every control's tooltip is the help text kept under the same id.
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (control)->getTooltip(), getHelpText (row.id));
    }

    // One row fewer than there are parameters, the missing one being pitch bend, which also has no
    // control.
    EXPECT_EQ (parameterControlTable().size(), (size_t) numParameters - 1);
    EXPECT_EQ (panel().getControl (param::pitchbend), nullptr);

    // Worked out by hand from the areas: the knob at 553.32, 247.08 (38 x 38) ends
    // at 591.32, 285.08, so it covers 553..592 by 247..286.
    struct Place { int parameter; juce::Rectangle<int> bounds; };
    // Same working for the quality switch: 753.42, 83.52 plus 56 x 38 ends at 809.42, 121.52, so
    // it covers 753..810 by 83..122, a 57 x 39 rectangle.
    for (const auto& p : { Place { param::filterfreq, { 553, 247, 39, 39 } },
                           Place { param::lfowave, { 468, 414, 39, 39 } },    // 468.06, 414.12
                           Place { param::volume, { 977, 247, 39, 39 } },     // 977.88, 247.08
                           Place { param::maxvoices, { 826, 78, 47, 47 } },   // 826.5, 78.3, 46 x 46
                           Place { param::quality, { 753, 83, 57, 39 } },     // 753.42, 83.52, 56 x 38
                           Place { param::vol1, { 153, 328, 174, 20 } },
                           Place { param::glideauto, { 38, 478, 53, 10 } } })
        EXPECT_EQ (panel().getControl (p.parameter)->getBounds(), p.bounds) << parameterTable[p.parameter].id;
}

TEST_F (SynthPanelWindow, DraggingAKnobIsAGestureThatReachesTheHostAndTheEngine)
{
    // The drag starts at 19, 19, the centre of a 38-pixel knob, and moves 40 pixels up, which must
    // raise the normalised value.
    auto& cutoff = slider (param::filterfreq);
    const float before = processor->getTableParameter (param::filterfreq).getValue();

    drag (cutoff, { 19.0f, 19.0f }, { 0.0f, -40.0f });

    const float after = processor->getTableParameter (param::filterfreq).getValue();
    EXPECT_GT (after, before);
    // The slider holds the same normalised value as the parameter, and after one block the engine
    // plays the parameter's integer value.
    EXPECT_FLOAT_EQ ((float) cutoff.getValue(), after);
    expectOneGesture (param::filterfreq);
    EXPECT_EQ (engineValue (param::filterfreq), processor->getTableParameter (param::filterfreq).getIntValue());
}

TEST_F (SynthPanelWindow, SwitchKnobsAndTogglesSendEachClickAsAGesture)
{
    // Each click steps the switch: from 1 of 0..2 to 2 (normalised 1.0), then wrapping back to 0.
    auto& wave = slider (param::waveform1); // init: 1 of 0..2
    clickCentre (wave);
    EXPECT_FLOAT_EQ (processor->getTableParameter (param::waveform1).getValue(), 1.0f);
    clickCentre (wave);
    EXPECT_FLOAT_EQ (processor->getTableParameter (param::waveform1).getValue(), 0.0f);
    EXPECT_EQ (engineValue (param::waveform1), 0);

    host.events.clear();
    auto* smooth = panel().getControl (param::filtersmooth);
    // A toggle reverses whichever state it starts in, and each click is one begun, changed and
    // ended gesture for the host.
    const bool wasOn = processor->getTableParameter (param::filtersmooth).getValue() > 0.0f;
    clickCentre (*smooth);
    EXPECT_EQ (processor->getTableParameter (param::filtersmooth).getValue() > 0.0f, ! wasOn);
    expectOneGesture (param::filtersmooth);
}

TEST_F (SynthPanelWindow, DoubleClickResetsToTheDefaultExceptTheLfoRate)
{
    struct Case { int index; bool resets; };
    for (const Case c : { Case { param::attack1, true }, Case { param::vol1, true }, Case { param::lforate, false } })
    {
        SCOPED_TRACE (parameterTable[c.index].id);
        auto& s = slider (c.index);
        // Each knob is first set away from its default, so a reset can be told apart from no
        // change.
        s.setValue (0.9, juce::sendNotificationSync);
        pumpMessages (10);

        const auto pos = inPeer (s, s.getLocalBounds().getCentre().toFloat());
        const auto t = nextTime (200);
        const auto left = juce::ModifierKeys::leftButtonModifier;
        // A move, then a press and release twice, 60 ms apart, makes a double click.
        mouseEvent (pos, {}, t);
        mouseEvent (pos, left, t + 1);
        mouseEvent (pos, {}, t + 30);
        mouseEvent (pos, left, t + 60);
        mouseEvent (pos, {}, t + 90);
        pumpMessages (30);

        // A reset puts the normalised value at default divided by maximum; the LFO rate must keep
        // the 0.9 it was given.
        const float expected = c.resets ? (float) parameterTable[c.index].defaultValue / (float) parameterTable[c.index].maxValue : 0.9f;
        EXPECT_NEAR (processor->getTableParameter (c.index).getValue(), expected, 1.0e-6f);
    }

    // The LFO rate also has no text suffix, while other knobs take theirs from the processor's
    // value text.
    EXPECT_FALSE (slider (param::lforate).isDoubleClickReturnEnabled());
    EXPECT_EQ (slider (param::lforate).getTextValueSuffix(), "");
    EXPECT_EQ (slider (param::attack1).getTextValueSuffix(), processor->parameterValueText (param::attack1));
}

TEST_F (SynthPanelWindow, RepeatLampsFollowTheirKnobsAndSetThemWhenClicked)
{
    auto& sustain = slider (param::sustain1);
    // Lamp 0 follows the first envelope's sustain and is lit (frame 1) when the sustain is zero.
    auto& lamp = panel().getLamp (0);

    sustain.setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (lamp.getCurrentFrame(), 1);

    // Clicking a lit lamp sets its knob to 0.5, both on the slider and on the parameter, and
    // darkens the lamp.
    clickCentre (lamp);
    pumpMessages (20);
    EXPECT_FLOAT_EQ ((float) sustain.getValue(), 0.5f);
    EXPECT_FLOAT_EQ (processor->getTableParameter (param::sustain1).getValue(), 0.5f);
    EXPECT_EQ (lamp.getCurrentFrame(), 0);

    auto& delayLamp = panel().getLamp (1);
    // Lamp 1 follows the second envelope's delay; at 0.3 it is dark.
    slider (param::delay2).setValue (0.3, juce::sendNotificationSync);
    clickCentre (delayLamp); // dark lamp: lights it and puts the delay at 0
    pumpMessages (20);
    EXPECT_FLOAT_EQ (processor->getTableParameter (param::delay2).getValue(), 0.0f);
    EXPECT_EQ (delayLamp.getCurrentFrame(), 1);
}

TEST_F (SynthPanelWindow, GlideDraggedAboveZeroTurnsTheVoicesKnobOff)
{
    auto& glide = slider (param::glide);
    auto* voices = panel().getControl (param::maxvoices);
    // Glide starts at zero, so the voices knob is enabled before the drag.
    glide.setValue (0.0, juce::sendNotificationSync);

    drag (glide, { 19.0f, 19.0f }, { 0.0f, -30.0f });
    EXPECT_GT (glide.getValue(), 0.0);
    EXPECT_FALSE (voices->isEnabled());
    // A disabled voices knob is drawn fully transparent at 23, 23, near the centre of its 47-pixel
    // area.
    EXPECT_EQ (voices->createComponentSnapshot (voices->getLocalBounds()).getPixelAt (23, 23).getAlpha(), 0);

    // Dragging 200 pixels down takes glide back to exactly zero, which enables the voices knob
    // again.
    drag (glide, { 19.0f, 19.0f }, { 0.0f, 200.0f });
    EXPECT_EQ (glide.getValue(), 0.0);
    EXPECT_TRUE (voices->isEnabled());
}

TEST_F (SynthPanelWindow, LfoReadoutShowsHertzOrDivisions)
{
    struct Case { int value; bool sync; const char* text; };
    const Case cases[] = {
        { 0, false, "0.0833 Hz" }, { 25, false, "0.845 Hz" }, { 127, false, "100 Hz" },
        { 0, true, "32/4" }, { 64, true, "3/4" }, { 90, true, "1/10" }, { 127, true, "1/36" },
    };
    // The formatter is checked on its own first, for free-running and synced rates at both ends of
    // 0..127.
    for (const auto& c : cases)
        EXPECT_EQ (lfoRateText (c.value, c.sync), c.text) << c.value << " " << c.sync;

    // In the window: the readout follows the knob and the sync switch, with the host's text.
    slider (param::lforate).setValue (0.5, juce::sendNotificationSync);
    // A normalised 0.5 reads as the text for 63, not 64.
    EXPECT_EQ (panel().getLfoReadout().getText(), lfoRateText (63, false));
    // Switching sync on changes the readout at once, and the host is given the same text.
    clickCentre (*panel().getControl (param::synclfo));
    EXPECT_EQ (panel().getLfoReadout().getText(), "3/4");
    EXPECT_EQ (processor->parameterValueText (param::lforate), "3/4");
}

TEST_F (SynthPanelWindow, PanelRulesHoldForValuesFromProgramsAndFromTheHost)
{
    struct Sound { float glide, sustain, delay, rate, sync; };
    // Glide on, both envelopes repeating (values under one step), a synced LFO; then the opposite.
    const Sound sounds[] = { { 0.5f, 0.005f, 0.0f, 0.3f, 1.0f }, { 0.0f, 0.5f, 0.3f, 0.25f, 0.0f } };

    const auto setByHost = [this] (const Sound& s)
    {
        // Values are set as the host does, through setValueNotifyingHost, not through the
        // controls.
        for (auto [index, value] : { std::pair<int, float> { param::glide, s.glide }, { param::sustain1, s.sustain },
                                     { param::delay2, s.delay }, { param::lforate, s.rate }, { param::synclfo, s.sync } })
            processor->getTableParameter (index).setValueNotifyingHost (value);
    };
    const auto expectRulesOf = [this] (const Sound& s)
    {
        // Three poll intervals give the editor's poll time to see values that came from outside
        // the window.
        pumpMessages (3 * EditorContent::pollIntervalMs);
        EXPECT_EQ (panel().getControl (param::maxvoices)->isEnabled(), s.glide == 0.0f);
        EXPECT_EQ (panel().getLamp (0).getCurrentFrame(), s.sustain < 1.0f / 127.0f ? 1 : 0);
        EXPECT_EQ (panel().getLamp (1).getCurrentFrame(), s.delay < 1.0f / 127.0f ? 1 : 0);
        EXPECT_EQ (panel().getLfoReadout().getText(), processor->parameterValueText (param::lforate));
    };

    // Two rounds alternate the sounds, so each rule is seen turning both on and off.
    for (int round = 0; round < 2; ++round)
        for (const auto& sound : sounds)
        {
            SCOPED_TRACE ("host automation, glide " + juce::String (sound.glide));
            setByHost (sound);
            expectRulesOf (sound);
        }

    // Stored into two user slots, the sounds come back by program changes.
    for (int i : { 0, 1 })
    {
        setByHost (sounds[i]);
        processor->storeProgram (10 + i, "Rules " + juce::String (i));
    }
    // Storing opens a confirmation dialog, which is closed before the program changes.
    window().getDialog().close (1); // "Program stored."
    // Slots alternate, so each change loads values opposite to the ones in force.
    for (int slot : { 10, 11, 10, 11 })
    {
        SCOPED_TRACE ("program change to " + juce::String (slot));
        processor->setCurrentProgram (slot);
        expectRulesOf (sounds[slot - 10]);
    }

    // An edit in the window follows the same rules at once, without waiting for the poll.
    slider (param::sustain1).setValue (0.005, juce::sendNotificationSync);
    EXPECT_EQ (panel().getLamp (0).getCurrentFrame(), 1);
}

TEST_F (SynthPanelWindow, KeyboardPlaysIntoTheProcessorAndShowsIncomingNotes)
{
    auto& keyboard = panel().getKeyboard();
    auto& state = processor->keyboardState;

    // Pressing at 0.8 of the keyboard's height, over the centre of key 60, plays that note on
    // channel 1 until the mouse is released.
    const auto c4 = keyboard.getRectangleForKey (60);
    const auto pos = inPeer (keyboard, { c4.getCentreX(), keyboard.getHeight() * 0.8f });
    const auto t = nextTime (100);
    mouseEvent (pos, {}, t);
    mouseEvent (pos, juce::ModifierKeys::leftButtonModifier, t + 1);
    pumpMessages (10);
    EXPECT_TRUE (state.isNoteOn (1, 60));
    mouseEvent (pos, {}, t + 50);
    pumpMessages (10);
    EXPECT_FALSE (state.isNoteOn (1, 60));

    // A note arriving by MIDI on any channel lights its key.
    state.noteOn (9, 64, 0.8f);
    EXPECT_TRUE (keyboard.isKeyDown (64));
    state.noteOff (9, 64, 0.0f);
    EXPECT_FALSE (keyboard.isKeyDown (64));
}

TEST_F (SynthPanelWindow, KeysLetGoWhenTheProcessorReleasesAllNotes)
{
    auto& keyboard = panel().getKeyboard();
    auto& state = processor->keyboardState;

    state.noteOn (1, 60, 0.8f);
    ASSERT_TRUE (keyboard.isKeyDown (60));
    // Changing the MIDI channel to 5 releases the notes held on the old channel, and the keyboard
    // follows by the next poll.
    processor->changeSetting (setting::midiChannel, 5); // the notes of the old channel are released
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_FALSE (keyboard.isKeyDown (60));

    // Controller 120 in a block, on the new channel.
    state.noteOn (1, 64, 0.8f);
    // The processor is prepared before a block runs; controller 120 on the new channel 5 in that
    // block must let key 64 go.
    processor->prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (5, 120, 0), 0);
    processor->processBlock (buffer, midi);
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_FALSE (keyboard.isKeyDown (64));
}

TEST (MeterBallistics, RisesAtOnceFallsWithItsReleaseAndTurnsOrange)
{
    MeterBallistics meter;
    EXPECT_EQ (MeterBallistics::colourFor (0.0f), juce::Colour (0xffffff06));
    EXPECT_EQ (MeterBallistics::colourFor (1.0f), juce::Colour (0xffff8006));

    // The reading is 1.4 times the square root of the kept peak, so a peak of 0.5
    // reads 1.4 / sqrt (2) = 0.98995 at once: the 2 ms attack is instant at 60 ms ticks.
    EXPECT_NEAR (meter.push (0.5f), 0.98995f, 1.0e-5f);
    // A peak of 1.0 reads 1.4 times sqrt (1) = 1.4, which is clamped to 1.
    EXPECT_FLOAT_EQ (meter.push (1.0f), 1.0f); // 1.4 clamped

    // The fall, worked out by hand: the 1400 ms release keeps exp (-2 pi 60 / 1400)
    // = 0.76393 of the peak a tick, so the reading of a 0.25 peak (0.7) falls by
    // sqrt (0.76393) = 0.87403 a tick: 0.61182 after one, 0.35705 after five and
    // 0.31207 after six, below half of where it started after 309 ms.
    MeterBallistics falling;
    EXPECT_NEAR (falling.push (0.25f), 0.7f, 1.0e-5f);
    EXPECT_NEAR (falling.push (0.0f), 0.61182f, 1.0e-4f);
    for (int i = 0; i < 3; ++i)
        falling.push (0.0f);
    EXPECT_NEAR (falling.push (0.0f), 0.35705f, 1.0e-4f);
    EXPECT_NEAR (falling.push (0.0f), 0.31207f, 1.0e-4f);

    // After 200 more silent ticks the reading is exactly zero, so the fall ends rather than
    // shrinking forever.
    for (int i = 0; i < 200; ++i)
        falling.push (0.0f);
    EXPECT_EQ (falling.getValue(), 0.0f);
}

} // namespace korvane::test
