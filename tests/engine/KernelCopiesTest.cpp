// The engine's kernels are built for the baseline instruction set and for AVX2
// (InstructionSet.h). Every engine test runs with the best copy this processor has,
// and again with KORVANE_TEST_KERNELS=baseline (CTest names those runs baseline/...),
// which the environment below applies before the first test. The test here renders
// with each copy in turn in one process, and they must agree bit for bit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/InstructionSet.h"
#include "support/EngineHarness.h"

namespace korvane::test
{
namespace
{

class ForcedKernelCopy : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* wanted = std::getenv ("KORVANE_TEST_KERNELS");

        if (wanted != nullptr && std::string (wanted) == "baseline")
            runKernelsWith (InstructionSet::baseline);
    }
};

const auto* const forcedKernelCopy = ::testing::AddGlobalTestEnvironment (new ForcedKernelCopy);

/** Restores the instruction set the test started with. */
struct KernelCopyChoice
{
    const InstructionSet before = kernelChoice::current.load();
    ~KernelCopyChoice()    { runKernelsWith (before); }
};

/** A block render that takes every kernel: sixteen voices of both oscillators, the
    classic filter, then the high-resolution one, a lone voice, the echo, boost and
    presence, the LFO on the filter. */
std::vector<float> renderWithEveryKernel()
{
    EngineHarness h;
    h.set (param::waveform2, 2).set (param::fine2, 20).set (param::maxvoices, 16).set (param::lfofilter, 100)
     .set (param::filtermod, 90).set (param::voltype, 70).set (param::boost, 60).set (param::prsneq, 1);

    std::vector<float> out;
    const auto play = [&] (int samples)
    {
        const auto block = h.render (samples);
        out.insert (out.end(), block.begin(), block.end());
    };

    for (int i = 0; i < 16; ++i)
        h.engine.noteOn (36 + 3 * i, 50 + 4 * i);

    play (6000);
    h.set (param::quality, 2);
    play (6000);

    for (int i = 1; i < 16; ++i)
        h.engine.noteOff (36 + 3 * i);

    h.set (param::quality, 0).set (param::lfowave, 3);
    play (8000);
    h.engine.noteOff (36);
    play (30000);
    return out;
}

} // namespace

TEST (KernelCopies, BaselineAndAvx2GiveTheSameBits)
{
    if (! canRunKernelsWith (InstructionSet::avx2))
        GTEST_SKIP() << "this processor runs the baseline copy only";

    KernelCopyChoice restore;
    runKernelsWith (InstructionSet::baseline);
    const auto baseline = renderWithEveryKernel();
    runKernelsWith (InstructionSet::avx2);
    const auto avx2 = renderWithEveryKernel();

    ASSERT_EQ (baseline.size(), avx2.size());

    float peak = 0.0f;

    for (float s : baseline)
        peak = std::max (peak, std::abs (s));

    ASSERT_GT (peak, 0.01f) << "the render must sound";

    for (size_t i = 0; i < baseline.size(); ++i)
        ASSERT_EQ (0, std::memcmp (&baseline[i], &avx2[i], sizeof (float)))
            << "sample " << i << ": " << baseline[i] << " vs " << avx2[i];
}

TEST (KernelCopies, TheCopyThisRunAsksForIsTheOneThatRuns)
{
    // Otherwise the baseline/... runs would quietly test the AVX2 copy again.
    const char* wanted = std::getenv ("KORVANE_TEST_KERNELS");
    const bool baselineWanted = wanted != nullptr && std::string (wanted) == "baseline";
    const bool best = canRunKernelsWith (InstructionSet::avx2);

    EXPECT_EQ (kernelChoice::current.load(),
               baselineWanted || ! best ? InstructionSet::baseline : InstructionSet::avx2);
}

} // namespace korvane::test
