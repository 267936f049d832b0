/*
 * Builds the bottom bar's buttons, labels and zoom control, and turns their clicks into calls on
 * ProgramBrowsing, EditorConnection and InnerDialog instead of changing program data itself. The
 * bar listens to the browsing. Its programShown and bankNamed overrides are the only places that
 * write the number, name and bank labels, and they use dontSendNotification so the name label's
 * onTextChange never hands a shown name back as a typed one. Menus and file choosers answer
 * asynchronously, so each callback holds a SafePointer and returns early if the bar was deleted
 * meanwhile. The zoom slider changes the window size setting, tells onWindowSize, then saves the
 * settings, in that order.
 */
#include "ProgramBar.h"

#include "HelpMenu.h"
#include "HelpTexts.h"
#include "library/BankTable.h"
#include "library/GlobalSettings.h"

namespace korvane
{

static const juce::Colour nameColour (0xffabab2a);

// lastProgramFolder starts on the desktop. After each chosen file, exportProgram and importProgram
// move it to that file's folder, except after an FXP import.
ProgramBar::ProgramBar (EditorConnection& c, ProgramBrowsing& b, InnerDialog& d)
    : lastProgramFolder (juce::File::getSpecialLocation (juce::File::userDesktopDirectory)),
      connection (c), browsing (b), dialog (d)
{
    // These colours apply only to menus that call setLookAndFeel with menuLookAndFeel: the bank
    // and FILE menus here, and the help menu, which receives a pointer to it.
    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xf0101010));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffa0a0a0));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000));

    // The helper creates a button, places it at fixed bounds, tints it and attaches the click
    // action. It also keeps the button from taking keyboard focus.
    auto button = [this] (std::unique_ptr<juce::TextButton>& b, const char* text, juce::Rectangle<int> bounds,
                          juce::uint32 colour, std::function<void()> action)
    {
        b = std::make_unique<juce::TextButton> (text);
        b->setBounds (bounds);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
        b->onClick = std::move (action);
        b->setWantsKeyboardFocus (false); // a click must not take the host's keys
        addAndMakeVisible (*b);
    };
    auto label = [this] (std::unique_ptr<juce::Label>& l, juce::Rectangle<int> bounds, float height)
    {
        l = std::make_unique<juce::Label>();
        l->setBounds (bounds);
        l->setFont (juce::Font (height, juce::Font::bold));
        addAndMakeVisible (*l);
    };

    // The controls sit left to right, all at y 12 and 29 pixels tall. The number label ends at 458
    // + 29 = 487, where the name label starts, so paint can draw one box around both.
    button (fileButton, "FILE", { 41, 12, 60, 29 }, 0xaa111155, [this] { openFileMenu(); });
    button (banksButton, "BANKS", { 108, 12, 60, 29 }, 0xaa111111, [this] { openBankMenu(); });
    label (bankLabel, { 172, 12, 140, 29 }, 16.0f);
    // The label does not handle clicks itself; this forwards them to mouseDown, which uses
    // eventComponent to tell the two labels apart.
    bankLabel->addMouseListener (this, false);
    button (renameButton, "RENAME", { 326, 12, 60, 29 }, 0xaa115511, [this] { rename(); });
    button (writeButton, "WRITE", { 392, 12, 60, 29 }, 0xaa551111, [this] { write(); });
    label (programNumberLabel, { 458, 12, 29, 29 }, 14.0f);
    programNumberLabel->setColour (juce::Label::textColourId, nameColour);
    label (programNameLabel, { 487, 12, 242, 29 }, 16.0f);
    programNameLabel->setColour (juce::Label::textColourId, nameColour);
    programNameLabel->setEditable (false, true, false); // on double click; leaving keeps the text
    programNameLabel->addMouseListener (this, false);
    programNameLabel->onEditorShow = [this]
    {
        // Nothing covers the name being typed.
        browsing.closeList();
        browsing.closeFind();
    };
    // Each committed edit becomes the browsing's shown name, which getProgramNameText, export and
    // the next WRITE then use.
    programNameLabel->onTextChange = [this] { browsing.nameTyped (programNameLabel->getText()); };
    // The browsing keeps steps within slots 0 to 127. At either end it shows the stored name again
    // instead of loading anything.
    button (prevButton, "<", { 734, 12, 32, 29 }, 0xaa111111, [this] { browsing.step (-1); });
    button (nextButton, ">", { 766, 12, 32, 29 }, 0xaa111111, [this] { browsing.step (1); });
    // onShowSettings may be unset, and then the click does nothing.
    button (settingsButton, "SETTINGS", { 804, 12, 95, 29 }, 0xaa111111, [this] { if (onShowSettings) onShowSettings(); });
    button (helpButton, "HELP", { 906, 12, 59, 29 }, 0xaa111111, [this]
    {
        // A link chosen in the help menu is kept in helpLink.
        HelpMenu::show (&menuLookAndFeel, onShowCheatsheet, onShowAbout,
                        [this] (const juce::String& link) { helpLink = link; });
    });

    // The buttons reach down over the "ZOOM" caption, so that the whole drawn
    // control takes clicks, also at the smallest size.
    sizeSlider = std::make_unique<juce::Slider> (juce::Slider::IncDecButtons, juce::Slider::NoTextBox);
    // This look and feel creates and draws the +/- buttons. The destructor detaches it again.
    sizeSlider->setLookAndFeel (&zoomLookAndFeel);
    // The clickable height is zoomCaptionBaseline + 4 - zoomY = 41 + 4 - 12 = 33 pixels, from y 12
    // to 45. That covers the 17-pixel drawn buttons and the caption below them.
    sizeSlider->setBounds (zoomX, zoomY, zoomWidth, zoomCaptionBaseline + 4 - zoomY);
    // Each integer value from 0 to numWindowSizes - 1 is one window size index, the same value
    // stored under setting::windowSize.
    sizeSlider->setRange (0.0, numWindowSizes - 1, 1.0);
    sizeSlider->setIncDecButtonsMode (juce::Slider::incDecButtonsNotDraggable);
    sizeSlider->onValueChange = [this]
    {
        // The setting is changed before onWindowSize is called and saved afterwards, so whatever
        // the callback reads already holds the new size.
        const int size = (int) sizeSlider->getValue();
        connection.changeSetting (setting::windowSize, size);
        if (onWindowSize)
            onWindowSize (size);
        connection.saveSettings();
    };
    addAndMakeVisible (*sizeSlider);

    // Each component ID doubles as the key for its help text. The dynamic_cast skips any control
    // that cannot carry a tooltip.
    for (auto [control, id] : { std::pair<juce::Component*, const char*> { programNameLabel.get(), "proglabel" },
                                { bankLabel.get(), "banklabel" }, { renameButton.get(), "rename" },
                                { writeButton.get(), "write" }, { fileButton.get(), "file" } })
    {
        control->setComponentID (id);
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (control))
            tip->setTooltip (korvane::getHelpText (id));
    }

    // The labels are filled from the browsing's present state before subscribing, because a
    // listener only hears of later changes.
    bankNamed (browsing.getNamedBank());
    programShown (browsing.getCurrentSlot(), browsing.getShownName());
    browsing.addListener (this);

    // From 0, so a stored size other than 0 is applied (and saved) once more just after opening.
    sizeSlider->setValue (connection.getSetting (setting::windowSize), juce::sendNotificationAsync);
}

