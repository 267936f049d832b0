/*
 * A settings row that shows the tuning in force and offers three actions: load a scale, load a
 * mapping, or reset to equal steps. The constructor wires each button through a member-function
 * pointer. Both loads go through chooseAndLoad, which runs an asynchronous file chooser and then
 * calls the given EditorConnection loader. refresh re-reads the description after every change.
 */
#include "TuningRow.h"

namespace korvane
{

TuningRow::TuningRow (EditorConnection& c) : connection (c)
{
    addAndMakeVisible (title);
    description.setJustificationType (juce::Justification::topLeft);
    description.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (description);

    // Each button's text is paired with the member function it runs; the order fixes the button
    // indices that the tooltips and resized rely on.
    struct ButtonInfo { const char* text; void (TuningRow::*action)(); };
    const ButtonInfo infos[] = { { "Load Scale", &TuningRow::loadScale }, { "Load Mapping", &TuningRow::loadMapping },
                                 { "12 Equal Steps", &TuningRow::backToEqualSteps } };

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<FlatButton> (infos[i].text);
        buttons[i]->setButtonText (infos[i].text);
        // The member pointer is captured by value, so each lambda calls its own action.
        buttons[i]->onClick = [this, action = infos[i].action] { (this->*action)(); };
        addAndMakeVisible (*buttons[i]);
    }

    buttons[0]->setTooltip ("Loads a scale file (.scl); the keyboard mapping in force stays");
    buttons[1]->setTooltip ("Loads a keyboard mapping file (.kbm) for the scale in force");
    buttons[2]->setTooltip ("Back to twelve equal steps with key 69 at 440 Hz");

    refresh();
}

void TuningRow::refresh()
{
    const auto text = connection.getTuningDescription();
    // An empty description from the connection is shown as the standard tuning.
    description.setText (text.isEmpty() ? juce::String ("12 equal steps (standard)") : text, juce::dontSendNotification);
    // The tooltip repeats the full text, since the label does not squeeze a long description.
    description.setTooltip (description.getText());
}

void TuningRow::resized()
{
    // With a width of 300, the first button gets 300 / 2 - 5 = 145, the second gets 155 - 10 = 145
    // from the right, which leaves a 10-pixel gap between them.
    auto area = getLocalBounds();
    title.setBounds (area.removeFromTop (25));
    description.setBounds (area.removeFromTop (45));
    area.removeFromTop (5);

    auto firstRow = area.removeFromTop (25);
    buttons[0]->setBounds (firstRow.removeFromLeft (firstRow.getWidth() / 2 - 5));
    buttons[1]->setBounds (firstRow.removeFromRight (firstRow.getWidth() - 10));
    area.removeFromTop (10);
    buttons[2]->setBounds (area.removeFromTop (25));
}

void TuningRow::loadScale()
{
    chooseAndLoad ("*.scl", &EditorConnection::loadTuningScale);
}

void TuningRow::loadMapping()
{
    chooseAndLoad ("*.kbm", &EditorConnection::loadTuningMapping);
}

void TuningRow::backToEqualSteps()
{
    connection.resetTuning();
    refresh();
}

void TuningRow::chooseAndLoad (const juce::String& pattern, juce::Result (EditorConnection::*load) (const juce::File&))
{
    FileChoosing::Request request;
    request.title = "Open file...";
    request.initial = juce::File::getCurrentWorkingDirectory();
    request.patterns = pattern;
    request.native = false;

    // The row may be deleted before the chooser returns; the SafePointer then reads null and the
    // callback does nothing.
    juce::Component::SafePointer<TuningRow> alive (this);
    fileChooser.choose (request, [alive, load] (const juce::File& chosen)
    {
        // A cancelled chooser delivers an empty File, which is ignored.
        if (alive == nullptr || chosen == juce::File())
            return;

        // The loader runs through the member pointer, and the description is refreshed whether or
        // not the load succeeded.
        const auto result = (alive->connection.*load) (chosen);
        alive->refresh();

        // Only a failed Result raises the warning, which shows the loader's own error message.
        if (result.failed())
            juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                              .withIconType (juce::MessageBoxIconType::WarningIcon)
                                              .withTitle ("Tuning")
                                              .withMessage (result.getErrorMessage() + "\n\nThe tuning in force stays.")
                                              .withButton ("OK"),
                                          nullptr);
    });
}

} // namespace korvane
