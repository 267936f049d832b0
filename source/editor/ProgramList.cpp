/*
 * Shows the program list over the window as 128 label entries in 8 columns of 16 rows, and turns
 * clicks, drags, right clicks and keys into calls on ProgramBrowsing. It follows the browsing as a
 * listener: listOpened rebuilds the entries and fades the list in, and listClosed hides it.
 * visibilityChanged closes the browsing's list when the component is hidden another way, so the
 * two never disagree. A press records dragSource, and mouseUp works out dropTarget: an entry, or
 * -2 for the bin. It then loads, stores, swaps or deletes. Swapping and deleting happen only on
 * the user bank page and only after a confirming dialog.
 */
#include "ProgramList.h"

#include "SkinImages.h"
#include "library/BankTable.h"

namespace korvane
{

static const char* const entryPrefix = "Entry_";

ProgramList::ProgramList (EditorConnection& c, ProgramBrowsing& b, InnerDialog& d)
    : connection (c), browsing (b), dialog (d),
      honeycomb (getSkinImage (SkinImage::honeycombTile)),
      bin (getSkinImage (SkinImage::deleteTarget)),
      padlockOpen (getSkinImage (SkinImage::padlockOpen)),
      padlockClosed (getSkinImage (SkinImage::padlockClosed))
{
    // The list listens to its own keys, so keyPressed with a Component argument receives them
    // while it has focus.
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    browsing.addListener (this);
}

ProgramList::~ProgramList()
{
    browsing.removeListener (this);
    removeKeyListener (this);
}

juce::Label* ProgramList::getEntry (int slot) const noexcept
{
    // A slot outside the built entries gives nullptr instead of an out-of-range index.
    return slot >= 0 && slot < (int) entries.size() ? entries[(size_t) slot].get() : nullptr;
}

int ProgramList::slotOf (const juce::Component* c)
{
    if (c == nullptr || ! c->getName().startsWith (entryPrefix))
        return -1;
    // substring (6) skips the six characters of entryPrefix. For example, "Entry_42" gives 42.
    // Components not named with the prefix give -1.
    return c->getName().substring (6).getIntValue();
}

juce::String ProgramList::describe (int slot) const
{
    // For example, slot 5 becomes "5 [" followed by its bank program name and "]", for menu
    // headers and dialog texts.
    return juce::String (slot) + " [" + connection.getBankProgramName (slot) + "]";
}

void ProgramList::listOpened (int bank, bool, int)
{
    repaint();

    // A bank outside 0 to numBanks - 1 keeps the previous title and colour.
    if (bank >= 0 && bank < numBanks)
    {
        const juce::String name = bankMenuName (bank);
        const bool user = bank == userBankIndex;
        titleColour = juce::Colour (user ? 0xff55ff00 : 0xffbbaa00);
        listTitle = "PROGRAM LIST : " + name + (user ? " : Your Presets" : " : Factory Presets");
    }

    rebuildEntries();
    juce::Desktop::getInstance().getAnimator().fadeIn (this, 150);
    toFront (false);
    // Keyboard focus is only requested once the list is on screen.
    if (isShowing())
        grabKeyboardFocus();
}

void ProgramList::listClosed()
{
    // Hidden at once: a fading copy would stand in front of the window for a
    // moment and take the clicks meant for what lies under it.
    if (isVisible())
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (this, true);
        setVisible (false);
    }
}

void ProgramList::visibilityChanged()
{
    // Hidden by any other route: the browsing closes the list too (and cancels a waiting WRITE).
    if (! isVisible() && browsing.isListOpen())
        browsing.closeList();
}

void ProgramList::rebuildEntries()
{
    // Entries are detached before the vector frees them. The drag state is cleared because it
    // refers to the old entries' slots.
    for (auto& entry : entries)
        removeChildComponent (entry.get());
    entries.clear();
    dragSource = -1;
    dropTarget = -1;

    for (int t = 0; t < 128; ++t)
    {
        const auto name = connection.getBankProgramName (t);
        auto entry = std::make_unique<juce::Label> (entryPrefix + juce::String (t),
                                                    juce::String::formatted ("%03d", t) + ": " + name);
        // For example, slot 37 falls in column 2, row 5, at x = listArea x + (cellWidth + 2) * 2 +
        // 2 and y = listArea y + 34 + (cellHeight + 4) * 5. The 34 leaves room below the 30-pixel
        // title band.
        const int column = t / 16, row = t % 16;
        entry->setBounds (listArea.getX() + (cellWidth + 2) * column + 2,
                          listArea.getY() + 34 + (cellHeight + 4) * row, cellWidth, cellHeight);

        // The current slot gets its own background, and the other columns alternate between two
        // shades.
        const bool current = t == browsing.getCurrentSlot();
        entry->setColour (juce::Label::backgroundColourId,
                          juce::Colour (current ? 0xff918b43 : (column % 2 == 0 ? 0xff47432c : 0xff2b291b)));
        // Names containing "Init" as a whole word are dimmed.
        if (name.indexOfWholeWord ("Init") >= 0)
            entry->setColour (juce::Label::textColourId, juce::Colour (0xff555555));

        entry->setTooltip (entry->getText()); // a long name does not fit its cell
        entry->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        entry->setEditable (false);
        // With the true flag, mouse events on the entry reach this list's handlers, with
        // eventComponent set to the entry.
        entry->addMouseListener (this, true);
        addAndMakeVisible (*entry);
        entries.push_back (std::move (entry));
    }
}

