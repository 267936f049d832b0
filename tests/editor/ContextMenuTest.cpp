/*
 * Tests the parameter context menu and the MIDI learn window it opens, through the real editor in
 * a desktop window with the fixture's peer-level mouse and key events. Each test starts with the
 * processor prepared, the editor open and the host recorder emptied. Most tests skip the popup by
 * calling menuFinished with an item id and a mapping, then read processor->midiMap. Alerts are
 * answered with answer(1) for the first button and answer(0) for the second, and open menus are
 * closed through dismissAllActiveMenus.
 */
#include "EditorFixture.h"

#include "editor/HelpTexts.h"
#include "editor/WebLinks.h"

namespace korvane::test
{

class ParameterMenu : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        processor->prepareToPlay (44100.0, 256);
        openEditor();
        // Cleared after openEditor, so whatever the editor reports while opening does not count
        // against the later checks that host.events stays empty.
        host.events.clear();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // The map-file test installs a chooser lambda that captures its locals by reference, so
        // the override must not outlive the test.
        FileChoosing::setOverride (nullptr);
        EditorFixture::TearDown();
    }

    ParameterContextMenu& menu() { return window().getContextMenu(); }
    juce::Component& control (int index) { return *window().getSynthPanel()->getControl (index); }

    /** Dismisses the menu a click opened; false when none was open. */
    bool dismissMenu()
    {
        // The wait before lets a menu that the click opened show up. dismissAllActiveMenus reports
        // whether one was open, and the wait after lets it close before the next step.
        pumpMessages (30);
        const bool wasOpen = juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (30);
        return wasOpen;
    }

    /** One block of the processor with controller cc on channel. */
    void sendController (int cc, int channel, int value = 64)
    {
        // One 256-sample block with the controller at sample 0. The three poll intervals after it
        // give the editor's polling time to show the result, such as the learn status or a moved
        // knob.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, value), 0);
        processor->processBlock (buffer, midi);
        pumpMessages (3 * EditorContent::pollIntervalMs);
    }

    // Flattens a menu into comparable strings: a header becomes "[name]", a separator "-", a
    // custom component "<id>", and any other item "text=id", or just its text when its id is 0, as
    // in "Start MIDI Learn=1".
    static juce::StringArray itemTexts (const juce::PopupMenu& m)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                texts.add ("[" + item.text + "]");
            else if (item.isSeparator)
                texts.add ("-");
            else if (item.customComponent != nullptr)
                texts.add ("<" + juce::String (item.itemID) + ">");
            else
                texts.add (item.text + (item.itemID != 0 ? "=" + juce::String (item.itemID) : juce::String()));
        }
        return texts;
    }

    MidiLearnWindow& learnWindow()
    {
        auto* w = menu().getLearnWindow();
        // Records a failure when no learn window exists, but still returns a reference to it.
        EXPECT_NE (w, nullptr);
        return *w;
    }
};

