/*
 * Counts heap allocations and file opens per thread while a ScopedAllocationCounter is alive, by
 * replacing malloc, calloc, realloc, the aligned allocators, operator new/delete, open and fopen.
 * Each replacement bumps a thread-local counter and then forwards to glibc's __libc_* functions or
 * to the next definition that dlsym finds. The constructor zeroes the counts and turns counting
 * on, and the destructor turns it off. An inner counter therefore resets the outer one's counts
 * and stops its counting when it is destroyed. In sanitizer builds the replacements are compiled
 * out and the counts stay zero.
 */
#include "AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // GCC reports ASan and TSan through these macros, while Clang uses __has_feature, which also
 // covers MemorySanitizer.
 #define KORVANE_COUNTERS_AVAILABLE 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define KORVANE_COUNTERS_AVAILABLE 0
 #endif
#endif

#ifndef KORVANE_COUNTERS_AVAILABLE
 #define KORVANE_COUNTERS_AVAILABLE 1
#endif

namespace
{
    // Thread-local, so allocations on other threads never reach this thread's counts.
    thread_local bool counting = false;
    thread_local int allocationCount = 0;
    thread_local int fileOpenCount = 0;

    inline void noteAllocation() noexcept
    {
        if (counting)
            ++allocationCount;
    }

    inline void noteFileOpen() noexcept
    {
        if (counting)
            ++fileOpenCount;
    }
}

namespace korvane::test
{

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    allocationCount = 0;
    fileOpenCount = 0;
    counting = true;
}

// Only stops counting; the accessors still return the final counts afterwards.
ScopedAllocationCounter::~ScopedAllocationCounter() noexcept { counting = false; }
int ScopedAllocationCounter::allocations() const noexcept { return allocationCount; }
int ScopedAllocationCounter::fileOpens() const noexcept { return fileOpenCount; }
bool ScopedAllocationCounter::isAvailable() noexcept { return KORVANE_COUNTERS_AVAILABLE != 0; }

} // namespace korvane::test

#if KORVANE_COUNTERS_AVAILABLE

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>

// RTLD_NEXT finds the definition after this one in lookup order, so the replacement forwards to
// the C library instead of calling itself.
template <typename Fn>
static Fn next (const char* name)
{
    return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}

using OpenFunction = int (*) (const char*, int, ...);

/** Counts an open and forwards it to the C library's own function. The mode
    argument is there, and read from args, only when the open may create a file. */
static int countedOpen (OpenFunction real, const char* path, int flags, va_list args)
{
    noteFileOpen();
    mode_t mode = 0;

    if ((flags & O_CREAT) != 0)
        mode = (mode_t) va_arg (args, int);

    return real (path, flags, mode);
}

// glibc's own entry points, so the replacements below can forward to them.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);

extern "C"
{

// Each call counts once, whatever its size; free is not replaced, so releases are never counted.
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t n, size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

void* realloc (void* p, size_t size)
{
    noteAllocation();
    // Counted on every call, including a null p or a shrink.
    return __libc_realloc (p, size);
}

int posix_memalign (void** out, size_t alignment, size_t size)
{
    noteAllocation();
    void* p = __libc_memalign (alignment, size);

    // *out is written only on success.
    if (p == nullptr)
        return 12; // ENOMEM

    *out = p;
    return 0;
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int open (const char* path, int flags, ...)
{
    // The static local resolves the symbol once, on first use.
    static auto real = next<OpenFunction> ("open");
    va_list args;
    va_start (args, flags);
    const int result = countedOpen (real, path, flags, args);
    va_end (args);
    return result;
}

int open64 (const char* path, int flags, ...)
{
    static auto real = next<OpenFunction> ("open64");
    va_list args;
    va_start (args, flags);
    const int result = countedOpen (real, path, flags, args);
    va_end (args);
    return result;
}

FILE* fopen (const char* path, const char* mode)
{
    noteFileOpen();
    static auto real = next<FILE* (*) (const char*, const char*)> ("fopen");
    return real (path, mode);
}

FILE* fopen64 (const char* path, const char* mode)
{
    noteFileOpen();
    static auto real = next<FILE* (*) (const char*, const char*)> ("fopen64");
    return real (path, mode);
}

} // extern "C"

void* operator new (size_t size)
{
    // Routes through the replaced malloc so each new counts once; a size of 0 becomes 1 so a
    // distinct non-null pointer is returned.
    if (void* p = malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (size_t size) { return operator new (size); }
// The nothrow forms return null on failure instead of throwing.
void* operator new (size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
// Frees with free to match the malloc used by every new above.
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, size_t) noexcept { free (p); }
void operator delete[] (void* p, size_t) noexcept { free (p); }

#endif