void ProgramList::showEntryMenu (int slot)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (describe (slot));
    menu.addItem (copyItem, "Copy");
    // Paste is greyed out until something has been copied.
    menu.addItem (pasteItem, "Paste", connection.hasCopiedProgram());

    juce::Component::SafePointer<ProgramList> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (getEntry (slot)), [self, slot] (int result)
    {
        if (self != nullptr)
            self->entryMenuChosen (slot, result);
    });
}

void ProgramList::entryMenuChosen (int slot, int item)
{
    if (item == copyItem)
    {
        connection.copyProgram (slot);
    }
    else if (item == pasteItem && connection.hasCopiedProgram()) // nothing copied: nothing to write
    {
        // The message box opens asynchronously and does not wait. The paste runs at once, and the
        // rebuild shows the new names.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Warning", "Paste and save Bank");
        browsing.paste (slot);
        rebuildEntries();
    }
}

void ProgramList::mouseDown (const juce::MouseEvent& e)
{
    const int slot = slotOf (e.eventComponent);
    if (slot < 0)
        return;

    // Every press can start a drag. toFront keeps the entry above its neighbours while it moves.
    dragSource = slot;
    e.eventComponent->toFront (false);
    dragger.startDraggingComponent (e.eventComponent, e);

    // The right button asks what to do with the entry: copy it, or paste over it.
    if (e.mods.isPopupMenu())
    {
        // A right click starts no drag; it opens the entry's menu.
        dragSource = -1;
        showEntryMenu (slot);
    }
}

void ProgramList::mouseDrag (const juce::MouseEvent& e)
{
    // Entries move only on the user bank page, so elsewhere a drag ends with the entry still in
    // place.
    if (browsing.getPageBank() == userBankIndex && slotOf (e.eventComponent) >= 0 && ! e.mods.isPopupMenu())
        dragger.dragComponent (e.eventComponent, e, nullptr);
}

void ProgramList::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return; // the entry's menu answers a right click

    const int slotUnderMouse = slotOf (e.eventComponent);

    if (e.mouseWasDraggedSinceMouseDown())
    {
        // The release point is taken in the list's coordinates, where the entries' bounds are. The
        // first entry other than the source that contains it becomes the target. The bin then
        // overrides that with -2.
        const auto p = e.getEventRelativeTo (this).getPosition();
        for (int i = 0; i < (int) entries.size(); ++i)
            if (i != dragSource && entries[(size_t) i]->getBounds().contains (p))
            {
                dropTarget = i;
                break;
            }

        if (deleteArea.contains (p))
            dropTarget = -2;
    }
    else if (slotUnderMouse >= 0)
    {
        // A plain click while WRITE waits stores into that slot at once and skips the rest.
        dropTarget = slotUnderMouse;
        if (browsing.isStoring())
        {
            browsing.slotClicked (slotUnderMouse);
            return;
        }
    }

    const int d = dropTarget, s = dragSource;

    // Deleting happens only on the user page. The entries are rebuilt whatever the answer, so the
    // dragged entry returns to its cell.
    if (d == -2)
    {
        if (browsing.getPageBank() != userBankIndex)
            return;

        juce::Component::SafePointer<ProgramList> self (this);
        dialog.show ("DELETE!?", "Are you sure you want to delete this?\n\nSource: " + describe (s), "YES", "NO",
                     [self, s] (int result)
                     {
                         if (self == nullptr)
                             return;
                         if (result != 0)
                             self->browsing.remove (s);
                         self->rebuildEntries();
                     });
    }
    else if (d < 0)
    {
        // With no target, for example after a drag released outside every entry, the list closes.
        browsing.closeList();
    }
    else if (s < 0 || d == s)
    {
        // A click without a drag, or a drag back onto its own cell, chooses that slot.
        browsing.slotClicked (d);
    }
    else
    {
        if (browsing.getPageBank() != userBankIndex)
            return;

        juce::Component::SafePointer<ProgramList> self (this);
        dialog.show ("SWAP PROGRAMS?",
                     "Are you sure you want to swap these programs?\n\nSource: " + describe (s) + "\nDestination: " + describe (d),
                     "YES", "NO",
                     [self, s, d] (int result)
                     {
                         if (self == nullptr)
                             return;
                         if (result != 0)
                             self->browsing.swap (s, d);
                         // The drag state is cleared and the entries rebuilt, so positions come
                         // from the slots again, after the swap or without it.
                         self->dragSource = self->dropTarget = -1;
                         self->rebuildEntries();
                     });
    }
}