TEST_F (ParameterMenu, OnlyPopupClicksOnParameterControlsOpenItAndTheyMoveNothing)
{
    const auto before = processor->getTableParameter (param::glide).getValue();

    clickCentre (control (param::glide));
    EXPECT_FALSE (dismissMenu()) << "a left click opens no menu";
    host.events.clear();

    // Right clicks on a knob, a toggle and a horizontal slider: a menu each, nothing moves.
    for (int index : { param::glide, param::prsneq, param::boost })
    {
        // The third argument makes it a right click. Glide is a knob, prsneq a toggle and boost a
        // horizontal slider.
        clickCentre (control (index), {}, true);
        EXPECT_TRUE (dismissMenu()) << "right click on " << parameterTable[index].id;
    }
    EXPECT_TRUE (host.events.empty());

    // Ctrl is also the knobs' fine adjustment: a Ctrl-click without a drag opens the menu.
    for (int index : { param::prsneq, param::glide })
    {
        const auto value = processor->getTableParameter (index).getValue();
        // The Ctrl key is held with the left button and there is no movement between press and
        // release.
        clickCentre (control (index), juce::ModifierKeys::ctrlModifier);
        EXPECT_TRUE (dismissMenu()) << "Ctrl-click on " << parameterTable[index].id;
        EXPECT_FLOAT_EQ (processor->getTableParameter (index).getValue(), value);
    }
    host.events.clear();

    // A right drag moves no knob and tells the host of no gesture.
    {
        // A right press at the knob's centre, six moves of 8 px upward 20 ms apart, and a release
        // with no buttons 48 px up. currentModifiers is reset by hand because mouseEvent leaves it
        // set.
        const auto pos = inPeer (control (param::glide), control (param::glide).getLocalBounds().getCentre().toFloat());
        const auto right = juce::ModifierKeys::rightButtonModifier;
        auto t = nextTime (200);
        mouseEvent (pos, right, t);
        for (int i = 1; i <= 6; ++i)
            mouseEvent (pos + juce::Point<float> (0.0f, -8.0f * (float) i), right, t + 20 * i);
        mouseEvent (pos + juce::Point<float> (0.0f, -48.0f), {}, t + 160);
        juce::ModifierKeys::currentModifiers = {};
    }
    EXPECT_TRUE (dismissMenu());
    EXPECT_FLOAT_EQ (processor->getTableParameter (param::glide).getValue(), before);
    EXPECT_TRUE (host.events.empty());
    // The binding is unchanged too, so the right drag neither started learn nor edited the map.
    EXPECT_EQ (processor->midiMap.getMapping (param::glide), MidiMap::defaultMapping (param::glide));

    // The lamps carry no parameter id.
    clickCentre (window().getSynthPanel()->getLamp (0), {}, true);
    EXPECT_FALSE (dismissMenu());
}

TEST_F (ParameterMenu, CtrlShiftClickGivesTheTranslationHintAndNoMenu)
{
    // A no-op page opener, so the hint opens no page during the test. It is restored at the end.
    web::setPageOpener ([] (const juce::String&) {});
    const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);

    for (int index : { param::filterrez, param::prsneq })
    {
        SCOPED_TRACE (parameterTable[index].id);
        // The press lasts 40 ms instead of the default 30.
        click (control (index), control (index).getLocalBounds().getCentre().toFloat(), shiftCtrl, false, 40);
        EXPECT_FALSE (dismissMenu());
        auto* alert = findAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Ready for translation!");
        // Accepts the hint with its first button, so the next control starts with no alert open.
        answer (1);
    }
    web::setPageOpener (nullptr);
}

