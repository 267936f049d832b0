#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "ContextMenuEntries.h"
#include "FileChoosing.h"
#include "MidiLearnWindow.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** The context menu of every synth control: a right click (or a Ctrl-click) shows
    the parameter's name and help, starts MIDI learn, edits the parameter's
    controller binding with steppers inside the menu, resets one or all bindings,
    and loads or saves the map. It listens to the mouse on the controls and owns
    the menu's entries and the learn window, which opens inside window. */
class ParameterContextMenu : public juce::MouseListener
{
public:
    ParameterContextMenu (EditorConnection& connection, juce::Component& window);
    ~ParameterContextMenu() override;

    /** A popup click released on a control whose id is a parameter's opens its menu. */
    void mouseUp (const juce::MouseEvent& e) override;

    /** Builds and shows the menu of parameter index (0..37). */
    void openParameterMenu (int index);

    /** The menu of parameter index, with fresh entries that replace the last menu's. */
    juce::PopupMenu buildMenu (int index);

    /** What the menu's result does: 0 (dismissed) writes the steppers' values into
        the binding, 1 starts the learn, 1001..1006 ask first or choose a file. */
    void menuFinished (int index, int result, const MidiMapping& edited);

    /** Starts learning parameter index with a new learn window, modal in the editor's content. */
    void startMidiLearn (int index);

    /** Writes what the processor has learnt into the learn window's status line. */
    void refreshLearnStatus();

    /** The learn window created last, or null. */
    MidiLearnWindow* getLearnWindow() const noexcept { return learnWindow.get(); }

    /** The entries of the menu built last. */
    HelpMenuEntry* getHelpEntry() const noexcept { return helpEntry.get(); }
    SliderMenuEntry* getControllerEntry() const noexcept { return controllerEntry.get(); }
    SliderMenuEntry* getChannelEntry() const noexcept { return channelEntry.get(); }
    SliderMenuEntry* getMinEntry() const noexcept { return minEntry.get(); }
    SliderMenuEntry* getMaxEntry() const noexcept { return maxEntry.get(); }

    enum ItemIds
    {
        help = -1,
        startLearn = 1,
        controllerItem = 200, channelItem = 400, minItem = 600, maxItem = 800,
        unassignThis = 1001, defaultThis, unassignAll, defaultAll, loadMap, saveMap
    };

private:
    EditorConnection& connection;
    juce::Component& window;
    juce::LookAndFeel_V4 menuLookAndFeel;
    std::unique_ptr<MidiLearnWindow> learnWindow;

    // Shared with the shown menu's callback, which reads the steppers after the menu
    // is gone and may run after a newer menu replaced these.
    std::shared_ptr<SliderMenuEntry> controllerEntry, channelEntry, minEntry, maxEntry;
    std::shared_ptr<HelpMenuEntry> helpEntry;

    FileChoosing fileChooser;
    std::uint32_t learnCountAtStart = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterContextMenu)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterContextMenu)
};

} // namespace korvane
