#pragma once

#include <atomic>
#include <type_traits>

namespace korvane
{

/** The instruction sets the engine's hottest loops are built for.

    Built with GCC for x86-64, a kernel given to runKernel() is compiled twice: for the
    baseline instruction set and for AVX2. Kernels run with AVX2 where the processor
    has it; tests choose each set in turn, so that both copies run on a machine with
    AVX2. The AVX2 copy gains three-operand instructions and wider vectors but no fused
    multiply-add (the AVX2 target does not include it, and engine sources compile
    without floating-point contraction), so both copies give the same bits. Other
    compilers build the baseline copy alone. */
enum class InstructionSet
{
    baseline,
    avx2
};

/** Whether this build has a copy for the set and the processor can run it. */
bool canRunKernelsWith (InstructionSet set) noexcept;

/** Makes every kernel run with the given set, one that canRunKernelsWith(). For tests:
    call it while no engine renders. */
void runKernelsWith (InstructionSet set) noexcept;

/** An instruction set as a type, for kernels that choose an instruction by it. */
template <InstructionSet set>
using InstructionSetTag = std::integral_constant<InstructionSet, set>;

namespace kernelChoice
{
    /** The set kernels run with now; baseline until the processor was asked. */
    extern std::atomic<InstructionSet> current;

    template <InstructionSet set, typename Kernel>
    [[gnu::always_inline]] inline void call (Kernel& kernel) noexcept
    {
        if constexpr (std::is_invocable_v<Kernel&, InstructionSetTag<set>>)
            kernel (InstructionSetTag<set> {});
        else
            kernel();
    }

    template <typename Kernel>
    [[gnu::noinline]] [[gnu::target ("avx2")]] void runAvx2 (Kernel& kernel) noexcept
    {
        call<InstructionSet::avx2> (kernel);
    }
}

/** Runs the kernel in the copy for the chosen instruction set. The kernel is a lambda
    declared __attribute__ ((always_inline)), so that its body is built into each copy;
    so must be whatever it calls that should gain the wider instructions. A kernel that
    takes an argument is given the InstructionSetTag of its copy (a generic lambda,
    `(auto set)`). Nothing passes vectors in or out: they never cross between code
    built for different sets. */
template <typename Kernel>
[[gnu::always_inline]] inline void runKernel (Kernel&& kernel) noexcept
{
   #if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
    if (kernelChoice::current.load (std::memory_order_relaxed) == InstructionSet::avx2)
    {
        kernelChoice::runAvx2 (kernel);
        return;
    }
   #endif

    kernelChoice::call<InstructionSet::baseline> (kernel);
}

} // namespace korvane
