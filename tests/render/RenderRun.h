#pragma once

#include <juce_core/juce_core.h>

namespace korvane::test
{

/** What a run of korvane-render gave: its exit status, its standard output as
    bytes and its standard error as text. */
struct RenderRun
{
    int status = -1;
    juce::MemoryBlock standardOutput;
    juce::String standardError;
};

/** Runs korvane-render with args, its standard output and error kept apart. */
inline RenderRun runRendererApart (const juce::StringArray& args, const juce::File& scratch)
{
    const auto errorFile = scratch.getNonexistentChildFile ("stderr", ".txt");
    juce::StringArray command { "/bin/sh", "-c", "exec \"$0\" \"$@\" 2> \"$KORVANE_STDERR\"", KORVANE_RENDER_EXE };
    command.addArray (args);

    // The child inherits the environment: name the error file there.
    setenv ("KORVANE_STDERR", errorFile.getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess process;
    RenderRun run;

    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return run;

    char block[65536];

    for (;;)
    {
        const int got = process.readProcessOutput (block, (int) sizeof (block));

        if (got <= 0)
            break;

        run.standardOutput.append (block, (size_t) got);
    }

    process.waitForProcessToFinish (120000);
    run.status = (int) process.getExitCode();
    run.standardError = errorFile.loadFileAsString();
    errorFile.deleteFile();
    return run;
}

} // namespace korvane::test
