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
        programStored  // the in-editor "Program stored." dialog, closing itself after 2 s
    };

    struct Message
    {
        Kind kind;
        juce::String title;
        juce::String text;
    };

    using Presenter = std::function<void (const Message&)>;

    /** Raises a message: presented at once if a presenter is attached, else kept. */
    void post (Kind kind, const juce::String& title, const juce::String& text);

    /** Attaches the presenter (an empty function detaches it). Kept messages are
        presented first, in the order they were raised. Call on the message thread. */
    void setPresenter (Presenter newPresenter);

    /** Removes and returns the kept messages. */
    std::vector<Message> takeKept();

    /** At most this many messages are kept; the oldest go first. */
    static constexpr size_t maxKept = 32;

private:
    juce::CriticalSection lock;
    Presenter presenter;
    std::vector<Message> kept;
};

} // namespace korvane
