/*
 * Builds the global-settings overlay: one labelled control per settingTable row, the MIDI map
 * table, six map buttons and the tuning row, all placed in fixed pixels around contentArea.
 * Controls start from the connection's values and report edits through onSettingChanged and the
 * table's onRowChanged. Map actions go through the connection and then reread the whole table.
 * open refreshes everything before fading in; close, Escape or a click on the dimmed margin hides
 * it.
 */
#include "SettingsPanel.h"

#include "MidiMapDialogs.h"
#include "RockerSwitch.h"
#include "library/GlobalSettings.h"

namespace korvane
{

SettingsPanel::SettingsPanel (EditorConnection& c) : connection (c)
{
    // Near-opaque dark grey for combo boxes and their menus; setting the look-and-feel on the
    // panel lets its children pick these colours up.
    lookAndFeel.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xf0202020));
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xf0202020));
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xf0606060));
    setLookAndFeel (&lookAndFeel);

    setSize (1065, 700);
    setWantsKeyboardFocus (true);
    addKeyListener (this);

    BuildSettings();

    // The table sits 250 pixels right of contentArea's left edge, beside the settings column,
    // leaving 35 pixels above for the 30-pixel title bar and 35 below for the button row.
    table.setBounds (contentArea.getX() + 250, contentArea.getY() + 35, contentArea.getWidth() - 255, contentArea.getHeight() - 70);
    table.onRowChanged = [this] (int row, const MidiTable::MidiMapEntry& e)
    {
        connection.setMidiMapping (row, { e.controller, e.channel, e.min, e.max });
    };
    addAndMakeVisible (table);

    // Pointers to member functions let one loop build all six buttons; starting at contentArea.x +
    // 90 = 130 and stepping 130, they sit at 130, 260 ... 780, each 120 wide.
    struct ButtonInfo { const char* text; void (SettingsPanel::*action)(); };
    const ButtonInfo infos[] = { { "Import Map", &SettingsPanel::importMap }, { "Export Map", &SettingsPanel::exportMap },
                                 { "Reset Selected", &SettingsPanel::resetSelected }, { "Reset All", &SettingsPanel::resetAll },
                                 { "Selected to Default", &SettingsPanel::selectedToDefault },
                                 { "All to Default", &SettingsPanel::allToDefault } };
    int x = contentArea.getX() + 90;
    for (const auto& info : infos)
    {
        auto button = std::make_unique<FlatButton> (info.text);
        button->setButtonText (info.text);
        button->setBounds (x, contentArea.getBottom() - 35, 120, 25);
        button->onClick = [this, action = info.action] { (this->*action)(); };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
        x += 130;
    }

    tuningRow.setBounds (contentArea.getX() + 10, contentArea.getY() + 190, 230, 140);
    addAndMakeVisible (tuningRow);

    refreshMidiTable();
}

SettingsPanel::~SettingsPanel()
{
    removeKeyListener (this);
    setLookAndFeel (nullptr);
}

void SettingsPanel::BuildSettings()
{
    // Rows step down 35 pixels from y 120; once y passes contentArea's bottom minus 35 (585), the
    // next row restarts at y 120 one column 90 pixels right, which happens after the fourteenth
    // row, when y reaches 610.
    int x = 50, y = 120;

    for (int i = 0; i < numSettings; ++i)
    {
        const auto& row = settingTable[i];
        const int value = connection.getSetting (i);

        auto label = std::make_unique<juce::Label> (juce::String ("lbl") + row.tag, row.name);
        label->setBounds (x, y, 160, 25);
        addAndMakeVisible (*label);
        settingLabels.push_back (std::move (label));

        std::unique_ptr<juce::Component> control;
        // A setting whose maximum is 1 becomes an OFF/ON rocker; any other becomes a combo box.
        if (row.maxValue == 1)
        {
            auto rocker = std::make_unique<RockerSwitch>();
            rocker->offText = "OFF";
            rocker->onText = "ON";
            // Initial values use dontSendNotification so building the panel reports no change
            // through onSettingChanged.
            rocker->setToggleState (value > 0, juce::dontSendNotification);
            rocker->setTooltip (row.description);
            rocker->onClick = [this, i, r = rocker.get()]
            {
                if (onSettingChanged)
                    onSettingChanged (i, r->getToggleState() ? 1 : 0);
            };
            control = std::move (rocker);
        }
        else
        {
            auto box = std::make_unique<juce::ComboBox>();
            // The window-size setting lists windowSizeTable's names; every other combo box offers
            // OMNI then channels 1 to 16.
            if (i == setting::windowSize)
                for (int k = 0; k < numWindowSizes; ++k)
                    box->addItem (windowSizeTable[k].name, k + 1);
            else
            {
                box->addItem ("OMNI", 1);
                for (int channel = 1; channel <= 16; ++channel)
                    box->addItem (juce::String (channel), channel + 1);
            }
            // ComboBox ids must be non-zero, so each id is value + 1 and onChange reports id - 1:
            // value 0 selects OMNI (id 1) and channel 5 is id 6.
            box->setSelectedId (value + 1, juce::dontSendNotification);
            box->setTooltip (row.description);
            box->onChange = [this, i, b = box.get()]
            {
                if (onSettingChanged)
                    onSettingChanged (i, b->getSelectedId() - 1);
            };
            control = std::move (box);
        }

        control->setBounds (x + 160, y, 80, 25);
        addAndMakeVisible (*control);
        settingControls.push_back (std::move (control));

        y += 35;
        if (y > contentArea.getBottom() - 35)
        {
            y = contentArea.getY() + 40;
            x += 90;
        }
    }
}

