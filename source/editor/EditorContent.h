#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "TranslationHint.h"
#include "ParameterContextMenu.h"
#include "Cheatsheet.h"
#include "EditorTooltipWindow.h"
#include "FindProgramPanel.h"
#include "FrameCadence.h"
#include "InnerDialog.h"
#include "SynthPanel.h"
#include "ProgramBrowsing.h"
#include "ProgramList.h"
#include "AboutScreen.h"
#include "SettingsPanel.h"
#include "ProgramBar.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** The editor's content, always laid out at 1065 x 752 and scaled as a whole to
    the chosen window size. It owns every part of the window, wires them to each
    other and to the processor, and polls the processor 20 times a second so that
    the controls follow automation, MIDI and program changes. The poll and the
    panel's scope feed run on the window's frame ticks, not on timers of their
    own, and rest while the window cannot be seen. */
class EditorContent : public juce::Component, private ProgramBrowsing::Listener
{
public:
    explicit EditorContent (EditorConnection& connection);
    ~EditorContent() override;

    static constexpr int baseWidth = 1065, baseHeight = 752;
    static constexpr int pollIntervalMs = 50;

    /** Editor size for window-size index (clamped to the table). */
    static juce::Rectangle<int> editorBoundsFor (int windowSizeIndex) noexcept;
    static float scaleFor (int windowSizeIndex) noexcept;

    /** Scales the content and resizes the editor to window size index. */
    void applyWindowSize (int index);

    /** A change from the settings: stored, and the size and tooltips take effect at once. */
    void onSettingChanged (int index, int value);

    void showAbout();
    void showCheatsheet();

    /** Undo and redo of the window's edits (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, and the FILE menu). */
    void undoEdit();
    void redoEdit();

    /** Shows a message raised by the library: alerts as alert windows, the rest in the dialog. */
    void present (const UserMessages::Message& message);

    /** Starts the poll while the window can be seen and stops it otherwise. */
    void updatePolling();
    bool isPolling() noexcept { return ! frameTicks.isEmpty(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    // The parts, for the window's owner and its checks.
    EditorTooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
    Cheatsheet& getCheatsheet() noexcept { return cheatsheet; }
    SynthPanel* getSynthPanel() noexcept { return synthPanel.get(); }
    ProgramBar* getProgramBar() noexcept { return programBar.get(); }
    ProgramList* getProgramList() noexcept { return programList.get(); }
    FindProgramPanel* getFindProgramPanel() noexcept { return findProgramPanel.get(); }
    ProgramBrowsing& getProgramBrowsing() noexcept { return browsing; }
    SettingsPanel* getSettingsPanel() noexcept { return settingsPanel.get(); }
    ParameterContextMenu& getContextMenu() noexcept { return *contextMenu; }
    InnerDialog& getDialog() noexcept { return dialog; }
    AboutScreen& getAboutScreen() noexcept { return aboutScreen; }

    /** One refresh of the poll (every 50 ms). */
    void refreshFromProcessor();

private:
    void onFrame();
    bool isUnderMouse() const;
    void refreshControls();
    void showEditMoved (const EditHistory::Outcome& outcome);
    void listOpened (int bank, bool storing, int currentSlot) override;
    void findOpened (const juce::String& typed) override;

    EditorTooltipWindow tooltipWindow;
    Cheatsheet cheatsheet;
    EditorConnection& connection;
    ProgramBrowsing browsing { connection }; // before the bar and the list, which follow it
    std::unique_ptr<ParameterContextMenu> contextMenu; // outlives the controls it listens to
    std::unique_ptr<ProgramBar> programBar;
    std::unique_ptr<SynthPanel> synthPanel;
    std::unique_ptr<SettingsPanel> settingsPanel;
    std::unique_ptr<ProgramList> programList;
    std::unique_ptr<FindProgramPanel> findProgramPanel;
    InnerDialog dialog;
    AboutScreen aboutScreen;
    TranslationHint translationHint;
    std::uint32_t notesReleasedSeen = 0;
    juce::VBlankAttachment frameTicks;
    FrameCadence pollCadence { pollIntervalMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContent)
};

} // namespace korvane
