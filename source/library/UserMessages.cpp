#include "UserMessages.h"

namespace korvane
{

void UserMessages::post (Kind kind, const juce::String& title, const juce::String& text)
{
    Presenter target;

    {
        const juce::ScopedLock sl (lock);

        if (! presenter)
        {
            if (kept.size() >= maxKept)
                kept.erase (kept.begin());

            kept.push_back ({ kind, title, text });
            return;
        }

        target = presenter;
    }

    target ({ kind, title, text });
}

void UserMessages::setPresenter (Presenter newPresenter)
{
    std::vector<Message> backlog;

    {
        const juce::ScopedLock sl (lock);
        presenter = newPresenter;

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
