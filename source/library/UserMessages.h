#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace korvane
{

/** The messages that library operations raise for the user ("Warning", "Done",
    "Program stored." ...). Whoever shows them (the editor) attaches a presenter;
    until one is attached, messages are kept, so a processor built without a
    display or message loop shows nothing and loses nothing. */
class UserMessages
{
public:
    enum class Kind
    {
        warning,       // an alert with a warning icon
        information,   // an alert without icon
        programStored, // the in-editor "Program stored." dialog, closing itself after 2 s
        dialog         // the in-editor dialog with the message's two button texts
    };

    struct Message
    {
        Kind kind;
        juce::String title;
        juce::String text;
        juce::String firstButton;  // dialog only: "OK", or "OK|2500" to close itself after 2500 ms
        juce::String secondButton; // dialog only: shown when the dialog has a confirmation callback
    };

    using Presenter = std::function<void (const Message&)>;

    /** Raises a message: presented at once if a presenter is attached, else kept. */
    void post (Kind kind, const juce::String& title, const juce::String& text);

    /** Raises an in-editor dialog (Kind::dialog) with its two button texts. */
    void postDialog (const juce::String& title, const juce::String& text,
                     const juce::String& firstButton, const juce::String& secondButton);

    /** Attaches the presenter (an empty function detaches it). Kept messages are
        presented first, in the order they were raised. Call on the message thread. */
    void setPresenter (Presenter newPresenter);

    /** Removes and returns the kept messages. */
    std::vector<Message> takeKept();

    /** At most this many messages are kept; the oldest go first. */
    static constexpr size_t maxKept = 32;

private:
    void deliver (const Message& message);

    juce::CriticalSection lock;
    Presenter presenter;
    std::vector<Message> kept;
};

} // namespace korvane
