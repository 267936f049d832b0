#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane
{

/** The editor's file chooser, always asynchronous (a plug-in runs no modal loop).
    The system's dialog is used where one is installed (zenity, kdialog), JUCE's
    own otherwise. Its owner keeps it while a choice is open; destroying it closes
    the dialog without an answer. Tests replace the dialog with a recorder. */
class FileChoosing
{
public:
    struct Request
    {
        bool save = false;
        juce::String title;
        juce::File initial;   ///< a folder, or a file in it
        juce::String patterns;
        bool native = true;   ///< false: always JUCE's own dialog

        /** The dialog's mode: a save asks before overwriting; an open keeps the
            typed file name when the user changes folder. */
        int browserFlags() const noexcept;
    };

    /** Receives the chosen file, or an empty File when the choice was cancelled. */
    using Result = std::function<void (const juce::File&)>;

    /** Opens the dialog; a dialog still open is closed first. */
    void choose (const Request& request, Result result);

    /** Replaces the dialog everywhere (an empty function restores it). */
    static void setOverride (std::function<void (const Request&, Result)> replacement);

private:
    std::unique_ptr<juce::FileChooser> chooser;
};

} // namespace korvane
