#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace korvane
{

/** Replaces target's contents with size bytes, whole or not at all: the bytes
    go into a hidden temporary file beside it, are flushed, and the temporary
    file is then moved over the target. Missing parent folders are created.
    Returns false, leaving any former file untouched, when any step fails
    (also when target is a folder). */
bool writeWholeFile (const juce::File& target, const void* data, std::size_t size);

} // namespace korvane
