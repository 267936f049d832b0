/*
 * Routes each posted message to the attached presenter or, while none is attached, into a bounded
 * queue that setPresenter empties in order.
 */
#include "UserMessages.h"

namespace korvane
{

void UserMessages::post (Kind kind, const juce::String& title, const juce::String& text)
{
    deliver ({ kind, title, text, {}, {} });
}

void UserMessages::postDialog (const juce::String& title, const juce::String& text,
                               const juce::String& firstButton, const juce::String& secondButton)
{
    deliver ({ Kind::dialog, title, text, firstButton, secondButton });
}

void UserMessages::deliver (const Message& message)
{
    Presenter target;

    {
        const juce::ScopedLock sl (lock);

        if (! presenter)
        {
            // At maxKept (32) the oldest kept message is dropped to make room, so a 33rd post
            // discards the first.
            if (kept.size() >= maxKept)
                kept.erase (kept.begin());

            kept.push_back (message);
            return;
        }

        // The presenter is copied under the lock and called after the lock is released, so the
        // lock is not held while a message is shown.
        target = presenter;
    }

    target (message);
}

void UserMessages::setPresenter (Presenter newPresenter)
{
    std::vector<Message> backlog;

    {
        const juce::ScopedLock sl (lock);
        presenter = newPresenter;

        // Detaching with an empty presenter leaves the kept messages in place for the next one.
        if (presenter)
            backlog.swap (kept);
    }

    for (const auto& m : backlog)
        newPresenter (m);
}

std::vector<UserMessages::Message> UserMessages::takeKept()
{
    const juce::ScopedLock sl (lock);
    std::vector<Message> out;
    out.swap (kept);
    return out;
}

} // namespace korvane
