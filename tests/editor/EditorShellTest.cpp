/*
 * Drives the opened editor through a test fixture to check the outer window. The size setting
 * picks a scale for a window whose own size stays 1065 by 752, while the editor takes the scaled
 * size. The poll timer copies parameter values into controls without reporting them to the host,
 * and both the poll and the scope feed stop while the editor is hidden. Further tests check that
 * messages posted before opening are shown, and how the cheatsheet and the sliding about screen
 * answer clicks.
 */
#include "EditorFixture.h"

#include "engine/ParameterInfo.h"
#include "library/GlobalSettings.h"

namespace korvane::test
{

using EditorShell = EditorFixture;

TEST_F (EditorShell, OpensAtTheSizeOfEachWindowSettingAndClampsOthers)
{
    // Editor size is the window size times the scale, truncated: setting 1 gives 1065 × 0.8 = 852
    // and 752 × 0.8 = 601.6, so 601. Setting -3 clamps to 0 and setting 9 clamps to 4.
    struct Case { int setting; int width, height; float scale; };
    const Case cases[] = {
        { 0, 639, 451, 0.6f }, { 1, 852, 601, 0.8f }, { 2, 958, 676, 0.9f }, { 3, 1065, 752, 1.0f },
        { 4, 1171, 827, 1.1f }, { -3, 639, 451, 0.6f }, { 9, 1171, 827, 1.1f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        processor->globalSettings[setting::windowSize] = c.setting;
        // Opening reads the setting written just above.
        openEditor();

        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        // The window keeps the setting-3 size in every case; only its transform changes.
        EXPECT_EQ (window().getWidth(), 1065);
        EXPECT_EQ (window().getHeight(), 752);
        EXPECT_EQ (window().getTransform(), juce::AffineTransform::scale (c.scale));
    }
}

TEST_F (EditorShell, ASizeChangeRescalesTheOpenWindow)
{
    openEditor();
    // With nothing set, the editor opens at the width of setting 2.
    ASSERT_EQ (editor->getWidth(), 958);

    window().onSettingChanged (setting::windowSize, 0);
    // Changing the setting from the window writes it back to the shared global settings as well as
    // resizing.
    EXPECT_EQ (processor->globalSettings[setting::windowSize].load(), 0);
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (639, 451));
    EXPECT_EQ (window().getTransform(), juce::AffineTransform::scale (0.6f));

    // A click lands where the scaled window draws the control.
    juce::Slider probe;
    probe.setBounds (100, 100, 40, 40);
    window().addAndMakeVisible (probe);
    // The probe's centre, 120,120 in window coordinates, maps to 72,72 in editor coordinates at
    // scale 0.6.
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (72, 72)), &probe); // 120 * 0.6
    window().removeChildComponent (&probe);
}

TEST_F (EditorShell, PollMovesControlsToParameterValuesWithoutNotifyingTheHost)
{
    openEditor();
    auto& panel = *window().getSynthPanel();
    auto* knob = dynamic_cast<juce::Slider*> (panel.getControl (param::filterfreq));
    auto* toggle = dynamic_cast<juce::Button*> (panel.getControl (param::filtersmooth));
    ASSERT_NE (knob, nullptr);
    ASSERT_NE (toggle, nullptr);

    // Automation from the host side (not from the window).
    processor->getTableParameter (param::filterfreq).setValue (0.25f);
    processor->getTableParameter (param::filtersmooth).setValue (1.0f);
    processor->getTableParameter (param::sustain1).setValue (0.0f);
    // Cleared after the automation, so only changes that the poll might send back are counted.
    host.events.clear();

    // Three poll intervals give the timer room to run at least once.
    pumpMessages (3 * EditorContent::pollIntervalMs);

    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.25f);
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_EQ (panel.getLamp (0).getCurrentFrame(), 1); // sustain at 0 lights its repeat lamp
    EXPECT_TRUE (host.events.empty()) << "the poll fed a change back to the host";

    // The first step above zero on a 127-step range already turns the repeat lamp off.
    processor->getTableParameter (param::sustain1).setValue (1.0f / 127.0f);
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_EQ (panel.getLamp (0).getCurrentFrame(), 0);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorShell, PollAndFeedStopWhileTheWindowIsHidden)
{
    openEditor();
    auto& panel = *window().getSynthPanel();
    auto* knob = dynamic_cast<juce::Slider*> (panel.getControl (param::volume));
    ASSERT_NE (knob, nullptr);

    editor->setVisible (false);
    processor->getTableParameter (param::volume).setValue (0.75f);
    pumpMessages (3 * EditorContent::pollIntervalMs);
    // While hidden, the poll leaves the knob where it was; the new value is picked up only once
    // the editor shows again.
    EXPECT_NE ((float) knob->getValue(), 0.75f);
    EXPECT_FALSE (window().isPolling());
    EXPECT_FALSE (panel.isFeeding());

    editor->setVisible (true);
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.75f);
    EXPECT_TRUE (window().isPolling());
}

