#include "FindProgramPanel.h"

#include "SkinImages.h"
#include "library/BankTable.h"

namespace korvane
{

namespace
{
    // The program list's colours, so that both read as one instrument.
    const juce::Colour titleColour (0xffbbaa00), userBankColour (0xff55ff00), rowColours[2] { juce::Colour (0xff47432c),
                                                                                             juce::Colour (0xff2b291b) };
    const juce::Colour selectedRowColour (0xff918b43), textColour (0xfff0f0f0), dimTextColour (0xff999999),
        hintColour (0xffffffcc), outlineColour (0xff808080);

    constexpr int rowHeight = 28, visibleRows = 12;
    constexpr int bankColumnX = 10, slotColumnX = 210, nameColumnX = 268;

    const char* const keysHint = "\xe2\x86\x91 \xe2\x86\x93 choose    Enter loads    Esc closes";
}

FindProgramPanel::FindProgramPanel (EditorConnection& c, ProgramBrowsing& b)
    : connection (c), browsing (b), results ("Programs found", this),
      honeycomb (getSkinImage (SkinImage::honeycombTile))
{
    const auto box = getBox();

    queryField.setFont (juce::Font (20.0f));
    queryField.setIndents (10, 8);
    queryField.setColour (juce::TextEditor::backgroundColourId, rowColours[1]);
    queryField.setColour (juce::TextEditor::textColourId, textColour);
    queryField.setColour (juce::TextEditor::highlightColourId, selectedRowColour);
    queryField.setColour (juce::TextEditor::highlightedTextColourId, textColour);
    queryField.setColour (juce::TextEditor::outlineColourId, outlineColour);
    queryField.setColour (juce::TextEditor::focusedOutlineColourId, titleColour);
    queryField.setColour (juce::CaretComponent::caretColourId, textColour);
    queryField.setBounds (box.getX() + 14, box.getY() + 44, box.getWidth() - 28, 38);
    queryField.onTextChange = [this] { updateMatches(); };
    queryField.addKeyListener (this); // before the field's own keys: arrows, Enter and Escape are the panel's
    addAndMakeVisible (queryField);

    results.setRowHeight (rowHeight);
    results.setRowSelectedOnMouseDown (false); // a click loads on release, like an entry of the list
    results.setWantsKeyboardFocus (false);     // the keys stay with the field
    results.setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    results.setColour (juce::ListBox::outlineColourId, outlineColour);
    results.setOutlineThickness (1);
    results.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, outlineColour);
    results.setBounds (box.getX() + 14, box.getY() + 116, box.getWidth() - 28, visibleRows * rowHeight + 2);
    addAndMakeVisible (results);

    // No part of the panel but the field wants the keys, so they stay with it
    // whatever is clicked.
    browsing.addListener (this);
}

FindProgramPanel::~FindProgramPanel()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    browsing.removeListener (this);
    queryField.removeKeyListener (this);
}

void FindProgramPanel::findOpened (const juce::String& typed)
{
    search = connection.readProgramSearch();
    queryField.setText (typed, false);
    queryField.moveCaretToEnd();
    updateMatches();

    juce::Desktop::getInstance().getAnimator().fadeIn (this, 150);
    toFront (false);
    if (isShowing())
        queryField.grabKeyboardFocus();
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

void FindProgramPanel::globalFocusChanged (juce::Component* focused)
{
    // When the window gets the focus back (after a menu, say), JUCE gives it to
    // whatever had it before the search opened. While the search is open its
    // field keeps the keys; only another text field may take them.
    if (focused == nullptr || ! isVisible() || isParentOf (focused) || dynamic_cast<juce::TextEditor*> (focused) != nullptr
        || focused->getTopLevelComponent() != getTopLevelComponent())
        return;

    queryField.grabKeyboardFocus();
}

void FindProgramPanel::findClosed()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    // Hidden at once, as the program list is: a fading copy would take clicks.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, true);
    setVisible (false);
    search = {};
    matches.clear();
    results.updateContent();
}

void FindProgramPanel::updateMatches()
{
    matches = search.find (queryField.getText());
    results.updateContent();

    if (matches.empty())
        results.deselectAllRows();
    else
        results.selectRow (0);

    const auto count = (int) matches.size();
    // The field keeps the focus, so JUCE would never show a text for it while empty: the status line says what to type.
    status = queryField.getText().trim().isEmpty() ? juce::String (juce::CharPointer_UTF8 ("Type a name, or a bank: bass, lead, pad\xe2\x80\xa6"))
             : count == 0                          ? juce::String ("No program found")
             : count == 1                          ? juce::String ("1 program found")
                                                   : juce::String (count) + " programs found";
    repaint();
}

void FindProgramPanel::moveSelection (int rows)
{
    if (matches.empty())
        return;

    const int from = juce::jmax (0, results.getSelectedRow());
    results.selectRow (juce::jlimit (0, (int) matches.size() - 1, from + rows));
}

