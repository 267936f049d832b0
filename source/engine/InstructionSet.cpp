/*
 * Finds which wider instruction sets the processor can run and stores the widest as the kernels'
 * starting choice. Tests can then switch to any set the processor supports.
 */
#include "InstructionSet.h"

#include <initializer_list>

namespace korvane
{

namespace
{
    // GCC's checks include the operating system's saving of the wider registers.
    bool processorHas (InstructionSet set) noexcept
    {
       #if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
        // This must run before __builtin_cpu_supports when it is called during static
        // initialisation, as it is for current.
        __builtin_cpu_init();

        switch (set)
        {
            case InstructionSet::avx2:
                return __builtin_cpu_supports ("avx2");
            case InstructionSet::avx512:
                return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq")
                    && __builtin_cpu_supports ("avx512bw") && __builtin_cpu_supports ("avx512vl");
            case InstructionSet::baseline:
                break;
        }
       #endif

        // Outside GCC x86-64 builds, only the baseline set is reported as runnable.
        return set == InstructionSet::baseline;
    }

    InstructionSet widestSet() noexcept
    {
        // AVX-512 is tried before AVX2, so the widest supported set wins.
        for (auto set : { InstructionSet::avx512, InstructionSet::avx2 })
            if (processorHas (set))
                return set;

        return InstructionSet::baseline;
    }
}

std::atomic<InstructionSet> kernelChoice::current { widestSet() };

bool canRunKernelsWith (InstructionSet set) noexcept
{
    return processorHas (set);
}

void runKernelsWith (InstructionSet set) noexcept
{
    // A set the processor cannot run is ignored, and the current choice is kept.
    if (canRunKernelsWith (set))
        kernelChoice::current.store (set, std::memory_order_relaxed);
}

} // namespace korvane
