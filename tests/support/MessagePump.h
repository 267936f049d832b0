#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own step of the message loop; the public loop-with-timeout needs modal
    // loops, which the plug-in build does not enable.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace korvane::test
{

/** Runs the message loop of this (the message) thread for about the given time. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

} // namespace korvane::test
