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

bool EchoLine::isSilent() const noexcept
{
    return std::all_of (buffer.get(), buffer.get() + length, [] (float v) { return v == 0.0f; });
}

} // namespace korvane
