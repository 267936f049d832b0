#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs a function on the message thread: at once when asked there (or while
    no message loop exists, as during a headless construction), otherwise soon
    after, through a message posted without allocating on the caller's side.
    Several requests before it runs give one call. */
class MessageThreadCall : private juce::AsyncUpdater
{
public:
    explicit MessageThreadCall (std::function<void()> fn) : function (std::move (fn)) {}

    ~MessageThreadCall() override { cancelPendingUpdate(); }

    void call()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();

        if (mm == nullptr || mm->isThisTheMessageThread())
            function();
        else
            triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override { function(); }

    std::function<void()> function;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadCall)
};
