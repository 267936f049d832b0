#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

#include "engine/ParameterInfo.h"

namespace korvane
{

/** The MIDI map as an editable table: one row per parameter with its channel,
    controller and range. Numbers are edited with a double click; each edit is
    limited to its column's range and reported through onRowChanged. */
class MidiTable : public juce::Component, public juce::TableListBoxModel
{
public:
    struct MidiMapEntry
    {
        juce::String parameterName;
        int channel = 0;     ///< 0: any channel
        int controller = -1; ///< -1: none
        int min = 0, max = 127;
    };

    enum Column { nameColumn = 1, channelColumn, controllerColumn, minColumn, maxColumn };

    MidiTable();

    std::function<void (int row, const MidiMapEntry& entry)> onRowChanged;

    void setRow (int row, const MidiMapEntry& entry);
    const MidiMapEntry& getRow (int row) const { return rows[(size_t) row]; }
    void update() { table.updateContent(); table.repaint(); }

    /** The text a cell shows ("OMNI" for any channel, "Off" for no controller). */
    static juce::String cellText (const MidiMapEntry& entry, int column);

    /** Stores an edit of column in row: text read as atoi reads it, limited to the
        column's range; empty text changes nothing. */
    void applyEdit (int row, int column, const juce::String& text);

    juce::TableListBox& getTable() noexcept { return table; }
    int getSelectedRow() const { return table.getLastRowSelected(); }

    void resized() override;

    // TableListBoxModel
    int getNumRows() override { return numParameters; }
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

private:
    class EditableTextCustomComponent;

    juce::TableListBox table { {}, this };
    std::array<MidiMapEntry, numParameters> rows;
};

} // namespace korvane