bool ProgramList::startsSearch (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // A letter or digit typed without Ctrl, Alt or Command starts a search.
    return ! (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
           && juce::CharacterFunctions::isLetterOrDigit (key.getTextCharacter());
}

bool ProgramList::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();

    // Escape closes the list only when it is pressed without modifiers.
    if (key.getKeyCode() == juce::KeyPress::escapeKey
        && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown()))
    {
        browsing.closeList();
    }
    else if (key == juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0))
        connection.copyProgram (browsing.getCurrentSlot()); // Ctrl+C copies the current program's entry
    else if (startsSearch (key) && ! browsing.isStoring())
    {
        // Typing while browsing searches every bank by name, from the letter typed.
        browsing.openFind (juce::String::charToString (key.getTextCharacter()));
        // Only the key that opens the search returns true here. Escape and copy return false.
        return true;
    }

    return false;
}

void ProgramList::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    g.fillAll (juce::Colour (0xa0000000));
    g.setColour (juce::Colours::black);
    g.fillRect (listArea);
    g.setColour (juce::Colour (0xff555555));
    g.fillRect (listArea.withHeight (30));
    g.setColour (juce::Colour (0xff808080));
    g.drawRect (listArea, 2);

    if (honeycomb.isValid())
    {
        // The tile scales to the width but never drops below 90 pixels tall. For example, at a
        // width of 413, 413 / 1180 ≈ 0.35 is below 90 / 196 ≈ 0.46. The scale is then 0.46, giving
        // about 542 by 90, centred, so it overhangs both sides.
        const float scale = juce::jmax ((float) w / 1180.0f, 90.0f / 196.0f);
        const float iw = 1180.0f * scale, ih = 196.0f * scale;
        g.setOpacity (0.5f);
        g.drawImage (honeycomb, { ((float) w - iw) / 2.0f, (90.0f - ih) / 2.0f, iw, ih });
        g.setOpacity (1.0f);
    }

    g.setColour (juce::Colour (0xaa000000));
    // The middle of the list is darkened, leaving 180 pixels on each side.
    g.fillRect (listArea.getX() + 180, listArea.getY(), listArea.getWidth() - 360, listArea.getHeight());

    g.setColour (titleColour);
    g.setFont (24.0f);
    g.drawFittedText (listTitle, listArea.withHeight (30), juce::Justification::centred, 1);

    // The open padlock marks the user bank page, the only one where entries can be moved or
    // deleted.
    g.drawImage (browsing.getPageBank() == userBankIndex ? padlockOpen : padlockClosed, { 26.0f, (float) listArea.getY(), 32.0f, 28.0f });

    // The hint line sits 90 pixels above the bottom, with 90-pixel margins at the sides.
    const juce::Rectangle<int> hint (90, h - 90, w - 180, 30);
    g.setFont (19.0f);
    if (browsing.getPageBank() == userBankIndex)
    {
        g.setColour (juce::Colours::white);
        g.drawFittedText ("[Only in this 'USER Sounds' page you can drag and swap or delete any of the programs. "
                          "Use [WRITE] to save a new program.]", hint, juce::Justification::centred, 1);
        // deleteArea is set only while painting the user page. mouseUp tests release points
        // against the most recent value.
        deleteArea = { listArea.getWidth() - 107, listArea.getY(), 102, 34 };
        g.setOpacity (1.0f);
        g.drawImage (bin, deleteArea.toFloat());
    }
    else
    {
        g.setColour (juce::Colour (0xffffffcc));
        g.drawFittedText ("[You can rename, modify and save the Factory programs by using the 'Overwrite' in the FILE menu]",
                          hint, juce::Justification::centred, 1);
    }
}

} // namespace korvane