ProgramBar::~ProgramBar()
{
    browsing.removeListener (this);
    // This detaches the slider from zoomLookAndFeel, a member of this bar, before member
    // destruction begins.
    sizeSlider->setLookAndFeel (nullptr);
}

juce::Button* ProgramBar::ZoomLookAndFeel::createSliderButton (juce::Slider&, bool isIncrement)
{
    // The slider takes ownership of the returned button. A transparent colour leaves only what
    // drawButtonBackground draws.
    auto* b = new juce::TextButton (isIncrement ? "+" : "-", juce::String());
    b->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    return b;
}

namespace
{
    /** The part of a zoom button that is drawn: the top of its clickable area,
        which reaches down over the caption. */
    juce::Rectangle<float> drawnZoomButton (const juce::Button& button, int drawnHeight)
    {
        // The height is clamped to the button's own height. The half-pixel inset places the
        // 1-pixel outline on pixel centres. For example, a 33-pixel-tall button is drawn only in
        // its top 17 pixels.
        return button.getLocalBounds().withHeight (juce::jmin (drawnHeight, button.getHeight())).toFloat().reduced (0.5f);
    }
}

void ProgramBar::ZoomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                                        bool isMouseOver, bool isButtonDown)
{
    const auto area = drawnZoomButton (button, zoomHeight);

    // Pressed buttons get a stronger white wash than hovered ones. Idle buttons are filled only
    // when their colour is not transparent, which is never the case for those createSliderButton
    // makes. The outline is drawn in every state.
    if (isButtonDown || isMouseOver)
    {
        g.setColour (juce::Colours::white.withAlpha (isButtonDown ? 0.25f : 0.12f));
        g.fillRoundedRectangle (area, 3.0f);
    }
    else if (! colour.isTransparent())
    {
        g.setColour (colour);
        g.fillRoundedRectangle (area, 3.0f);
    }

    g.setColour (juce::Colour (0xff999999));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}