TEST_F (EditorShell, TheScopeFeedRestsWhileNothingPlaysAndWakesForSound)
{
    openEditor();
    auto& panel = *window().getSynthPanel();
    // Fifteen feed intervals with no sound let the feed go to rest.
    pumpMessages (15 * SynthPanel::feedIntervalMs); // its quiet ticks after opening
    EXPECT_FALSE (panel.isFeeding());

    processor->prepareToPlay (44100.0, 512);
    processor->keyboardState.noteOn (1, 60, 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Eight blocks of 512 samples, 4096 in all, with a held note give the meter a signal.
    for (int block = 0; block < 8; ++block)
        processor->processBlock (buffer, midi);
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_TRUE (panel.isFeeding());
    EXPECT_GT (panel.getMeterValue(), 0.0);
}

TEST_F (EditorShell, KeptLibraryMessagesAppearWhenTheEditorOpens)
{
    // Posted before any editor exists; the message is kept and shown by the dialog when one opens.
    processor->userMessages.post (UserMessages::Kind::programStored, "Done", "Program stored.");
    openEditor();

    auto& dialog = window().getDialog();
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getMessageLabel().getText(), "Program stored.");
    // A stored-program notice offers no cancel choice.
    EXPECT_FALSE (dialog.getCancelButton().isVisible());
}

TEST_F (EditorShell, CheatsheetTakesItsShareOfTheWindowAndAClickHidesIt)
{
    openEditor();
    auto& sheet = window().getCheatsheet();
    // The sheet's area is fixed at opening even though it starts hidden.
    EXPECT_EQ (sheet.getBounds(), juce::Rectangle<int> (0, 0, 586, 583));
    EXPECT_FALSE (sheet.isVisible());

    window().showCheatsheet();
    EXPECT_TRUE (sheet.isVisible());

    clickCentre (sheet);
    EXPECT_FALSE (sheet.isVisible());
}

TEST_F (EditorShell, ALogoClickOpensTheAboutScreenWhichIgnoresClicksWhileSliding)
{
    openEditor();
    auto& panel = *window().getSynthPanel();
    auto& about = window().getAboutScreen();

    // At y 80, a click opens the about screen only at the logo's x: 300 misses and 600 hits.
    click (panel, { 300.0f, 80.0f }); // outside the logo
    EXPECT_FALSE (about.isVisible());

    click (panel, { 600.0f, 80.0f });
    ASSERT_TRUE (about.isVisible());
    EXPECT_TRUE (about.isSliding());
    EXPECT_TRUE (about.getVersionLabel().getText().contains ("Version: 3.1.0 - build date: "));

    clickCentre (about); // still sliding in: ignored
    // Waits the slide time plus 300 ms of slack so the slide has surely ended.
    pumpMessages (AboutScreen::slideMs + 300);
    EXPECT_TRUE (about.isVisible());
    EXPECT_FALSE (about.isSliding());

    clickCentre (about);
    // A click once it rests starts it sliding out, after which it hides.
    EXPECT_TRUE (about.isSliding());
    pumpMessages (AboutScreen::slideMs + 300);
    EXPECT_FALSE (about.isVisible());
}

} // namespace korvane::test
