/*
 * Turns a popup click on a control into that parameter's context menu and carries out the chosen
 * item on EditorConnection. mouseUp finds the parameter index and calls openParameterMenu, which
 * has buildMenu create fresh stepper and help entries and shows the menu asynchronously; its
 * callback reads the steppers and passes them with the result to menuFinished. Starting a learn
 * records the processor's learn count and opens a modal learn window in window, and
 * refreshLearnStatus compares that count to tell when a binding has arrived. Reset and file
 * actions are handed to MidiMapDialogs as callbacks.
 */
#include "ParameterContextMenu.h"

#include "TranslationHint.h"
#include "HelpTexts.h"
#include "MidiMapDialogs.h"
#include "engine/ParameterInfo.h"

namespace korvane
{

ParameterContextMenu::ParameterContextMenu (EditorConnection& c, juce::Component& w) : connection (c), window (w)
{
    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xf0101010));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffa0a0a0));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000));
}

ParameterContextMenu::~ParameterContextMenu()
{
    // Closing the editor while learning aborts the learn: it never runs on unseen.
    if (learnWindow != nullptr && learnWindow->isVisible() && learnWindow->onCancel != nullptr)
        learnWindow->onCancel();
}

void ParameterContextMenu::mouseUp (const juce::MouseEvent& e)
{
    // A Ctrl-drag is the controls' fine adjustment, not a request for the menu.
    // Ctrl+Shift asks for the translation hint instead.
    const bool wantsMenu = e.mods.isRightButtonDown() || (e.mods.isCtrlDown() && ! e.mouseWasDraggedSinceMouseDown());
    if (! wantsMenu || TranslationHint::isTranslationGesture (e) || e.eventComponent == nullptr)
        return;

    // The control's component ID names its parameter; an ID that matches none gives a negative
    // index and no menu.
    const int index = findParameterIndex (e.eventComponent->getComponentID().toRawUTF8());
    if (index >= 0)
        openParameterMenu (index);
}

juce::PopupMenu ParameterContextMenu::buildMenu (int index)
{
    // index is not checked here; openParameterMenu checks it before calling.
    const auto& row = parameterTable[(size_t) index];
    const auto m = connection.getMidiMapping (index);

    helpEntry = std::make_shared<HelpMenuEntry> (korvane::getHelpText (row.id));
    // Each stepper starts from the current binding within its encoding: controller -1 for none,
    // channel 0 for any.
    controllerEntry = std::make_shared<SliderMenuEntry> (-1, 127, m.controller);
    channelEntry = std::make_shared<SliderMenuEntry> (0, 16, m.channel);
    minEntry = std::make_shared<SliderMenuEntry> (0, 127, m.min);
    maxEntry = std::make_shared<SliderMenuEntry> (0, 127, m.max);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addSectionHeader (row.name);

    // The help item appears only for text longer than one character; its id, -1, does nothing in
    // menuFinished.
    if (helpEntry->helpText.length() > 1)
        menu.addCustomItem (help, *helpEntry, HelpMenuEntry::width, HelpMenuEntry::height, false);

    menu.addSeparator();
    menu.addColouredItem (startLearn, "Start MIDI Learn", juce::Colour (0xffee1100));
    menu.addSeparator();

    // Each stepper sits alone in a submenu and is not triggered by highlighting, so using it does
    // not close the menu; its value is read when the menu closes.
    const auto stepperMenu = [] (int id, SliderMenuEntry& entry)
    {
        juce::PopupMenu sub;
        sub.addCustomItem (id, entry, SliderMenuEntry::width, SliderMenuEntry::height, false);
        return sub;
    };

    // Titles show the binding as it was when the menu was built.
    menu.addSubMenu ("MIDI CC (" + (m.controller < 0 ? juce::String ("Not assigned") : juce::String (m.controller)) + ")",
                     stepperMenu (controllerItem, *controllerEntry));
    menu.addSubMenu ("MIDI Channel (" + (m.channel == 0 ? juce::String ("OMNI") : juce::String (m.channel)) + ")",
                     stepperMenu (channelItem, *channelEntry));
    menu.addSubMenu ("Min. Value (" + juce::String (m.min) + ")", stepperMenu (minItem, *minEntry));
    menu.addSubMenu ("Max. Value (" + juce::String (m.max) + ")", stepperMenu (maxItem, *maxEntry));
    menu.addSeparator();

    const juce::Colour action (0xff999900);
    menu.addColouredItem (unassignThis, "Unassign this parameter", action);
    menu.addColouredItem (defaultThis, "Assign default values", action);
    menu.addSeparator();
    menu.addColouredItem (unassignAll, "Unassign all parameters", action);
    menu.addColouredItem (defaultAll, "Assign all to default", action);
    menu.addSeparator();
    menu.addColouredItem (loadMap, "Load MIDI Map from file", action);
    menu.addColouredItem (saveMap, "Save MIDI Map to file", action);
    return menu;
}

