#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

/** Runs a function on the message thread: at once when asked there (or while
    no message loop exists, as during a headless construction), otherwise soon
    after. Several requests before it runs give one call.

    A request from another thread (the audio thread) only sets an atomic flag,
    which a MessageThreadPoll picks up on the message thread: posting a message
    instead (as juce::AsyncUpdater does) takes a lock, may grow an array on the
    heap and makes a system call. */
class MessageThreadCall
{
public:
    explicit MessageThreadCall (std::function<void()> fn) : function (std::move (fn)) {}

    void call()
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();

        if (! polled.load (std::memory_order_acquire) || mm == nullptr || mm->isThisTheMessageThread())
            function();
        else
            pending.store (true, std::memory_order_release);
    }

    /** As call(), but on the message thread too the function runs only after the
        current call (a host's, say) has returned: from the next poll. Without a
        poll there is no later, and the request is dropped. */
    void callLater()
    {
        if (polled.load (std::memory_order_acquire))
            pending.store (true, std::memory_order_release);
    }

private:
    friend class MessageThreadPoll;

    void runIfRequested()
    {
        if (pending.exchange (false, std::memory_order_acquire))
            function();
    }

    std::function<void()> function;
    std::atomic<bool> polled { false }; // while a poll serves this call
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (MessageThreadCall)
};

/** The one timer that serves several MessageThreadCalls of an owner. Declare it
    after its calls, so it stops before they go. Every 50 ms: soon enough for a
    host's display after a change made on the audio thread, and rare enough that
    an idle plug-in hardly wakes the message thread. */
class MessageThreadPoll : private juce::Timer
{
public:
    MessageThreadPoll (std::initializer_list<MessageThreadCall*> servedCalls) : calls (servedCalls)
    {
        // Without a message manager no timer could call back; requests then run at once.
        if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return;

        for (auto* c : calls)
            c->polled.store (true, std::memory_order_release);
        startTimer (pollIntervalMs);
    }

    ~MessageThreadPoll() override
    {
        stopTimer();
        for (auto* c : calls)
            c->polled.store (false, std::memory_order_release);
    }

    static constexpr int pollIntervalMs = 50;

private:
    void timerCallback() override
    {
        for (auto* c : calls)
            c->runIfRequested();
    }

    const std::vector<MessageThreadCall*> calls;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoll)
};
