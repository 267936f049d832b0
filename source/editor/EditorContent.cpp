/*
 * Builds the whole editor at its base size, connects each panel's callbacks to this component and
 * to the processor connection, and scales itself with a transform for the chosen window size. A
 * vertical-blank attachment drives the work. onFrame ticks the synth panel every frame and runs
 * refreshFromProcessor when the poll cadence is due, which follows browsing, clears held keys
 * after a wholesale release and pulls parameters. updatePolling keeps that attachment only while
 * the window shows. Undo, redo and library messages reach this component from the bar, the keys
 * and the message queue.
 */
#include "EditorContent.h"

#include "SkinImages.h"
#include "engine/ParameterInfo.h"
#include "library/GlobalSettings.h"

namespace korvane
{

EditorContent::EditorContent (EditorConnection& c)
    : cheatsheet (getSkinImage (SkinImage::cheatSheet)),
      connection (c),
      aboutScreen (getSkinImage (SkinImage::aboutPicture), getSkinImage (SkinImage::honeycombTile))
{
    // Children are placed in base coordinates; the later scale leaves getWidth at the base width.
    setSize (baseWidth, baseHeight);
    tooltipWindow.setShowTips (connection.getSetting (setting::showTooltips) > 0);

    // The context menu is made first because the synth panel receives a pointer to it.
    contextMenu = std::make_unique<ParameterContextMenu> (connection, *this);

    synthPanel = std::make_unique<SynthPanel> (connection, contextMenu.get());
    synthPanel->setBounds (0, 0, baseWidth, baseHeight);
    addAndMakeVisible (*synthPanel);
    synthPanel->onAboutRequest = [this] { showAbout(); };
    // The listener is recursive, so the translation hint hears mouse events from every control
    // inside the panel.
    synthPanel->addMouseListener (&translationHint, true);

    addChildComponent (dialog);
    dialog.setLayout (600, 210, 150);

    programBar = std::make_unique<ProgramBar> (connection, browsing, dialog);
    programBar->setBounds (0, 704, baseWidth, 48);
    addAndMakeVisible (*programBar);
    programBar->onShowAbout = [this] { showAbout(); };
    programBar->onShowCheatsheet = [this] { showCheatsheet(); };
    programBar->onWindowSize = [this] (int index) { applyWindowSize (index); };
    programBar->onUndo = [this] { undoEdit(); };
    programBar->onRedo = [this] { redoEdit(); };
    programBar->addMouseListener (&translationHint, true);

    addChildComponent (cheatsheet);

    settingsPanel = std::make_unique<SettingsPanel> (connection);
    settingsPanel->setTopLeftPosition (0, 0);
    addChildComponent (*settingsPanel);
    settingsPanel->onSettingChanged = [this] (int index, int value) { onSettingChanged (index, value); };
    settingsPanel->onLoadMidiMap = [this] (const juce::File& f) { return connection.loadMidiMap (f); };
    settingsPanel->onSaveMidiMap = [this] (const juce::File& f) { return connection.saveMidiMap (f); };
    programBar->onShowSettings = [this]
    {
        tooltipWindow.dismissUntilMouseMoves();
        settingsPanel->open();
    };

    programList = std::make_unique<ProgramList> (connection, browsing, dialog);
    programList->setBounds (0, 0, baseWidth, 700);
    addChildComponent (*programList);

    findProgramPanel = std::make_unique<FindProgramPanel> (connection, browsing);
    findProgramPanel->setBounds (0, 0, baseWidth, 700);
    addChildComponent (*findProgramPanel);
    browsing.addListener (this);

    // A bank read from the bank menu opens on its page.
    connection.setBankShownCallback ([this] (int bank) { browsing.bankShown (bank); });

    // It covers the whole base area and stays hidden until showAbout.
    aboutScreen.setBounds (0, 0, getWidth(), getHeight());
    addChildComponent (aboutScreen);

    // This runs after the settings panel exists, so the panel is refreshed; while there is no
    // parent yet, only the transform changes.
    applyWindowSize (connection.getSetting (setting::windowSize));

    // Starting from the current count keeps releases made before this editor opened from resetting
    // the keyboard at the first poll.
    notesReleasedSeen = connection.getNotesReleasedCount();
    connection.getUserMessages().setPresenter ([this] (const UserMessages::Message& m) { present (m); });
    // The poll starts here only if the window is already showing; otherwise visibilityChanged or
    // parentHierarchyChanged start it later.
    updatePolling();
}

EditorContent::~EditorContent()
{
    // The frame ticks go first so that no onFrame runs during teardown; the callbacks cleared next
    // capture this.
    frameTicks = {};
    connection.getUserMessages().setPresenter (nullptr);
    connection.setBankShownCallback (nullptr);
    browsing.removeListener (this);
    // translationHint is declared after these panels and is destroyed before them, so they must
    // let go of it here.
    if (synthPanel != nullptr)
        synthPanel->removeMouseListener (&translationHint);
    if (programBar != nullptr)
        programBar->removeMouseListener (&translationHint);
}

float EditorContent::scaleFor (int index) noexcept
{
    // An index out of range clamps to the first or last table entry.
    return windowSizeTable[juce::jlimit (0, numWindowSizes - 1, index)].scale;
}

juce::Rectangle<int> EditorContent::editorBoundsFor (int index) noexcept
{
    const float s = scaleFor (index);
    // Each side is truncated: a scale of 1.5 gives 1597 x 1128.
    return { (int) (s * (float) baseWidth), (int) (s * (float) baseHeight) };
}

void EditorContent::applyWindowSize (int index)
{
    setTransform (juce::AffineTransform::scale (scaleFor (index)));

    if (auto* parent = getParentComponent())
        parent->setSize (editorBoundsFor (index).getWidth(), editorBoundsFor (index).getHeight());

    if (settingsPanel != nullptr)
        settingsPanel->refreshSettings();
}

void EditorContent::onSettingChanged (int index, int value)
{
    // An index outside the settings is dropped before anything is stored.
    if (index < 0 || index >= numSettings)
        return;

    connection.changeSetting (index, value);

    if (index == setting::windowSize)
    {
        // This reads the stored setting back rather than using value, and keeps the program bar's
        // size display in step.
        applyWindowSize (connection.getSetting (setting::windowSize));
        if (programBar != nullptr)
            programBar->showWindowSize (connection.getSetting (setting::windowSize));
    }
    else if (index == setting::showTooltips)
        tooltipWindow.setShowTips (value > 0);
}

void EditorContent::listOpened (int, bool, int)
{
    tooltipWindow.dismissUntilMouseMoves();
}

void EditorContent::findOpened (const juce::String&)
{
    tooltipWindow.dismissUntilMouseMoves();
}

void EditorContent::showAbout()
{
    tooltipWindow.dismissUntilMouseMoves();
    aboutScreen.setBounds (0, 0, getWidth(), getHeight());
    aboutScreen.show();
}

void EditorContent::showCheatsheet()
{
    tooltipWindow.dismissUntilMouseMoves();
    cheatsheet.setVisible (true);
    cheatsheet.toFront (false);
}

void EditorContent::present (const UserMessages::Message& m)
{
    using Kind = UserMessages::Kind;

    switch (m.kind)
    {
        case Kind::warning:
        case Kind::information:
            // Both kinds use the same non-blocking alert; only the icon differs, and nothing is
            // called when it closes.
            juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                              .withIconType (m.kind == Kind::warning ? juce::MessageBoxIconType::WarningIcon
                                                                                     : juce::MessageBoxIconType::NoIcon)
                                              .withTitle (m.title)
                                              .withMessage (m.text)
                                              .withButton ("OK")
                                              .withAssociatedComponent (this),
                                          nullptr);
            break;

        case Kind::programStored:
            // It uses a fixed button text and no second button, unlike the dialog kind, which
            // takes both from the message.
            dialog.show (m.title, m.text, "OK|2000", {});
            break;

        case Kind::dialog:
            dialog.show (m.title, m.text, m.firstButton, m.secondButton);
            break;
    }
}

void EditorContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void EditorContent::resized()
{
    // The scale does not affect this: at the base width of 1065 the cheat sheet is 586 wide, and
    // 586 times its aspect high.
    const int w = juce::roundToInt (0.55f * (float) getWidth());
    const int h = juce::roundToInt (0.55f * (float) getWidth() * cheatsheet.getAspect());
    cheatsheet.setBounds (0, 0, w, h);
}

void EditorContent::visibilityChanged() { updatePolling(); }

bool EditorContent::keyPressed (const juce::KeyPress& key)
{
    // Escape closes the program list wherever the keyboard focus is in the window.
    if (key == juce::KeyPress (juce::KeyPress::escapeKey) && browsing.isListOpen())
    {
        // Escape is taken only while the list is open; otherwise it falls through the checks
        // below, which return false.
        browsing.closeList();
        return true;
    }

    // Undo and redo wherever the focus is, except in a text being typed, which
    // keeps these keys for its own undo.
    const auto command = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier;
    // commandModifier is Cmd on macOS and Ctrl elsewhere.
    if (key == juce::KeyPress ('z', command, 0))
    {
        undoEdit();
        return true;
    }
    if (key == juce::KeyPress ('z', command | shift, 0) || key == juce::KeyPress ('y', command, 0))
    {
        redoEdit();
        return true;
    }
    // Any other key is left to the parent and the host.
    return false;
}