TEST_F (ParameterMenu, ItemsShowTheBindingAsItWasWhenBuilt)
{
    const auto name = juce::String (parameterTable[param::glide].name);
    // The menu's help entry must carry real text for the later comparison to mean anything.
    ASSERT_GT (getHelpText ("glide").length(), 1);

    processor->midiMap.setMapping (param::glide, MidiMap::unassigned);
    // With glide unassigned, the stepper labels read "Not assigned" and "OMNI". Learn has id 1,
    // and the map operations have ids 1001 to 1006.
    EXPECT_EQ (itemTexts (menu().buildMenu (param::glide)).joinIntoString ("|"),
               "[" + name + "]|<-1>|-|Start MIDI Learn=1|-|MIDI CC (Not assigned)|MIDI Channel (OMNI)|Min. Value (0)"
               "|Max. Value (127)|-|Unassign this parameter=1001|Assign default values=1002|-"
               "|Unassign all parameters=1003|Assign all to default=1004|-|Load MIDI Map from file=1005"
               "|Save MIDI Map to file=1006");
    EXPECT_EQ (menu().getHelpEntry()->helpText, getHelpText ("glide"));

    // The four fields are controller, channel, min and max, matching the items' labels in that
    // order.
    processor->midiMap.setMapping (param::glide, { 20, 3, 10, 90 });
    const auto learnt = itemTexts (menu().buildMenu (param::glide));
    EXPECT_TRUE (learnt.contains ("MIDI CC (20)") && learnt.contains ("MIDI Channel (3)")
                 && learnt.contains ("Min. Value (10)") && learnt.contains ("Max. Value (90)"))
        << learnt.joinIntoString ("|");
    EXPECT_EQ (menu().getControllerEntry()->getValue(), 20);
    EXPECT_EQ (menu().getMaxEntry()->getValue(), 90);

    // lforate's mapping is untouched in this test, so this reads its binding from the processor's
    // initial map.
    EXPECT_TRUE (itemTexts (menu().buildMenu (param::lforate)).contains ("MIDI CC (1)"));

    // The steppers keep to their ranges.
    auto& controller = *menu().getControllerEntry()->slider;
    // Pushed below its range, the controller stepper clamps to -1. The channel stepper spans 0 to
    // 16.
    controller.setValue (-20);
    EXPECT_EQ (menu().getControllerEntry()->getValue(), -1);
    EXPECT_EQ (menu().getChannelEntry()->slider->getMinimum(), 0.0);
    EXPECT_EQ (menu().getChannelEntry()->slider->getMaximum(), 16.0);
    EXPECT_EQ (menu().getMinEntry()->slider->getMaximum(), 127.0);

    // Item colours: learn in red, the map's operations in olive.
    const auto built = menu().buildMenu (param::glide);
    for (juce::PopupMenu::MenuItemIterator it (built); it.next();)
    {
        const auto& item = it.getItem();
        // Every id from unassignThis upward is a map operation, so this checks startLearn in red
        // and those in olive.
        if (item.itemID == ParameterContextMenu::startLearn || item.itemID >= ParameterContextMenu::unassignThis)
        {
            EXPECT_EQ (item.colour, juce::Colour (item.itemID == ParameterContextMenu::startLearn ? 0xffee1100 : 0xff999900)) << item.text;
        }
    }
}

TEST_F (ParameterMenu, StepperEditsAreWrittenOnlyWhenTheMenuIsDismissed)
{
    const auto before = processor->midiMap.getMapping (param::glide);

    clickCentre (control (param::glide), {}, true);
    pumpMessages (30);
    // Edits in the open menu's steppers. Only controller and channel change here.
    menu().getControllerEntry()->slider->setValue (7);
    menu().getChannelEntry()->slider->setValue (2);
    ASSERT_TRUE (dismissMenu());
    // The steppers' values reach the map when the menu closes. Min and max keep the values read
    // before the click.
    EXPECT_EQ (processor->midiMap.getMapping (param::glide), (MidiMapping { 7, 2, before.min, before.max }));

    // Choosing an item drops the edits: "NO" leaves the binding as it was.
    const MidiMapping edited { 9, 4, 0, 127 };
    // With an item chosen, the edited mapping {9, 4} is not written. Answering NO to the reset
    // question leaves the 7/2 binding from the dismissal above.
    menu().menuFinished (param::glide, ParameterContextMenu::unassignThis, edited);
    answer (0);
    EXPECT_EQ (processor->midiMap.getMapping (param::glide), (MidiMapping { 7, 2, before.min, before.max }));
}

TEST_F (ParameterMenu, ResetsAskFirstAndActOnYes)
{
    struct Case { int item; const char* title; int index; MidiMapping afterYes; };
    // Each case learns a binding, answers NO and expects it kept, then answers YES and expects its
    // afterYes mapping.
    const Case cases[] = {
        { ParameterContextMenu::unassignThis, "Reset parameter?", param::glide, MidiMap::unassigned },
        { ParameterContextMenu::defaultThis, "Assign default values?", param::lforate, MidiMap::defaultMapping (param::lforate) },
        { ParameterContextMenu::unassignAll, "Reset whole map?", param::lforate, MidiMap::unassigned },
        { ParameterContextMenu::defaultAll, "Revert to default?", param::lforate, MidiMap::defaultMapping (param::lforate) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        const MidiMapping learnt { 42, 5, 1, 100 };
        processor->midiMap.setMapping (c.index, learnt);

        menu().menuFinished (c.index, c.item, {});
        auto* alert = findAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), c.title);
        answer (0); // NO
        EXPECT_EQ (processor->midiMap.getMapping (c.index), learnt);

        menu().menuFinished (c.index, c.item, {});
        answer (1); // YES
        EXPECT_EQ (processor->midiMap.getMapping (c.index), c.afterYes);
    }
}

