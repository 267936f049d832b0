#pragma once

namespace korvane::test
{

/** Counts heap allocations and file opens made by the current thread while an
    instance is alive. Counting replaces the global allocation functions of the
    test binary, so it is unavailable in sanitizer builds (which own them). */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    int allocations() const noexcept;
    int fileOpens() const noexcept;

    /** False in builds where the counters cannot be installed. */
    static bool isAvailable() noexcept;
};

} // namespace korvane::test
