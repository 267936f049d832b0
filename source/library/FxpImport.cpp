#include "FxpImport.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Utf8Text.h"

namespace korvane
{

namespace
{
    using Chunk = std::array<std::uint8_t, fxp::chunkEnd>;

    float readFloatLE (const Chunk& chunk, std::size_t offset) noexcept
    {
        const std::uint32_t bits = (std::uint32_t) chunk[offset]
                                 | ((std::uint32_t) chunk[offset + 1] << 8)
                                 | ((std::uint32_t) chunk[offset + 2] << 16)
                                 | ((std::uint32_t) chunk[offset + 3] << 24);
        float f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }

    /** The FXP name: its bytes up to the first zero, as valid text, cut to the
        import's limit without splitting a character. */
    juce::String readFxpName (const Chunk& chunk)
    {
        const auto text = decodeUtf8 (reinterpret_cast<const char*> (chunk.data() + fxp::nameOffset), fxp::nameSize);
        const auto length = utf8PrefixLength (text, fxp::maxNameBytes);
        return juce::String::fromUTF8 (text.toRawUTF8(), (int) length);
    }

    std::optional<Program> makeProgramFromChunk (const Chunk& chunk)
    {
        if (std::memcmp (chunk.data() + fxp::identifierOffset, "Tevo", 4) != 0)
            return std::nullopt;

        std::array<int, numParameters> values {};

        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = fxpValueToMidiValue (i, readFloatLE (chunk, fxp::valuesOffset + 4 * (std::size_t) i));

        Program record;
        std::memset (&record, 0, sizeof (record));
        storeSoundInRecord (record, readFxpName (chunk), values);
        std::memset (record.nameCopy, 0, sizeof (record.nameCopy)); // imports carry no second name
        return record;
    }
}

std::int32_t fxpValueToMidiValue (int index, float f) noexcept
{
    if (index < 0 || index >= numParameters)
        return 0;

    // A value outside 0..1 has no meaning on a normalised scale, and converting
    // a NaN, an infinity or a huge product to an integer is undefined. Limited,
    // every result lies within 0..maximum, so the record applies wholly and
    // the engine hears each value.
    const float limited = f > 0.0f ? std::min (f, 1.0f) : 0.0f; // NaN fails f > 0
    const float maximum = (float) parameterTable[index].maxValue;

    switch (index)
    {
        case param::volume:
            return (std::int32_t) (maximum * limited * 0.8f);

        case param::sustain1:
        case param::delay2:
            // A value below one step would truncate to 0; it keeps the smallest step instead.
            if (limited > 0.0f && limited < 0.007874016f)
                return 1;

            return (std::int32_t) (maximum * limited);

        case param::voltype:
        case param::prsneq:
        case param::quality:
        case param::boost:
            return 0;

        default:
            return (std::int32_t) (maximum * limited);
    }
}

std::optional<Program> makeProgramFromFxp (const void* data, std::size_t size)
{
    Chunk chunk {}; // bytes beyond a short file's end read as zero

    if (data != nullptr)
        std::memcpy (chunk.data(), data, std::min (size, chunk.size()));

    return makeProgramFromChunk (chunk);
}

std::optional<Program> loadFxpFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return std::nullopt;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return std::nullopt;

    Chunk chunk {};
    std::size_t got = 0;

    while (got < chunk.size())
    {
        const int n = in.read (chunk.data() + got, (int) (chunk.size() - got));

        if (n <= 0)
            break;

        got += (std::size_t) n;
    }

    if (! in.getStatus().wasOk())
        return std::nullopt;

    return makeProgramFromChunk (chunk);
}

} // namespace korvane
