#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "FileChoosing.h"
#include "MidiTable.h"
#include "FlatButton.h"
#include "TuningRow.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** The overlay with the three global settings and the MIDI map table, with
    buttons to import, export and reset the map. It keeps no data: it reads the
    processor through the connection and reports each change through callbacks.
    Escape or a click outside its frame closes it. */
class SettingsPanel : public juce::Component, private juce::KeyListener
{
public:
    explicit SettingsPanel (EditorConnection& connection);
    ~SettingsPanel() override;

    std::function<void (int index, int value)> onSettingChanged;
    std::function<bool (const juce::File& file)> onLoadMidiMap;
    std::function<bool (const juce::File& file)> onSaveMidiMap;

    /** Reads the 38 bindings into the table. */
    void refreshMidiTable();

    /** The setting controls show the values in force (a size zoomed from the bar, too). */
    void refreshSettings();

    /** Shows the panel (refreshed) and gives it the keyboard focus. */
    void open();
    void close();

    /** The six buttons' actions. */
    void importMap();
    void exportMap();
    void resetSelected();
    void resetAll();
    void selectedToDefault();
    void allToDefault();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    MidiTable& getTable() noexcept { return table; }
    TuningRow& getTuningRow() noexcept { return tuningRow; }
    juce::Component* getSettingControl (int index) const { return settingControls[(size_t) index].get(); }
    FlatButton* getButton (const juce::String& text) const;

    const juce::Rectangle<int> contentArea { 40, 80, 985, 540 };

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void BuildSettings();
    int selectedRow() const;
    void confirm (const juce::String& title, const juce::String& question, std::function<void()> action);

    EditorConnection& connection;
    juce::LookAndFeel_V4 lookAndFeel;
    std::vector<std::unique_ptr<juce::Label>> settingLabels;
    std::vector<std::unique_ptr<juce::Component>> settingControls;
    MidiTable table;
    std::vector<std::unique_ptr<FlatButton>> buttons;
    FileChoosing fileChooser;
    TuningRow tuningRow { connection };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};

} // namespace korvane
