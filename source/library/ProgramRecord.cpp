/*
 * Builds, reads and writes the fixed-layout program records that bank and program files hold.
 * Every multi-byte number is stored as four little-endian bytes, and memcpy moves its bits in and
 * out, so a record has the same bytes on any machine. makeInitProgram fills a fresh record from
 * the parameter table. storeSoundInRecord writes the current sound and names into an existing
 * record. planProgram turns a record's entries into steps that the audio thread can apply without
 * allocating.
 */
#include "ProgramRecord.h"

#include <cstdio>
#include <cstring>

#include "Utf8Text.h"

namespace korvane
{

namespace
{
    constexpr char programTag[4] = { 'k', 'V', 'r', 'n' };
    constexpr std::uint8_t programVersion[4] = { 0x00, 0x01, 0x03, 0x00 };
    constexpr char categoryText[] = "Instrument|Synth";

    // Byte 0 is the lowest byte, so the bytes 01 00 00 00 read as 1 whatever the host's byte order
    // is.
    std::uint32_t readLE32 (const std::uint8_t (&b)[4]) noexcept
    {
        return (std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16) | ((std::uint32_t) b[3] << 24);
    }

    void writeLE32 (std::uint8_t (&b)[4], std::uint32_t v) noexcept
    {
        b[0] = (std::uint8_t) (v & 0xff);
        b[1] = (std::uint8_t) ((v >> 8) & 0xff);
        b[2] = (std::uint8_t) ((v >> 16) & 0xff);
        b[3] = (std::uint8_t) ((v >> 24) & 0xff);
    }

    template <std::size_t N>
    void setAsciiField (char (&field)[N], const char* text) noexcept
    {
        // The whole field is zeroed first and strncpy copies at most N - 1 bytes, so the last byte
        // always stays a terminator; a 16-byte id field holds at most 15 characters.
        std::memset (field, 0, N);
        std::strncpy (field, text, N - 1);
    }

    void writeHeader (Program& record) noexcept
    {
        std::memcpy (record.tag, programTag, sizeof (programTag));
        std::memcpy (record.version, programVersion, sizeof (programVersion));
        setAsciiField (record.category, categoryText);
    }
}

//==============================================================================
std::int32_t ProgramParam::getMidiValue() const noexcept
{
    const auto bits = readLE32 (midiValueBytes);
    // The memcpy keeps the bit pattern and reads it as signed, so the bytes ff ff ff ff give -1
    // rather than a large unsigned value.
    std::int32_t v;
    std::memcpy (&v, &bits, sizeof (v));
    return v;
}

void ProgramParam::setMidiValue (std::int32_t v) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    writeLE32 (midiValueBytes, bits);
}

float ProgramParam::getValue() const noexcept
{
    const auto bits = readLE32 (valueBytes);
    float v;
    std::memcpy (&v, &bits, sizeof (v));
    return v;
}

void ProgramParam::setValue (float v) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    writeLE32 (valueBytes, bits);
}

//==============================================================================
Program makeInitProgram (int slot) noexcept
{
    Program record;
    // Zeroing the whole record first leaves the entries beyond numParameters and the reserved tail
    // at zero.
    std::memset (&record, 0, sizeof (record));
    writeHeader (record);
    setAsciiField (record.name, "Init Program");

    char slotName[sizeof (record.nameCopy)] = {};
    // snprintf cuts the text to the field's size; slot 5 gives "Init Program 5".
    std::snprintf (slotName, sizeof (slotName), "Init Program %d", slot);
    setAsciiField (record.nameCopy, slotName);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];
        auto& entry = record.entries[i];
        setAsciiField (entry.id, row.id);
        entry.setMidiValue (row.defaultValue);
        // The normalised value is default / maximum; for example a default of 64 with a maximum of
        // 127 gives about 0.504.
        entry.setValue ((float) row.defaultValue / (float) row.maxValue);
    }

    return record;
}

juce::String getProgramName (const Program& record)
{
    return readNameField (record.name);
}

juce::String readNameField (const char (&field)[128])
{
    // decodeUtf8 stops at the terminator; a field without one is read whole.
    return decodeUtf8 (field, sizeof (field));
}

void setNameField (char (&field)[128], const juce::String& text) noexcept
{
    std::memset (field, 0, sizeof (field));
    auto* out = field;
    const auto* end = field + sizeof (field) - 1;

    // A juce::String holds whatever code points it was given, lone surrogates
    // and numbers beyond U+10FFFF from a character reference in a host's state
    // included; a name field holds only valid UTF-8, so those become U+FFFD.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();

        if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)
            c = 0xfffd;

        // A character that would not fit whole ends the copy, so the cut falls on a character
        // boundary. With 2 bytes left, a 3-byte character is dropped and the byte at end keeps the
        // zero from the memset.
        if ((std::size_t) (end - out) < juce::CharPointer_UTF8::getBytesRequiredFor (c))
            break;

        juce::CharPointer_UTF8 writer (out);
        writer.write (c);
        out = writer.getAddress();
    }
}

void storeSoundInRecord (Program& record, const juce::String& name,
                         const std::array<int, numParameters>& values) noexcept
{
    // Only the header, both names and entries 0..numParameters-1 are rewritten; each entry's float
    // bytes and all other bytes keep their old contents.
    writeHeader (record);
    setNameField (record.name, name);
    setNameField (record.nameCopy, name);

    for (int i = 0; i < numParameters; ++i)
    {
        setAsciiField (record.entries[i].id, parameterTable[i].id);
        record.entries[i].setMidiValue (values[(size_t) i]);
    }
}

void clearUnusedEntries (Program& record) noexcept
{
    // This covers entries numParameters..numEntries-1.
    std::memset (&record.entries[numParameters], 0, sizeof (ProgramParam) * (size_t) (Program::numEntries - numParameters));
    std::memset (record.reserved, 0, sizeof (record.reserved));
}

int findEntryParameter (const ProgramParam& entry) noexcept
{
    // An id that fills all 16 bytes has no terminator and matches no table id.
    if (entry.id[0] == 0 || std::memchr (entry.id, 0, sizeof (entry.id)) == nullptr)
        return -1;

    return findParameterIndex (entry.id);
}

void planProgram (const Program& record, ProgramPlan& plan) noexcept
{
    // Resetting the count lets one plan be reused. steps has numEntries slots, so a record in
    // which every entry names a parameter still fits.
    plan.numSteps = 0;

    // All entries are scanned in order and a duplicate id adds a second step, so the later value
    // is applied last.
    for (const auto& entry : record.entries)
    {
        const int parameter = findEntryParameter (entry);

        if (parameter >= 0)
            plan.steps[(size_t) plan.numSteps++] = { parameter, entry.getMidiValue() };
    }
}

} // namespace korvane
