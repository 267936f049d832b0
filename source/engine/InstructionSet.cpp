#include "InstructionSet.h"

namespace korvane
{

namespace
{
    bool processorHasAvx2() noexcept
    {
       #if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2");
       #else
        return false;
       #endif
    }
}

std::atomic<InstructionSet> kernelChoice::current { processorHasAvx2() ? InstructionSet::avx2 : InstructionSet::baseline };

bool canRunKernelsWith (InstructionSet set) noexcept
{
    return set == InstructionSet::baseline || processorHasAvx2();
}

void runKernelsWith (InstructionSet set) noexcept
{
    if (canRunKernelsWith (set))
        kernelChoice::current.store (set, std::memory_order_relaxed);
}

} // namespace korvane
