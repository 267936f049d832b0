/*
 * Allocates and zeroes an echo line's storage, clears either all of it or just the span written
 * most recently, and scans it for silence.
 */
#include "EchoLine.h"

#include <algorithm>

namespace korvane
{

EchoLine::EchoLine() : buffer (new float[(size_t) length])
{
    clear();
}

void EchoLine::clear() noexcept
{
    std::fill (buffer.get(), buffer.get() + length, 0.0f);
}

void EchoLine::clearLast (int count) noexcept
{
    if (count >= length)
    {
        clear();
        return;
    }

    // The span ends just before the write index and may wrap past the start.
    const int start = writeIndex - std::max (count, 0);
    auto* data = buffer.get();

    if (start >= 0)
    {
        std::fill (data + start, data + writeIndex, 0.0f);
    }
    else
    {
        std::fill (data, data + writeIndex, 0.0f);
        // The span wraps. With write index 3 and count 5, start is -2, so slots 0 to 2 and the
        // last two slots are zeroed.
        std::fill (data + length + start, data + length, 0.0f);
    }
}

bool EchoLine::isSilent() const noexcept
{
    return std::all_of (buffer.get(), buffer.get() + length, [] (float v) { return v == 0.0f; });
}

} // namespace korvane
