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
    std::function<void (int index)> onWindowSize;
    std::function<juce::Component*()> getProgramList;
    std::function<void()> onShowCheatsheet;

    /** Shows the current slot's number and text as the program name, or with an
        empty text its stored name. */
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

    /** The current sound was stored under name into the user bank: the bar names it and that bank. */
    void programStored (const juce::String& name);

    /** The window's poll: the display follows a program changed elsewhere. */
    void followCurrentProgram();

    juce::File lastProgramFolder;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The controls, for the window's checks.
    juce::TextButton& getButton (const juce::String& text);
    juce::Label& getProgramNumberLabel() noexcept { return *programNumberLabel; }
    juce::Label& getProgramNameLabel() noexcept { return *programNameLabel; }
    juce::Label& getBankLabel() noexcept { return *bankLabel; }
    juce::Slider& getSizeSlider() noexcept { return *sizeSlider; }



    /** The program list closed without a store after WRITE: the bank read for it goes. */
    void writeCancelled();

    /** Shows the bank and program a host's state restore brought (the window's poll calls it). */
    void showRestoredState();

private:
    void stepProgram (int direction);
    void openBankMenu();
    void write();
    void rename();
    void hideProgramList();
    bool programListShown() const;

    /** The zoom buttons are see-through and drawn in their place above the
        "ZOOM" caption; the caption under them takes their clicks too. */
    struct ZoomLookAndFeel : juce::LookAndFeel_V4
    {
        juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                                   bool isMouseOver, bool isButtonDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
    };

    // The zoom buttons' drawn place, with the caption's baseline 12 pixels below it.
    static constexpr int zoomX = 987, zoomY = 12, zoomWidth = 56, zoomHeight = 17;
    static constexpr int zoomCaptionBaseline = zoomY + zoomHeight + 12;

    EditorConnection& connection;
    InnerDialog& dialog;
    int shownProgram = 0;
    int lastBank = 0;           // the bank the bar names, which browsing opens
    int bankBeforeWrite = -1;
    juce::String helpLink;
    ZoomLookAndFeel zoomLookAndFeel;
    juce::LookAndFeel_V4 menuLookAndFeel;
    FileChoosing fileChooser;

    std::unique_ptr<juce::TextButton> prevButton, nextButton, renameButton, writeButton, fileButton, banksButton,
        settingsButton, helpButton;
    std::unique_ptr<juce::Slider> sizeSlider;
    std::unique_ptr<juce::Label> programNumberLabel, programNameLabel, bankLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopSection)
};

} // namespace korvane
