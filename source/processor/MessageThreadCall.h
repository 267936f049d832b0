#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Runs a function on the message thread: at once when asked there (or while
    no message loop exists, as during a headless construction), otherwise soon
    after. Several requests before it runs give one call.

    A request from another thread (the audio thread) only sets an atomic flag,
    which a timer of this object's own picks up on the message thread: posting a
    message instead (as juce::AsyncUpdater does) takes a lock, may grow an array
    on the heap and makes a system call. */
class MessageThreadCall : private juce::Timer
{
public:
    explicit MessageThreadCall (std::function<void()> fn) : function (std::move (fn))
    {
        // Without a message manager no timer could call back; requests then run at once.
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        {
            polled = true;
            startTimer (pollIntervalMs);
        }
    }

    ~MessageThreadCall() override { stopTimer(); }

    void call()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();

        if (! polled || mm == nullptr || mm->isThisTheMessageThread())
            function();
        else
            pending.store (true, std::memory_order_release);
    }

    /** As call(), but on the message thread too the function runs only after the
        current call (a host's, say) has returned: from the next timer tick.
        Without a message loop at construction there is no later, and the request
        is dropped. */
    void callLater()
    {
        if (polled)
            pending.store (true, std::memory_order_release);
    }

private:
    static constexpr int pollIntervalMs = 20;

    void timerCallback() override
    {
        if (pending.exchange (false, std::memory_order_acquire))
            function();
    }

    std::function<void()> function;
    bool polled = false;    // set at construction only
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (MessageThreadCall)
};
