// The engine's kernels are built for the baseline instruction set, AVX2 and AVX-512
// (InstructionSet.h). Every engine test runs with the widest copy this processor has,
// and again with KORVANE_TEST_KERNELS=baseline and =avx2 (CTest names those runs
// baseline/... and avx2/...), which the environment below applies before the first
// test. The tests here render with each copy in turn in one process, and every copy
// must give the baseline copy's bits.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/InstructionSet.h"
#include "support/CaseName.h"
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
        if (const auto* wanted = forcedSet())
            runKernelsWith (*wanted);
    }

    /** The set KORVANE_TEST_KERNELS asks for, if any. */
    static const InstructionSet* forcedSet()
    {
        static const InstructionSet baseline = InstructionSet::baseline, avx2 = InstructionSet::avx2;
        const char* wanted = std::getenv ("KORVANE_TEST_KERNELS");
        const std::string name = wanted != nullptr ? wanted : "";
        return name == "baseline" ? &baseline : (name == "avx2" ? &avx2 : nullptr);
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

struct KernelCopy
{
    const char* name;
    InstructionSet set;
};

void PrintTo (const KernelCopy& copy, std::ostream* os)
{
    *os << copy.name;
}

class KernelCopies : public ::testing::TestWithParam<KernelCopy>
{
};

} // namespace

TEST_P (KernelCopies, GiveTheBaselineBits)
{
    if (! canRunKernelsWith (GetParam().set))
        GTEST_SKIP() << "this processor cannot run the " << GetParam().name << " copy";

    KernelCopyChoice restore;
    runKernelsWith (InstructionSet::baseline);
    const auto baseline = renderWithEveryKernel();
    runKernelsWith (GetParam().set);
    ASSERT_EQ (kernelChoice::current.load(), GetParam().set);
    const auto wider = renderWithEveryKernel();

    ASSERT_EQ (baseline.size(), wider.size());

    float peak = 0.0f;

    for (float s : baseline)
        peak = std::max (peak, std::abs (s));

    ASSERT_GT (peak, 0.01f) << "the render must sound";

    for (size_t i = 0; i < baseline.size(); ++i)
        ASSERT_EQ (0, std::memcmp (&baseline[i], &wider[i], sizeof (float)))
            << "sample " << i << ": " << baseline[i] << " vs " << wider[i];
}

INSTANTIATE_TEST_SUITE_P (WiderSets, KernelCopies,
                          ::testing::Values (KernelCopy { "avx2", InstructionSet::avx2 },
                                             KernelCopy { "avx512", InstructionSet::avx512 }),
                          CaseName());

TEST (KernelCopyChoice, TheCopyThisRunAsksForIsTheOneThatRuns)
{
    // Otherwise the baseline/... and avx2/... runs would quietly test the widest copy again.
    InstructionSet widest = InstructionSet::baseline;

    for (auto set : { InstructionSet::avx2, InstructionSet::avx512 })
        if (canRunKernelsWith (set))
            widest = set;

    const auto* forced = ForcedKernelCopy::forcedSet();
    EXPECT_EQ (kernelChoice::current.load(), forced != nullptr && canRunKernelsWith (*forced) ? *forced : widest);
}

} // namespace korvane::test