void ParameterContextMenu::openParameterMenu (int index)
{
    // Out-of-range indices stop here, so buildMenu can index the table unchecked.
    if (index < 0 || index >= numParameters)
        return;

    auto menu = buildMenu (index);

    // The callback holds the entries: it reads the steppers once the menu is gone.
    juce::WeakReference<ParameterContextMenu> self (this);
    // A one-pixel target at the mouse's screen position opens the menu where the click was.
    const auto mouse = juce::Desktop::getMousePosition();
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&window)
                                                  .withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }),
                        [self, index, controller = controllerEntry, channel = channelEntry, min = minEntry,
                         max = maxEntry, help = helpEntry] (int result)
                        {
                            // The weak reference makes the callback do nothing if this object is
                            // gone; the captured entries stay alive either way.
                            if (self != nullptr)
                                self->menuFinished (index, result, { controller->getValue(), channel->getValue(),
                                                                     min->getValue(), max->getValue() });
                        });
}

void ParameterContextMenu::menuFinished (int index, int result, const MidiMapping& edited)
{
    if (index < 0 || index >= numParameters)
        return;

    auto& c = connection;

    switch (result)
    {
        case 0: // dismissed: the steppers' values become the binding
            // Dismissing without touching the steppers writes back the values the menu started
            // from.
            c.setMidiMapping (index, edited);
            break;

        case startLearn:
            startMidiLearn (index);
            break;

        case unassignThis:
            // The connection call sits in the dialog's callback rather than running here.
            MidiMapDialogs::confirm (window, "Reset parameter?", "Are you sure you want to reset this parameter?",
                                     [&c, index] { c.unassignMidiMapping (index); });
            break;

        case defaultThis:
            MidiMapDialogs::confirm (window, "Assign default values?",
                                     "Are you sure you want to restore this parameter to its default values?",
                                     [&c, index] { c.assignDefaultMidiMapping (index); });
            break;

        case unassignAll:
            MidiMapDialogs::confirm (window, "Reset whole map?", "Are you sure you want to reset all parameters?",
                                     [&c] { c.unassignAllMidiMappings(); });
            break;

        case defaultAll:
            MidiMapDialogs::confirm (window, "Revert to default?",
                                     "Are you sure you want to revert all parameters to their default values?",
                                     [&c] { c.assignAllDefaultMidiMappings(); });
            break;

        case loadMap:
            // The loader and saver receive the chosen file and return the connection's result.
            MidiMapDialogs::load (window, fileChooser, [&c] (const juce::File& f) { return c.loadMidiMap (f); });
            break;

        case saveMap:
            MidiMapDialogs::save (window, fileChooser, [&c] (const juce::File& f) { return c.saveMidiMap (f); });
            break;

        default:
            // Any other result, such as the help item's id, does nothing.
            break;
    }
}

void ParameterContextMenu::startMidiLearn (int index)
{
    if (index < 0 || index >= numParameters)
        return;

    connection.beginMidiLearn (index);
    // Read after the learn begins, so only bindings received afterwards change the count.
    learnCountAtStart = connection.getMidiLearnCount();

    // Replacing the unique_ptr destroys any earlier learn window.
    learnWindow = std::make_unique<MidiLearnWindow> (parameterTable[(size_t) index].name);
    learnWindow->onFinish = [this] { connection.finishMidiLearn(); };
    learnWindow->onCancel = [this] { connection.cancelMidiLearn(); };

    // Added hidden, centred in window at the learn window's size, then faded in over 150 ms.
    window.addChildComponent (*learnWindow);
    learnWindow->setBounds (window.getLocalBounds().withSizeKeepingCentre (MidiLearnWindow::width, MidiLearnWindow::height));
    juce::Desktop::getInstance().getAnimator().fadeIn (learnWindow.get(), 150);

    learnWindow->toFront (true);
    // Entered modally only once, taking keyboard focus; no callback or auto-delete is set, so the
    // unique_ptr keeps ownership.
    if (! learnWindow->isCurrentlyModal (false))
        learnWindow->enterModalState (true, nullptr, false);
}

void ParameterContextMenu::refreshLearnStatus()
{
    const int target = connection.getMidiLearnTarget();
    // Nothing to show without a running learn (negative target) or a window.
    if (target < 0 || learnWindow == nullptr)
        return;

    // Only what arrived since the learn began: the binding the parameter had before
    // was not received.
    if (connection.getMidiLearnCount() == learnCountAtStart)
        return;

    const auto m = connection.getMidiMapping (target);
    // Shown only for a controller on a specific channel: controller 74 on channel 1 reads
    // "Received CC # 74 on Channel 1".
    if (m.controller >= 0 && m.channel > 0)
        learnWindow->getStatusLabel().setText ("Received CC # " + juce::String (m.controller) + " on Channel " + juce::String (m.channel),
                                               juce::dontSendNotification);
}

} // namespace korvane