void FindProgramPanel::load (int row)
{
    if (row < 0 || row >= (int) matches.size())
        return;

    const auto found = matches[(size_t) row];

    // The file may have gone since the panel opened: say so and stay open.
    if (! browsing.chooseFound (found.bank, found.slot))
    {
        status = "The bank " + ProgramSearch::bankCategory (found.bank) + " cannot be read";
        repaint();
    }
}

bool FindProgramPanel::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const int page = visibleRows - 1;

    if (key.isKeyCode (juce::KeyPress::escapeKey))
        browsing.closeFind();
    else if (key.isKeyCode (juce::KeyPress::returnKey))
        load (results.getSelectedRow());
    else if (key.isKeyCode (juce::KeyPress::downKey))
        moveSelection (1);
    else if (key.isKeyCode (juce::KeyPress::upKey))
        moveSelection (-1);
    else if (key.isKeyCode (juce::KeyPress::pageDownKey))
        moveSelection (page);
    else if (key.isKeyCode (juce::KeyPress::pageUpKey))
        moveSelection (-page);
    else
        return false; // the field's own: typing, caret moves, editing

    return true;
}

int FindProgramPanel::getNumRows() { return (int) matches.size(); }

void FindProgramPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= (int) matches.size())
        return;

    const auto& m = matches[(size_t) row];
    g.fillAll (selected ? selectedRowColour : rowColours[row % 2]);

    const auto text = [&] (const juce::String& s, int x, int right, juce::Colour colour, bool bold)
    {
        g.setColour (selected ? juce::Colours::black : colour);
        g.setFont (juce::Font (18.0f, bold ? juce::Font::bold : juce::Font::plain));
        g.drawText (s, x, 0, right - x, height, juce::Justification::centredLeft, true);
    };

    text (ProgramSearch::bankCategory (m.bank), bankColumnX, slotColumnX - 8,
          m.bank == userBankIndex ? userBankColour : titleColour, false);
    text (juce::String::formatted ("%03d", m.slot), slotColumnX, nameColumnX - 6, dimTextColour, false);
    text (m.name, nameColumnX, width - 8, textColour, true);
}

void FindProgramPanel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        load (row);
}

juce::MouseCursor FindProgramPanel::getMouseCursorForRow (int) { return juce::MouseCursor::PointingHandCursor; }

juce::String FindProgramPanel::getTooltipForRow (int row)
{
    // A long name does not fit its row.
    if (row < 0 || row >= (int) matches.size())
        return {};
    const auto& m = matches[(size_t) row];
    return ProgramSearch::bankCategory (m.bank) + " " + juce::String::formatted ("%03d", m.slot) + ": " + m.name;
}

void FindProgramPanel::mouseDown (const juce::MouseEvent& e)
{
    // A press beside the box closes, as one beside the program list's entries does.
    if (! getBox().contains (e.getPosition()))
        browsing.closeFind();
}

void FindProgramPanel::paint (juce::Graphics& g)
{
    const auto box = getBox();
    const int w = getWidth();

    g.fillAll (juce::Colour (0xa0000000));

    if (honeycomb.isValid())
    {
        const float scale = juce::jmax ((float) w / 1180.0f, 90.0f / 196.0f);
        const float iw = 1180.0f * scale, ih = 196.0f * scale;
        g.setOpacity (0.5f);
        g.drawImage (honeycomb, { ((float) w - iw) / 2.0f, (90.0f - ih) / 2.0f, iw, ih });
        g.setOpacity (1.0f);
    }

    g.setColour (juce::Colours::black);
    g.fillRect (box);
    g.setColour (juce::Colour (0xff555555));
    g.fillRect (box.withHeight (30));
    g.setColour (outlineColour);
    g.drawRect (box, 2);

    g.setColour (titleColour);
    g.setFont (24.0f);
    g.drawFittedText ("FIND PROGRAM : All Banks", box.withHeight (30), juce::Justification::centred, 1);

    const auto list = results.getBounds();
    g.setColour (dimTextColour);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    for (auto [title, x] : { std::pair { "BANK", bankColumnX }, { "SLOT", slotColumnX }, { "NAME", nameColumnX } })
        g.drawText (title, list.getX() + x, list.getY() - 24, 80, 22, juce::Justification::centredLeft, false);

    const juce::Rectangle<int> statusArea (list.getX(), list.getBottom() + 8, list.getWidth(), 30);
    g.setFont (juce::Font (17.0f));
    g.setColour (hintColour);
    g.drawText (status, statusArea.withTrimmedLeft (4), juce::Justification::centredLeft, true);
    g.setColour (dimTextColour);
    g.drawText (juce::CharPointer_UTF8 (keysHint), statusArea.withTrimmedRight (4), juce::Justification::centredRight, true);
}

} // namespace korvane