TEST_F (ParameterMenu, MapFilesGoThroughTheChooserAndABadOneSaysOuch)
{
    // A fresh folder per run, named with a Uuid, so earlier runs leave no map.xml behind.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-menu-map-" + juce::Uuid().toString());
    folder.createDirectory();
    std::vector<FileChoosing::Request> requests;
    juce::File chosen = folder.getChildFile ("map.xml");
    // Records each request and answers with whatever chosen holds at call time. Because chosen is
    // captured by reference, reassigning it steers later calls.
    FileChoosing::setOverride ([&] (const FileChoosing::Request& r, FileChoosing::Result result)
    {
        requests.push_back (r);
        result (chosen);
    });

    processor->midiMap.setController (param::noise, 33);
    menu().menuFinished (param::noise, ParameterContextMenu::saveMap, {});
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_TRUE (requests[0].save);
    EXPECT_FALSE (requests[0].native);
    EXPECT_EQ (requests[0].title, "Save as...");
    EXPECT_EQ (requests[0].initial.getFileName(), "MidiMap.xml");
    EXPECT_TRUE (chosen.existsAsFile());

    // CC 33 was saved, so loading must bring back 33 over this 44. That proves the load read the
    // file.
    processor->midiMap.setController (param::noise, 44);
    menu().menuFinished (param::noise, ParameterContextMenu::loadMap, {});
    EXPECT_EQ (requests.back().title, "Open file...");
    EXPECT_EQ (findAlert(), nullptr);
    EXPECT_EQ (processor->midiMap.getMapping (param::noise).controller, 33);

    chosen = folder.getChildFile ("bad.xml");
    // A file with the wrong root element: loading raises the "MIDI Map" alert and leaves the 55 in
    // place.
    chosen.replaceWithText ("<NOTAMAP/>");
    processor->midiMap.setController (param::noise, 55);
    menu().menuFinished (param::noise, ParameterContextMenu::loadMap, {});
    auto* alert = findAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "MIDI Map");
    answer (1);
    EXPECT_EQ (processor->midiMap.getMapping (param::noise).controller, 55);

    // An empty File is how the override answers a cancelled chooser. Nothing loads and no alert
    // appears.
    chosen = juce::File(); // cancelled
    menu().menuFinished (param::noise, ParameterContextMenu::loadMap, {});
    EXPECT_EQ (findAlert(), nullptr);
    folder.deleteRecursively();
}