void EditorContent::undoEdit() { showEditMoved (connection.getEditHistory().undo()); }
void EditorContent::redoEdit() { showEditMoved (connection.getEditHistory().redo()); }

void EditorContent::showEditMoved (const EditHistory::Outcome& outcome)
{
    // An undo or redo with nothing to step over changes nothing on screen.
    if (! outcome.done)
        return;

    // A step that carries a program also moves the browsing to its slot and name.
    if (outcome.program.has_value())
        browsing.showProgram (outcome.program->slot, outcome.program->name);

    // At once rather than at the next poll.
    refreshControls();
}

void EditorContent::parentHierarchyChanged() { updatePolling(); }

void EditorContent::updatePolling()
{
    if (synthPanel != nullptr)
        synthPanel->updateFeed();

    if (isShowing())
    {
        // The guard keeps repeated calls while showing from restarting the cadence or replacing
        // the attachment.
        if (frameTicks.isEmpty())
        {
            // One refresh runs at once, so the controls are current before the first poll falls
            // due.
            refreshFromProcessor();
            pollCadence.restart (juce::Time::getMillisecondCounter());
            frameTicks = juce::VBlankAttachment (this, [this] { onFrame(); });
        }
    }
    else
    {
        // Dropping the attachment stops both the poll and the panel's ticks, and the tooltip stops
        // watching the mouse.
        frameTicks = {};
        tooltipWindow.setWatching (false);
    }
}

bool EditorContent::isUnderMouse() const
{
    // From the mouse's last event: isMouseOver() would ask the window system where
    // the pointer is, a round trip at every poll.
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    // True for this component or any of its descendants.
    return under != nullptr && (under == this || isParentOf (under));
}

void EditorContent::onFrame()
{
    // No isShowing() here: on X11 it asks the server whether the window is
    // minimised, a round trip on every frame. Showing and hiding reach
    // updatePolling through visibilityChanged and parentHierarchyChanged.
    const auto now = juce::Time::getMillisecondCounter();
    // The poll runs only when the cadence finds 50 ms have passed; the panel's tick below runs
    // every frame.
    if (pollCadence.isDue (now))
        refreshFromProcessor();

    if (synthPanel != nullptr)
        synthPanel->tick (now);
}

void EditorContent::refreshFromProcessor()
{
    browsing.follow();

    // Notes the processor released wholesale no longer hold their keys down.
    const auto released = connection.getNotesReleasedCount();
    // The counts are compared for inequality, not order, so a counter that wraps still triggers a
    // reset.
    if (released != notesReleasedSeen)
    {
        notesReleasedSeen = released;
        connection.getKeyboardState().reset();
    }

    tooltipWindow.setWatching (isUnderMouse());

    if (synthPanel != nullptr)
    {
        // The keys are redrawn after any reset above.
        synthPanel->getKeyboard().refreshKeys();
        synthPanel->wakeFeedIfSound();
    }

    refreshControls();

    if (contextMenu != nullptr)
        contextMenu->refreshLearnStatus();
}

void EditorContent::refreshControls()
{
    if (synthPanel != nullptr)
        synthPanel->pullParameters();
}

} // namespace korvane
