/*
 * Asynchronous helpers around the MIDI map: a YES/NO question, and JUCE's own open and save
 * dialogs. Each callback captures a SafePointer to the owner and does nothing once the owner is
 * gone. load and save leave the reading and writing to the functions passed in and only report a
 * failure in a warning box.
 */
#include "MidiMapDialogs.h"

namespace korvane::MidiMapDialogs
{

void confirm (juce::Component& owner, const juce::String& title, const juce::String& question,
              std::function<void()> action)
{
    // Checked inside the callback, since the box can outlive the owner.
    juce::Component::SafePointer<juce::Component> alive (&owner);
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                      .withTitle (title)
                                      .withMessage (question)
                                      .withButton ("YES")
                                      .withButton ("NO")
                                      .withAssociatedComponent (&owner),
                                  [alive, action] (int result)
                                  {
                                      // Only result 1, the YES button, runs the action.
                                      if (alive != nullptr && result == 1 && action != nullptr)
                                          action();
                                  });
}

static void showWarning (const juce::String& text, const juce::String& button)
{
    // Fire and forget: no callback is given.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("MIDI Map")
                                      .withMessage (text)
                                      .withButton (button),
                                  nullptr);
}

void load (juce::Component& owner, FileChoosing& chooser, std::function<bool (const juce::File&)> loadFile,
           std::function<void()> after)
{
    FileChoosing::Request request;
    request.title = "Open file...";
    request.initial = juce::File::getCurrentWorkingDirectory();
    request.patterns = "*";
    request.native = false;

    juce::Component::SafePointer<juce::Component> alive (&owner);
    chooser.choose (request, [alive, loadFile, after] (const juce::File& chosen)
    {
        if (alive == nullptr)
            return;

        // An empty File means nothing was chosen and gives no warning; a missing loader counts as
        // a refusal.
        if (chosen != juce::File() && (loadFile == nullptr || ! loadFile (chosen)))
            showWarning ("This file does not contain a valid MIDI map", "Ouch...");

        // after runs whether or not a file was chosen or loaded, but not once the owner is gone.
        if (after != nullptr)
            after();
    });
}

void save (juce::Component& owner, FileChoosing& chooser, std::function<bool (const juce::File&)> saveFile)
{
    FileChoosing::Request request;
    request.save = true;
    request.title = "Save as...";
    request.initial = juce::File::getCurrentWorkingDirectory().getChildFile ("MidiMap.xml");
    request.patterns = "*";
    request.native = false;

    juce::Component::SafePointer<juce::Component> alive (&owner);
    chooser.choose (request, [alive, saveFile] (const juce::File& chosen)
    {
        // With nothing chosen, no owner or no writer, nothing is written and nothing is reported.
        if (alive == nullptr || chosen == juce::File() || saveFile == nullptr)
            return;

        if (! saveFile (chosen))
            showWarning ("The MIDI map could not be written to " + chosen.getFullPathName(), "OK");
    });
}

} // namespace korvane::MidiMapDialogs
