#pragma once

/** The engine's hottest loops, built twice.

    With GCC on x86-64, a function defined after KORVANE_TARGET_CLONES is compiled
    for AVX2 and for the baseline instruction set, and the processor's features
    choose one when the program is loaded. The AVX2 copy gains three-operand
    instructions and wider vectors; it uses no fused multiply-add (the AVX2 target
    does not include it and engine sources compile without floating-point
    contraction), so both copies give the same bits. Helpers such a function calls
    should be KORVANE_FORCE_INLINE, so that they are built into each copy. Other
    compilers build one copy. */

#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
 #define KORVANE_GCC_X86_64 1
 // Clones are picked by resolvers that run while the program is being loaded, before a
 // sanitizer's runtime is ready to see their instrumented code, so sanitizer builds
 // keep one baseline copy.
 #if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  #define KORVANE_TARGET_CLONES
 #else
  #define KORVANE_TARGET_CLONES __attribute__ ((target_clones ("avx2", "default")))
 #endif
#else
 #define KORVANE_GCC_X86_64 0
 #define KORVANE_TARGET_CLONES
#endif

#define KORVANE_FORCE_INLINE inline __attribute__ ((always_inline))
