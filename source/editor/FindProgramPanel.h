#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "ProgramBrowsing.h"
#include "library/ProgramSearch.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** Finds a program by name across all banks: a field to type into and, under
    it, the programs found, each with its bank, slot and name. The arrow keys
    move the selection, Enter or a click loads the program (its bank becomes the
    one the bar names), Escape or a click beside the box closes. It opens and
    closes as the program browsing tells it, and reads the banks' names once
    each time it opens. */
class FindProgramPanel : public juce::Component,
                         private ProgramBrowsing::Listener,
                         private juce::ListBoxModel,
                         private juce::KeyListener,
                         private juce::FocusChangeListener
{
public:
    FindProgramPanel (EditorConnection& connection, ProgramBrowsing& browsing);
    ~FindProgramPanel() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // For the window's checks.
    juce::TextEditor& getQueryField() noexcept { return queryField; }
    juce::ListBox& getResults() noexcept { return results; }
    const std::vector<ProgramMatch>& getMatches() const noexcept { return matches; }
    const juce::String& getStatusText() const noexcept { return status; }

    /** The panel's box, in its own coordinates: a click beside it closes. */
    static juce::Rectangle<int> getBox() noexcept { return { 192, 98, 680, 504 }; }

private:
    void findOpened (const juce::String& typed) override;
    void findClosed() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursorForRow (int row) override;
    juce::String getTooltipForRow (int row) override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void globalFocusChanged (juce::Component* focused) override;

    void updateMatches();
    void moveSelection (int rows);
    void load (int row);

    EditorConnection& connection;
    ProgramBrowsing& browsing;
    ProgramSearch search;
    std::vector<ProgramMatch> matches;
    juce::String status;
    juce::TextEditor queryField;
    juce::ListBox results;
    juce::Image honeycomb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FindProgramPanel)
};

} // namespace korvane
