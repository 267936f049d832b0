#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "FileChoosing.h"
#include "InnerDialog.h"
#include "ProgramBrowsing.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** The bar along the bottom of the window: the current program's number and
    name, the last selected bank, and the buttons to step, rename, store, load a
    bank, import and export, open the settings and the help, and zoom. It holds no
    program data: it acts through the program browsing and the library, and
    shows what the browsing tells it. */
class ProgramBar : public juce::Component, private ProgramBrowsing::Listener
{
public:
    ProgramBar (EditorConnection& connection, ProgramBrowsing& browsing, InnerDialog& dialog);
    ~ProgramBar() override;

    std::function<void()> onShowSettings;
    std::function<void()> onShowAbout;
    std::function<void (int index)> onWindowSize;
    std::function<void()> onShowCheatsheet;
    /** The FILE menu's undo and redo of the window's last edit. */
    std::function<void()> onUndo, onRedo;

    /** The FILE menu: undo and redo, export, import, overwrite. */
    void openFileMenu();
    enum FileMenuItem { exportItem = 1, importItem, overwriteItem, undoItem, redoItem };

    /** The FILE menu's export and import: a file chooser, then the library's transfer. */
    void exportProgram();
    void importProgram();

    /** The BANKS menu: one item (id bank + 1) for each bank whose file exists,
        then the search by name (findProgramItem). */
    juce::PopupMenu buildBankMenu();
    static constexpr int findProgramItem = 100;

    /** The name the current sound is stored under (typed or stored). */
    juce::String getProgramNameText() const { return browsing.getShownName(); }

    /** The zoom control shows window size index, set elsewhere (the settings panel). */
    void showWindowSize (int index);

    juce::File lastProgramFolder;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The controls, for the window's checks.
    juce::TextButton& getButton (const juce::String& text);
    juce::Label& getProgramNumberLabel() noexcept { return *programNumberLabel; }
    juce::Label& getProgramNameLabel() noexcept { return *programNameLabel; }
    juce::Label& getBankLabel() noexcept { return *bankLabel; }
    juce::Slider& getSizeSlider() noexcept { return *sizeSlider; }

private:
    void programShown (int slot, const juce::String& name) override;
    /** The bank display shows bank (its name, green for the user bank). */
    void bankNamed (int bank) override;

    void openBankMenu();
    void write();
    void rename();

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
    ProgramBrowsing& browsing;
    InnerDialog& dialog;
    juce::String helpLink;
    ZoomLookAndFeel zoomLookAndFeel;
    juce::LookAndFeel_V4 menuLookAndFeel;
    FileChoosing fileChooser;

    std::unique_ptr<juce::TextButton> prevButton, nextButton, renameButton, writeButton, fileButton, banksButton,
        settingsButton, helpButton;
    std::unique_ptr<juce::Slider> sizeSlider;
    std::unique_ptr<juce::Label> programNumberLabel, programNameLabel, bankLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramBar)
};

} // namespace korvane
