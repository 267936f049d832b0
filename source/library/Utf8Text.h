#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace korvane
{

/** Decodes size bytes of UTF-8 from outside (a file or a host's state block).
    Decoding stops at a zero byte; every malformed, overlong or surrogate
    sequence becomes U+FFFD, so the result is always a valid string and nothing
    beyond size bytes is read. */
juce::String decodeUtf8 (const char* bytes, std::size_t size);

/** The number of leading bytes of text's UTF-8 form that fit into maxBytes
    without splitting a character. */
std::size_t utf8PrefixLength (const juce::String& text, std::size_t maxBytes) noexcept;

} // namespace korvane
