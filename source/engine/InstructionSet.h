#pragma once

#include <atomic>
#include <type_traits>

namespace korvane
{

/** The instruction sets the engine's hottest loops are built for.

    Built with GCC for x86-64, a kernel given to runKernel() is compiled for the baseline
    instruction set, for AVX2 and, where it asks for it, for AVX-512 (its foundation with
    the DQ, BW and VL extensions). Kernels run with the widest set the processor has; tests
    choose each set in turn, so that every copy runs on a machine with AVX-512. The wider
    copies gain three-operand instructions, wider vectors and mask registers but no fused
    multiply-add (engine sources compile without floating-point contraction), so all
    copies give the same bits. Other compilers build the baseline copy alone. */
enum class InstructionSet
{
    baseline,
    avx2,
    avx512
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

    // 512-bit vectors where the kernel's types are that wide; GCC's own vectorising
    // stays at 256 bits, as it does by default.
    template <typename Kernel>
    [[gnu::noinline]] [[gnu::target ("avx512f,avx512dq,avx512bw,avx512vl")]] void runAvx512 (Kernel& kernel) noexcept
    {
        call<InstructionSet::avx512> (kernel);
    }
}

/** Runs the kernel in the copy for the chosen instruction set, up to `widest`. The kernel
    is a lambda declared __attribute__ ((always_inline)), so that its body is built into
    each copy; so must be whatever it calls that should gain the wider instructions. A
    kernel that takes an argument is given the InstructionSetTag of its copy (a generic
    lambda, `(auto set)`). Nothing passes vectors in or out: they never cross between
    code built for different sets.

    Only kernels of voices side by side ask for AVX-512. A kernel that runs one voice's
    feedback chains gains nothing from wider vectors, and its AVX-512 copy was slower:
    GCC selects through mask registers there, which lengthens the chains. */
template <InstructionSet widest = InstructionSet::avx2, typename Kernel>
[[gnu::always_inline]] inline void runKernel (Kernel&& kernel) noexcept
{
   #if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
    switch (kernelChoice::current.load (std::memory_order_relaxed))
    {
        case InstructionSet::avx512:
            if constexpr (widest == InstructionSet::avx512)
            {
                kernelChoice::runAvx512 (kernel);
                return;
            }
            [[fallthrough]];
        case InstructionSet::avx2:
            kernelChoice::runAvx2 (kernel);
            return;
        case InstructionSet::baseline:
            break;
    }
   #endif

    kernelChoice::call<InstructionSet::baseline> (kernel);
}

} // namespace korvane
