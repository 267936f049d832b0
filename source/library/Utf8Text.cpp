#include "Utf8Text.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace korvane
{

namespace
{
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    bool isContinuation (std::uint8_t b) noexcept { return (b & 0xc0) == 0x80; }

    /** Decodes the sequence at bytes[i]; returns its code point and advances i,
        or returns -1 and advances i by one byte when the sequence is malformed. */
    std::int32_t decodeOne (const std::uint8_t* bytes, std::size_t size, std::size_t& i) noexcept
    {
        const std::uint8_t lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            return lead;
        }

        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t minimum = 0;

        if ((lead & 0xe0) == 0xc0)      { extra = 1; cp = lead & 0x1fu; minimum = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; cp = lead & 0x0fu; minimum = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; cp = lead & 0x07u; minimum = 0x10000; }
        else
        {
            ++i;
            return -1;
        }

        if (size - i <= (std::size_t) extra)
        {
            ++i;
            return -1;
        }

        for (int k = 1; k <= extra; ++k)
        {
            const std::uint8_t b = bytes[i + (std::size_t) k];

            if (! isContinuation (b))
            {
                ++i;
                return -1;
            }

            cp = (cp << 6) | (b & 0x3fu);
        }

        if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        {
            ++i;
            return -1;
        }

        i += (std::size_t) extra + 1;
        return (std::int32_t) cp;
    }
}

juce::String decodeUtf8 (const char* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0)
        return {};

    const auto* data = reinterpret_cast<const std::uint8_t*> (bytes);

    // Text is nearly always valid: then it is checked in place and taken as it is.
    // Runs of ASCII, most of any text here, are stepped over a byte at a time.
    std::size_t valid = 0;

    while (valid < size && data[valid] != 0)
    {
        if (data[valid] < 0x80)
        {
            ++valid;
            continue;
        }

        std::size_t next = valid;

        if (decodeOne (data, size, next) < 0)
            break;

        valid = next;
    }

    if ((valid == size || data[valid] == 0) && valid <= (std::size_t) std::numeric_limits<int>::max())
        return juce::String::fromUTF8 (bytes, (int) valid);

    std::vector<juce::juce_wchar> codePoints;
    codePoints.reserve (size + 1);

    for (std::size_t i = 0; i < size && data[i] != 0;)
    {
        const auto cp = decodeOne (data, size, i);
        codePoints.push_back (cp < 0 ? replacementCharacter : (juce::juce_wchar) cp);
    }

    codePoints.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (codePoints.data()));
}

std::size_t utf8PrefixLength (const juce::String& text, std::size_t maxBytes) noexcept
{
    const auto* utf8 = reinterpret_cast<const std::uint8_t*> (text.toRawUTF8());
    const auto length = text.getNumBytesAsUTF8();

    if (length <= maxBytes)
        return length;

    // Step back from the limit to the start of the character it would split.
    std::size_t cut = maxBytes;

    while (cut > 0 && isContinuation (utf8[cut]))
        --cut;

    return cut;
}

} // namespace korvane