TEST_F (ParameterMenu, LearnShowsWhatArrivesAndDoneKeepsAbortAndEscapeRestore)
{
    const MidiMapping before { 5, 2, 10, 90 };
    processor->midiMap.setMapping (param::glide, before);

    menu().menuFinished (param::glide, ParameterContextMenu::startLearn, {});
    // Time for the learn window to appear before it is looked up.
    pumpMessages (250);
    auto* first = &learnWindow();
    EXPECT_TRUE (first->isVisible());
    EXPECT_TRUE (first->isCurrentlyModal (false));
    EXPECT_EQ (first->getParentComponent(), &window());
    EXPECT_EQ (first->getBounds(), window().getLocalBounds().withSizeKeepingCentre (400, 160));
    EXPECT_EQ (processor->midiMap.getLearnTarget(), param::glide);

    // The binding glide had before was not received.
    pumpMessages (3 * EditorContent::pollIntervalMs);
    EXPECT_EQ (first->getStatusLabel().getText(), "Waiting...");

    sendController (20, 3);
    EXPECT_EQ (first->getStatusLabel().getText(), "Received CC # 20 on Channel 3");

    // The rest of the editor waits while the window is up.
    EXPECT_TRUE (window().getSynthPanel()->isCurrentlyBlockedByAnotherModalComponent());

    clickCentre (first->getDoneButton());
    EXPECT_FALSE (first->isVisible());
    EXPECT_FALSE (first->isCurrentlyModal (false));
    EXPECT_EQ (processor->midiMap.getLearnTarget(), -1);
    // Done keeps the received controller and channel, and min and max stay at the 10 and 90 from
    // before.
    EXPECT_EQ (processor->midiMap.getMapping (param::glide), (MidiMapping { 20, 3, 10, 90 }));

    // The controller now moves the knob.
    auto& glide = dynamic_cast<juce::Slider&> (control (param::glide));
    const auto resting = glide.getValue();
    // The new binding drives the knob, and the knob shows the parameter's value.
    sendController (20, 3, 100);
    EXPECT_NE (glide.getValue(), resting);
    EXPECT_FLOAT_EQ ((float) glide.getValue(), processor->getTableParameter (param::glide).getValue());

    // A new learn replaces the window; Abort restores.
    menu().menuFinished (param::glide, ParameterContextMenu::startLearn, {});
    pumpMessages (200);
    juce::Component::SafePointer<MidiLearnWindow> second (&learnWindow());
    EXPECT_NE (second.getComponent(), first);
    sendController (21, 4);
    clickCentre (second->getAbortButton());
    // Abort restores the binding that Done wrote, not the 21/4 received meanwhile.
    EXPECT_EQ (processor->midiMap.getMapping (param::glide), (MidiMapping { 20, 3, 10, 90 }));
    EXPECT_EQ (processor->midiMap.getLearnTarget(), -1);

    // Escape aborts too.
    menu().menuFinished (param::glide, ParameterContextMenu::startLearn, {});
    pumpMessages (200);
    EXPECT_EQ (second.getComponent(), nullptr) << "the earlier window is gone";
    sendController (22, 5);
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (learnWindow().isVisible());
    EXPECT_EQ (processor->midiMap.getLearnTarget(), -1);
    EXPECT_EQ (processor->midiMap.getMapping (param::glide), (MidiMapping { 20, 3, 10, 90 }));
}

TEST_F (ParameterMenu, ClosingTheEditorWhileLearningAborts)
{
    processor->midiMap.setMapping (param::noise, { 5, 2, 0, 127 });
    menu().menuFinished (param::noise, ParameterContextMenu::startLearn, {});
    pumpMessages (200);
    sendController (30, 1);
    // During learn, a received controller is already in the map before Done.
    EXPECT_EQ (processor->midiMap.getMapping (param::noise).controller, 30);

    // Closing the editor ends learn as Abort does and restores the 5/2 binding.
    closeEditor();
    EXPECT_EQ (processor->midiMap.getLearnTarget(), -1);
    EXPECT_EQ (processor->midiMap.getMapping (param::noise), (MidiMapping { 5, 2, 0, 127 }));
}

} // namespace korvane::test

namespace korvane::test
{

TEST_F (ParameterMenu, WhatIsLearntIsThereInTheNextInstance)
{
    menu().menuFinished (param::filterfreq, ParameterContextMenu::startLearn, {});
    pumpMessages (200);
    sendController (74, 2);
    clickCentre (learnWindow().getDoneButton());

    closeEditor();
    // The listener moves to the new processor, so the fixture's TearDown removes it from the
    // processor it was added to.
    processor->removeListener (&host);
    processor.reset(); // writes the map
    processor = std::make_unique<Korvane_bisAudioProcessor> (korvane::createEditor);
    processor->addListener (&host);
    // The new instance reads back both the controller and the channel learnt in the previous one.
    EXPECT_EQ (processor->midiMap.getMapping (param::filterfreq).controller, 74);
    EXPECT_EQ (processor->midiMap.getMapping (param::filterfreq).channel, 2);
}

} // namespace korvane::test