void ProgramBar::ZoomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawText (button.getButtonText(), drawnZoomButton (button, zoomHeight), juce::Justification::centred, false);
}

// This looks a button up by its caption. An unknown caption asserts in debug builds and yields the
// help button, so a reference is always returned.
juce::TextButton& ProgramBar::getButton (const juce::String& text)
{
    for (auto* b : { prevButton.get(), nextButton.get(), renameButton.get(), writeButton.get(), fileButton.get(),
                     banksButton.get(), settingsButton.get(), helpButton.get() })
        if (b->getButtonText() == text)
            return *b;

    jassertfalse;
    return *helpButton;
}

void ProgramBar::showWindowSize (int index)
{
    // Without a notification, a size set elsewhere is shown but not changed, resized or saved a
    // second time.
    sizeSlider->setValue (index, juce::dontSendNotification);
}

void ProgramBar::bankNamed (int bank)
{
    bankLabel->setText (bankMenuName (bank), juce::dontSendNotification);
    // The bank is folded into 0 to numBanks - 1 before it is compared with the user bank index.
    bankLabel->setColour (juce::Label::textColourId, juce::Colour (bank % numBanks == userBankIndex ? 0xaa00ff00 : 0xaaffff00));
}

void ProgramBar::programShown (int slot, const juce::String& name)
{
    programNameLabel->setText (name, juce::dontSendNotification);
    programNumberLabel->setText (juce::String (slot), juce::dontSendNotification);
}

void ProgramBar::rename()
{
    // Renaming is ignored while the program list is open.
    if (! browsing.isListOpen())
        programNameLabel->showEditor();
}

void ProgramBar::write()
{
    // The browsing reads the user bank and opens the list waiting for a slot. A click in the list
    // then stores through slotClicked.
    browsing.beginWrite();

    // In front of the list, and without holding it: a click on a slot stores at once.
    dialog.showNotice ("Where? Woher? Donde?", "Please choose where to save.", "OK|2500");
}

juce::PopupMenu ProgramBar::buildBankMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addSectionHeader ("LOAD BANK");
    // Item IDs are bank + 1, so the 0 a dismissed menu returns never selects a bank. Banks without
    // a file get no item, so the IDs can have gaps.
    for (int i = 0; i < numBanks; ++i)
        if (connection.getBankFile (i).existsAsFile())
            menu.addItem (i + 1, bankMenuName (i));
    menu.addSeparator();
    menu.addItem (findProgramItem, juce::CharPointer_UTF8 ("Find Program\xe2\x80\xa6"));
    return menu;
}

void ProgramBar::openBankMenu()
{
    auto menu = buildBankMenu();
    juce::Component::SafePointer<ProgramBar> self (this);
    // A dismissed menu gives 0, which matches neither branch.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (banksButton.get()), [self] (int result)
    {
        if (self == nullptr)
            return;

        if (result == findProgramItem)
            self->browsing.openFind();
        else if (result >= 1 && result <= numBanks)
            self->connection.selectBank (result - 1); // the browsing hears of the bank read
    });
}

void ProgramBar::openFileMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    // The edit history's next steps, named (a step's name is never empty), and
    // greyed out when there are none.
    auto& history = connection.getEditHistory();
    // The step name is appended after a space, and trimEnd removes that space when there is no
    // step. For example, a step named "Load" gives "Undo Load", and no step gives a greyed-out
    // "Undo".
    const auto historyItem = [] (const char* verb, const juce::String& step, int id, const char* keys)
    {
        auto item = juce::PopupMenu::Item ((verb + (" " + step)).trimEnd()).setID (id).setColour (juce::Colour (0xfff0f0f0));
        item.setEnabled (step.isNotEmpty());
        // shortcutKeyDescription only shows the text in the menu; no key is bound here.
        item.shortcutKeyDescription = keys;
        return item;
    };
    menu.addItem (historyItem ("Undo", history.getUndoName(), undoItem, "Ctrl+Z"));
    menu.addItem (historyItem ("Redo", history.getRedoName(), redoItem, "Ctrl+Shift+Z"));

    menu.addSectionHeader ("FILES IMPORT/EXPORT");
    menu.addItem (juce::PopupMenu::Item ("Export Korvane program").setID (exportItem).setColour (juce::Colour (0xfff0f0f0)));
    menu.addItem (juce::PopupMenu::Item ("Import Korvane program").setID (importItem).setColour (juce::Colour (0xfff0f0f0)));
    menu.addSeparator();
    menu.addItem (juce::PopupMenu::Item ("Overwrite current bank with your mods!").setID (overwriteItem).setColour (juce::Colour (0xfffbf0f0)));

    juce::Component::SafePointer<ProgramBar> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (fileButton.get()), [self] (int result)
    {
        if (self == nullptr)
            return;

        // With onUndo or onRedo unset, choosing undo or redo does nothing.
        if (result == undoItem && self->onUndo != nullptr)
            self->onUndo();
        else if (result == redoItem && self->onRedo != nullptr)
            self->onRedo();
        else if (result == exportItem)
            self->exportProgram();
        else if (result == importItem)
            self->importProgram();
        else if (result == overwriteItem)
            self->dialog.show ("Warning!",
                               "Do you really want to overwite the currently selected bank, updating it with "
                               "modifications you made to the current preset??",
                               "Yeah!", "Nope",
                               [self] (int answer)
                               {
                                   if (self != nullptr && answer != 0)
                                       self->connection.overwriteCurrentBank (self->getProgramNameText());
                               });
    });
}

