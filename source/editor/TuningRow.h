#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "FileChoosing.h"
#include "FlatButton.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** The settings panel's tuning row: the loaded scale's description and buttons to
    load a scale file (".scl"), load a keyboard mapping file (".kbm") and go back
    to twelve equal steps. Files are chosen asynchronously; a file that cannot be
    read is reported in an alert that names its line, and the tuning stays. */
class TuningRow : public juce::Component
{
public:
    explicit TuningRow (EditorConnection& connection);

    /** Shows the description of the tuning in force (a host may have restored another). */
    void refresh();

    /** The three buttons' actions. */
    void loadScale();
    void loadMapping();
    void backToEqualSteps();

    FlatButton& getButton (int index) noexcept   { return *buttons[(size_t) index]; }
    const juce::Label& getDescription() const noexcept { return description; }

    void resized() override;

private:
    void chooseAndLoad (const juce::String& pattern, juce::Result (EditorConnection::*load) (const juce::File&));

    EditorConnection& connection;
    juce::Label title { "lblTuning", "Tuning" }, description;
    std::array<std::unique_ptr<FlatButton>, 3> buttons;
    FileChoosing fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningRow)
};

} // namespace korvane
