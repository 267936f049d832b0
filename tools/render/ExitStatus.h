#pragma once

#include <juce_core/juce_core.h>

namespace korvane::render
{

/** Exit statuses of korvane-render, after the BSD sysexits convention. */
namespace exitStatus
{
    constexpr int ok = 0;
    constexpr int usage = 64;         // bad option, number, parameter or program on the command line
    constexpr int dataError = 65;     // an input file exists but is not valid
    constexpr int noInput = 66;       // an input file or folder is missing or unreadable
    constexpr int software = 70;      // the render itself failed
    constexpr int cannotCreate = 73;  // the output file cannot be written
    constexpr int signalBase = 128;   // plus the signal that stopped the render
}

/** A failure to report: the message for stderr and the exit status. */
struct Failure
{
    int status = exitStatus::ok;
    juce::String message;

    bool failed() const noexcept    { return status != exitStatus::ok; }

    static Failure none()           { return {}; }
};

} // namespace korvane::render
