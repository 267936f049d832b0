#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "FileChoosing.h"
#include "InnerDialog.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** The bar along the bottom of the window: the current program's number and
    name, the last selected bank, and the buttons to step, rename, store, load a
    bank, import and export, open the settings and the help, and zoom. It holds no
    program data: every action goes to the program library or, through a
    callback, to another part of the window. */
class TopSection : public juce::Component
{
public:
    TopSection (EditorConnection& connection, InnerDialog& dialog);
    ~TopSection() override;

    std::function<void()> onShowSettings;
    std::function<void (int bank, bool browse)> onShowProgramList;
    std::function<void()> onShowAbout;
    std::function<int()> getListDropTarget;
    std::function<void (int index)> onWindowSize;
    std::function<juce::Component*()> getProgramList;
    std::function<void()> onShowCheatsheet;

    /** Shows text as the program name, or with an empty text the current slot's
        number and stored name. */
    void refreshProgramDisplay (const juce::String& text);

    /** The bank display shows bank (its name, green for the user bank). */
    void showBank (int bank);

    /** The FILE menu: export, import, overwrite. */
    void OpenProgrammerMenu();

    /** The FILE menu's export and import: a file chooser, then the library's transfer. */
    void exportProgram();
    void importProgram();

    /** The BANKS menu: one item (id bank + 1) for each bank whose file exists. */
    juce::PopupMenu buildBankMenu();

    /** The name the current sound is stored under (typed or stored). */
    juce::String getProgramNameText() const { return programNameLabel->getText(); }

    int shownProgram = 0;
    int lastBank = 0;
    juce::File lastProgramFolder;
    juce::String helpLink;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The controls, for the window's checks.
    juce::TextButton& getButton (const juce::String& text);
    juce::Label& getProgramNumberLabel() noexcept { return *programNumberLabel; }
    juce::Label& getProgramNameLabel() noexcept { return *programNameLabel; }
    juce::Label& getBankLabel() noexcept { return *bankLabel; }
    juce::Slider& getSizeSlider() noexcept { return *sizeSlider; }



    /** Shows the bank and program a host's state restore brought (the window's poll calls it). */
    void showRestoredState();

private:
    void stepProgram (int direction);
    void openBankMenu();
    void write();
    void rename();
    void hideProgramList();
    bool programListShown() const;

    EditorConnection& connection;
    InnerDialog& dialog;
    juce::LookAndFeel_V4 menuLookAndFeel;
    FileChoosing fileChooser;

    std::unique_ptr<juce::TextButton> prevButton, nextButton, renameButton, writeButton, fileButton, banksButton,
        settingsButton, helpButton;
    std::unique_ptr<juce::Slider> sizeSlider;
    std::unique_ptr<juce::Label> programNumberLabel, programNameLabel, bankLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopSection)
};

} // namespace korvane
