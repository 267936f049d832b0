// The benchmark program: JUCE initialised as in a host (the processor needs a
// message manager), and an empty temporary data folder for the processor.
// KORVANE_BENCH_KERNELS=baseline, avx2 or avx512 times the engine's kernels in that copy
// instead of the widest one the processor runs.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdlib.h>
#include <utility>

#include "engine/InstructionSet.h"

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto dataFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("korvane-bench-", {}, false);
    dataFolder.createDirectory();
    setenv ("XDG_CONFIG_HOME", dataFolder.getFullPathName().toRawUTF8(), 1);

    if (const char* wanted = getenv ("KORVANE_BENCH_KERNELS"))
    {
        const std::pair<const char*, korvane::InstructionSet> sets[] = {
            { "baseline", korvane::InstructionSet::baseline },
            { "avx2", korvane::InstructionSet::avx2 },
            { "avx512", korvane::InstructionSet::avx512 },
        };
        const auto* chosen = std::find_if (std::begin (sets), std::end (sets),
                                           [&] (const auto& s) { return std::strcmp (s.first, wanted) == 0; });

        if (chosen == std::end (sets) || ! korvane::canRunKernelsWith (chosen->second))
        {
            std::fprintf (stderr, "KORVANE_BENCH_KERNELS=%s: this build or processor has no such copy\n", wanted);
            return 1;
        }

        korvane::runKernelsWith (chosen->second);
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    dataFolder.deleteRecursively();
    return 0;
}
