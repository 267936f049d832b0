/*
 * Shows and edits the fixed array of MIDI map rows, one per parameter, through a JUCE table whose
 * model is the class itself. The table asks paintRowBackground and paintCell for drawing and
 * refreshComponentForCell for an editable label over every number cell, while the name column
 * stays painted text. A committed edit goes from the label to applyEdit, which clamps and stores
 * it, calls update so visible labels re-read their rows, and then reports the stored row through
 * onRowChanged. setRow writes a row without repainting or reporting, so a caller filling the table
 * calls update afterwards.
 */
#include "MidiTable.h"

#include "library/AtoiText.h"

namespace korvane
{

/** A number cell: edited on double click, at most three characters of "-0123456789". */
class MidiTable::EditableTextCustomComponent : public juce::Label
{
public:
    explicit EditableTextCustomComponent (MidiTable& owner) : table (owner)
    {
        // A single click does not edit, a double click opens the editor, and losing focus keeps
        // the typed text rather than discarding it.
        setEditable (false, true, false);
        // The editor takes these: dark digits on a light field, whatever the row's colours.
        setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
        setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
        // The limits only shape what can be typed: "-99" or "999" still get through, and applyEdit
        // clamps them.
        onEditorShow = [this]
        {
            if (auto* editor = getCurrentTextEditor())
                editor->setInputRestrictions (3, "-0123456789");
        };
        // Runs when edited text is committed; the clamped value comes back into this label through
        // update and setCell, so typing 200 as a controller shows 127.
        onTextChange = [this] { table.applyEdit (row, column, getText()); };
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        // A click selects the row, as anywhere else in the table.
        table.getTable().selectRowsBasedOnModifierKeys (row, e.mods, false);
        juce::Label::mouseDown (e);
    }

    // The table reuses a label for other cells as rows scroll, so the position is stored on every
    // refresh. dontSendNotification keeps setText from firing onTextChange and feeding the shown
    // value back into applyEdit.
    void setCell (int newRow, int newColumn, bool selected)
    {
        row = newRow;
        column = newColumn;
        // Matches paintCell: black on the white selected row, white on the dark rows.
        setColour (juce::Label::textColourId, selected ? juce::Colours::black : juce::Colours::white);
        setText (cellText (table.getRow (row), column), juce::dontSendNotification);
    }

private:
    MidiTable& table;
    int row = 0, column = 0;
};

MidiTable::MidiTable()
{
    auto& header = table.getHeader();
    // The numbers are initial and minimum width, so the name column cannot be narrowed below 200.
    header.addColumn ("Parameter Name", nameColumn, 200, 200);
    header.addColumn ("Channel", channelColumn, 100, 50);
    header.addColumn ("Control Change Number", controllerColumn, 100, 50);
    header.addColumn ("Min. Value", minColumn, 100, 50);
    header.addColumn ("Max. Value", maxColumn, 100, 50);

    table.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff808080));
    table.setOutlineThickness (1);
    addAndMakeVisible (table);
}

void MidiTable::resized()
{
    table.setBounds (getLocalBounds().reduced (8));
}

void MidiTable::setRow (int row, const MidiMapEntry& entry)
{
    // Out-of-range rows are ignored, and nothing repaints or reports here.
    if (row >= 0 && row < numParameters)
        rows[(size_t) row] = entry;
}

juce::String MidiTable::cellText (const MidiMapEntry& entry, int column)
{
    // Static so both painting and the labels use it; unknown columns give empty text.
    switch (column)
    {
        case nameColumn:       return entry.parameterName;
        case channelColumn:    return entry.channel == 0 ? juce::String ("OMNI") : juce::String (entry.channel);
        case controllerColumn: return entry.controller < 0 ? juce::String ("Off") : juce::String (entry.controller);
        case minColumn:        return juce::String (entry.min);
        case maxColumn:        return juce::String (entry.max);
        default:               return {};
    }
}

void MidiTable::applyEdit (int row, int column, const juce::String& text)
{
    // A cleared cell leaves the row as it was; the row check guards the array index.
    if (text.isEmpty() || row < 0 || row >= numParameters)
        return;

    const int v = atoiText (text);
    auto& entry = rows[(size_t) row];

    // Channel stays in 0..16 with anything below 1 becoming 0, controller in -1..127 with any
    // negative becoming -1, min and max in 0..127. For example a channel of "20" stores 16 and a
    // controller of "-7" stores -1. Other columns return without repainting or reporting.
    switch (column)
    {
        case channelColumn:    entry.channel = v < 1 ? 0 : juce::jmin (v, 16); break;
        case controllerColumn: entry.controller = v < 0 ? -1 : juce::jmin (v, 127); break;
        case minColumn:        entry.min = v < 1 ? 0 : juce::jmin (v, 127); break;
        case maxColumn:        entry.max = v < 1 ? 0 : juce::jmin (v, 127); break;
        default:               return;
    }

    update();
    // The callback receives the clamped entry, after the table already shows it.
    if (onRowChanged)
        onRowChanged (row, entry);
}

void MidiTable::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    // Selected rows are white; otherwise odd rows are black and even rows a dark tone.
    g.fillAll (juce::Colour (selected ? 0xffffffff : (row % 2 != 0 ? 0xff000000 : 0xff201e1c)));
}

void MidiTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected)
{
    if (row < 0 || row >= numParameters)
        return;

    g.setColour (selected ? juce::Colours::black : juce::Colours::white);
    g.drawText (cellText (rows[(size_t) row], column), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff808080));
    // A one-pixel grey line on the right edge separates the columns.
    g.fillRect (width - 1, 0, 1, height);
}

juce::Component* MidiTable::refreshComponentForCell (int row, int column, bool selected, juce::Component* existing)
{
    // The name column gets no component, so its painted text shows; a component the table passes
    // in but the model does not return must be deleted here.
    if (column == nameColumn)
    {
        delete existing;
        return nullptr;
    }

    // An existing label is reused and any other component replaced; the returned label is owned by
    // the table.
    auto* cell = dynamic_cast<EditableTextCustomComponent*> (existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new EditableTextCustomComponent (*this);
    }

    cell->setCell (row, column, selected);
    return cell;
}

} // namespace korvane