// Both file choosers use this list of two patterns, separated by a semicolon.
static const char* const programPatterns = "*.KorvaneProgram;*.fxp";

void ProgramBar::exportProgram()
{
    FileChoosing::Request request;
    request.save = true;
    request.title = "Export Program File...";
    // The suggested file is named after the shown program, with characters that are illegal in
    // file names removed, and lives in the last used folder.
    request.initial = lastProgramFolder.getChildFile (juce::File::createLegalFileName (getProgramNameText()) + ".KorvaneProgram");
    request.patterns = programPatterns;

    juce::Component::SafePointer<ProgramBar> self (this);
    fileChooser.choose (request, [self] (const juce::File& chosen)
    {
        // An empty File means the chooser was cancelled.
        if (self == nullptr || chosen == juce::File())
            return;

        self->lastProgramFolder = chosen.getParentDirectory();
        self->connection.exportProgram (chosen);
    });
}

void ProgramBar::importProgram()
{
    FileChoosing::Request request;
    request.title = "Import Program File...";
    request.initial = lastProgramFolder;
    request.patterns = programPatterns;

    juce::Component::SafePointer<ProgramBar> self (this);
    fileChooser.choose (request, [self] (const juce::File& chosen)
    {
        if (self == nullptr || chosen == juce::File())
            return;

        // The next choice starts where this one ended (an FXP file's folder excepted).
        if (chosen.getFileExtension() != ".fxp")
            self->lastProgramFolder = chosen.getParentDirectory();

        // Wrapping the import in changeProgram makes it one undoable step named "Import". Only an
        // import that returns TransferOutcome::done leads the bar to show the new program.
        self->browsing.changeProgram ("Import", [self, chosen]
        {
            return self->connection.importProgram (chosen) == TransferOutcome::done;
        });
    });
}

void ProgramBar::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == programNameLabel.get())
    {
        // A right click or Ctrl click on the name starts renaming, the same test as
        // hasPopupModifiers. A plain click opens the list.
        if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
        {
            rename();
        }
        else
        {
            browsing.browse();
        }
    }
    else if (e.eventComponent == bankLabel.get())
    {
        browsing.browse();
    }
}

void ProgramBar::paint (juce::Graphics& g)
{
    // One box spans the number and name labels, which are drawn on top of it.
    const auto nameArea = programNumberLabel->getBounds()
                              .withWidth (programNumberLabel->getWidth() + programNameLabel->getWidth()).toFloat();
    g.setColour (juce::Colour (0xaa111111));
    g.fillRoundedRectangle (nameArea, 4.0f);
    g.setColour (juce::Colour (0xff999999));
    g.drawRoundedRectangle (nameArea, 4.0f, 1.0f);

    // The bank outline starts at the BANKS button and is as wide as the button and the bank label
    // together.
    const auto bankArea = banksButton->getBounds().withWidth (banksButton->getWidth() + bankLabel->getWidth()).toFloat();
    g.drawRoundedRectangle (bankArea, 4.0f, 0.5f);

    g.setFont (juce::Font (15.0f));
    // The caption's baseline sits 41 pixels down, under the 17-pixel drawn buttons and inside the
    // slider's clickable area, which reaches to 45.
    g.drawSingleLineText ("  ZOOM", zoomX, zoomCaptionBaseline);
}

} // namespace korvane
