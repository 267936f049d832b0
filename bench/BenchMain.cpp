// The benchmark program: JUCE initialised as in a host (the processor needs a
// message manager), and an empty temporary data folder for the processor.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <stdlib.h>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto dataFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("korvane-bench-", {}, false);
    dataFolder.createDirectory();
    setenv ("XDG_CONFIG_HOME", dataFolder.getFullPathName().toRawUTF8(), 1);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    dataFolder.deleteRecursively();
    return 0;
}