FlatButton* SettingsPanel::getButton (const juce::String& text) const
{
    for (auto& b : buttons)
        if (b->getButtonText() == text)
            return b.get();
    return nullptr;
}

void SettingsPanel::refreshMidiTable()
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto m = connection.getMidiMapping (i);
        table.setRow (i, { parameterTable[i].name, m.channel, m.controller, m.min, m.max });
    }
    table.update();
}

void SettingsPanel::refreshSettings()
{
    for (int i = 0; i < numSettings; ++i)
    {
        const int value = connection.getSetting (i);
        // Tells combo boxes from rockers by type; values are set without notification so a refresh
        // does not echo back through onSettingChanged.
        if (auto* box = dynamic_cast<juce::ComboBox*> (getSettingControl (i)))
            box->setSelectedId (value + 1, juce::dontSendNotification);
        else if (auto* toggle = dynamic_cast<juce::Button*> (getSettingControl (i)))
            toggle->setToggleState (value > 0, juce::dontSendNotification);
    }
}

void SettingsPanel::open()
{
    refreshMidiTable();
    refreshSettings();
    tuningRow.refresh();
    // Fades in only when not already fully shown, so reopening a visible panel does not restart
    // the fade.
    if (! (isVisible() && getAlpha() >= 1.0f))
        juce::Desktop::getInstance().getAnimator().fadeIn (this, 200);
    toFront (false);
    // Focus is taken only once the panel is on screen; Escape reaches keyPressed through that
    // focus.
    if (isShowing())
        grabKeyboardFocus();
}

void SettingsPanel::close()
{
    // Ends any running fade at its final state before hiding, so the fade cannot carry on after
    // close.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, true);
    setVisible (false);
}

int SettingsPanel::selectedRow() const
{
    return table.getSelectedRow();
}

void SettingsPanel::confirm (const juce::String& title, const juce::String& question, std::function<void()> action)
{
    // The action, and the table refresh after it, run only if the user confirms.
    MidiMapDialogs::confirm (*this, title, question, [this, action]
    {
        action();
        refreshMidiTable();
    });
}

static void showNoSelection()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Error",
                                            "Please select a parameter from the list.");
}

void SettingsPanel::resetSelected()
{
    const int row = selectedRow();
    // A negative row means nothing is selected in the table, so a warning is shown instead.
    if (row < 0)
        return showNoSelection();

    // row is captured by value, so the reset hits the row chosen at click time even if the
    // selection moves while the question is open.
    confirm ("Reset parameter " + table.getRow (row).parameterName + "?", "Are you sure you want to reset this parameter?",
             [this, row] { connection.unassignMidiMapping (row); });
}

void SettingsPanel::resetAll()
{
    confirm ("Reset whole map?", "Are you sure you want to reset all parameters?",
             [this] { connection.unassignAllMidiMappings(); });
}

void SettingsPanel::selectedToDefault()
{
    const int row = selectedRow();
    if (row < 0)
        return showNoSelection();

    confirm ("Restore default setting?", "Are you sure you want to restore the selected parameter to its default values?",
             [this, row] { connection.assignDefaultMidiMapping (row); });
}

void SettingsPanel::allToDefault()
{
    confirm ("Restore all settings?", "Are you sure you want to reload the default Midi map?",
             [this] { connection.assignAllDefaultMidiMappings(); });
}

void SettingsPanel::importMap()
{
    MidiMapDialogs::load (*this, fileChooser, onLoadMidiMap, [this] { refreshMidiTable(); });
}

void SettingsPanel::exportMap()
{
    MidiMapDialogs::save (*this, fileChooser, onSaveMidiMap);
}

bool SettingsPanel::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Escape without modifiers closes; returning false lets every key go on to other handlers.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
        close();
    return false;
}

void SettingsPanel::mouseDown (const juce::MouseEvent& e)
{
    // Only clicks on the panel itself, not its children, in the margin outside contentArea close
    // it.
    if (e.eventComponent == this && ! contentArea.contains (e.getPosition()))
        close();
}

void SettingsPanel::paint (juce::Graphics& g)
{
    // A translucent black wash dims the editor behind; the frame, its 30-pixel title bar and
    // border are drawn over it.
    g.fillAll (juce::Colour (0xa0000000));
    g.setColour (juce::Colours::black);
    g.fillRect (contentArea);
    g.setColour (juce::Colour (0xff555555));
    g.fillRect (contentArea.withHeight (30));
    g.setColour (juce::Colours::white);
    g.setFont (24.0f);
    g.drawText ("GLOBAL SETTINGS & MIDI MAP", contentArea.withHeight (30), juce::Justification::centred);
    g.setColour (juce::Colour (0xff808080));
    g.drawRect (contentArea, 2);
}

} // namespace korvane
