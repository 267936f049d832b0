/*
 * Encodes and decodes the block that hosts keep: a four-byte magic, a little-endian 32-bit length,
 * a single-line "PRESET" XML text, and a zero byte. The reader checks the header and limits the
 * text to the bytes actually present. It parses that text and gathers each known child into a
 * PluginStateContent, skipping unknown tags. The writer builds the same tree from a
 * PluginStateSnapshot, then patches the length once the block's size is known. snapshotOfProgram
 * turns a program record into such a snapshot. The MPE attribute table is shared by reader and
 * writer, so both use the same names for the same fields.
 */
#include "PluginState.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "AtoiText.h"
#include "BankTable.h"
#include "ProgramRecord.h"
#include "Utf8Text.h"
#include "XmlFiles.h"

namespace korvane
{

namespace
{
    constexpr char stateMagic[4] = { 'V', 'C', '2', '!' };

    // The "MPE" element's attributes, each with its field.
    struct MpeAttribute
    {
        const char* name;
        // A pointer to member lets one loop read or write every MPE field by its name.
        int MpeSettings::* field;
    };

    constexpr MpeAttribute mpeAttributes[] = {
        { "MEMBERS", &MpeSettings::memberChannels },
        { "BENDRANGE", &MpeSettings::memberBendRange },
        { "PRESSURELEVEL", &MpeSettings::pressureToLevel },
        { "PRESSURECUTOFF", &MpeSettings::pressureToCutoff },
        { "SLIDECUTOFF", &MpeSettings::slideToCutoff },
        { "POLYAFTERTOUCH", &MpeSettings::polyAftertouch },
        { "CHANNELPRESSURE", &MpeSettings::channelPressure },
    };

    /** Attributes it lacks keep their defaults; values outside a range are limited to it. */
    MpeSettings readMpeElement (const juce::XmlElement& element)
    {
        // Starts from MpeSettings' defaults, so attributes that are absent keep them.
        MpeSettings s;

        for (const auto& a : mpeAttributes)
            if (element.hasAttribute (a.name))
                s.*a.field = atoiText (element.getStringAttribute (a.name));

        // Limits each value to its range, so MEMBERS="20" becomes 15 and BENDRANGE="-3" becomes 0.
        return s.limited();
    }

    void writeMpeElement (const MpeSettings& settings, juce::XmlElement& element)
    {
        for (const auto& a : mpeAttributes)
            element.setAttribute (a.name, settings.*a.field);
    }
}

std::optional<PluginStateContent> readPluginState (const void* data, int sizeInBytes)
{
    // An eight-byte block is only the header and carries no text, so it is refused along with
    // anything shorter.
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (std::memcmp (bytes, stateMagic, sizeof (stateMagic)) != 0)
        return {};

    // The length is assembled byte by byte, least significant first, so bytes 05 01 00 00 give
    // 261.
    const auto storedLength = (std::uint32_t) bytes[4] | ((std::uint32_t) bytes[5] << 8)
                            | ((std::uint32_t) bytes[6] << 16) | ((std::uint32_t) bytes[7] << 24);

    // Read as a signed 32-bit number, as the block's writers and readers always have.
    if (storedLength == 0 || storedLength > (std::uint32_t) INT_MAX)
        return {};

    // Reads no more than the bytes the caller supplied: a stored length of 1000 in a 108-byte
    // block reads 100 bytes.
    const auto textLength = juce::jmin ((std::size_t) storedLength, (std::size_t) sizeInBytes - 8);
    const auto text = decodeUtf8 (reinterpret_cast<const char*> (bytes + 8), textLength);

    const auto root = parseBoundedXml (text);

    if (root == nullptr || root->getTagName() != "PRESET")
        return {};

    PluginStateContent content;
    // Tells apart a state with no "PROGRAM" element (slot 0) from one whose number is out of range
    // (no slot).
    bool programSeen = false;

    for (const auto* child : root->getChildIterator())
    {
        const auto& tag = child->getTagName();

        if (tag == "BANK")
        {
            const int bank = atoiText (child->getStringAttribute ("NUMBERBNK"));

            // An out-of-range or unreadable number leaves bank empty, so no bank is reloaded.
            if (bank >= 0 && bank < numBanks)
                content.bank = bank;
        }
        else if (tag == "PROGRAM")
        {
            programSeen = true;
            content.programName = child->getStringAttribute ("NAME");
            const int number = atoiText (child->getStringAttribute ("NUMBER"));

            if (number >= 0 && number <= 127)
                content.programNumber = number;
        }
        else if (tag == "PARAM")
        {
            const int index = findParameterIndex (child->getStringAttribute ("ID").toRawUTF8());

            if (index >= 0)
                content.values[(size_t) index] = atoiText (child->getStringAttribute ("ValueMidi"));
        }
        else if (tag == "TUNING")
        {
            content.tuning = TuningFiles { child->getStringAttribute ("SCL"), child->getStringAttribute ("KBM") };
        }
        else if (tag == "MPE")
        {
            // A second "MPE" element replaces the first.
            content.mpe = readMpeElement (*child);
        }
    }

    if (! programSeen)
        content.programNumber = 0;

    return content;
}

void writePluginState (const PluginStateSnapshot& snapshot, juce::MemoryBlock& dest)
{
    juce::XmlElement preset ("PRESET");

    preset.createNewChildElement ("BANK")->setAttribute ("NUMBERBNK", snapshot.bank);

    auto* program = preset.createNewChildElement ("PROGRAM");
    program->setAttribute ("NAME", snapshot.programName);
    program->setAttribute ("NUMBER", snapshot.program);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];

        auto* param = preset.createNewChildElement ("PARAM");
        param->setAttribute ("NUM", i);
        param->setAttribute ("ID", row.id);
        param->setAttribute ("ValueMidi", snapshot.values[(size_t) i]);
        param->setAttribute ("ValueFloat", (double) snapshot.normalised[(size_t) i]);
        param->addTextElement (row.name);
    }

    if (! snapshot.tuning.isEmpty())
    {
        auto* tuning = preset.createNewChildElement ("TUNING");
        tuning->setAttribute ("SCL", snapshot.tuning.scale);
        tuning->setAttribute ("KBM", snapshot.tuning.mapping);
    }

    if (! snapshot.mpe.isDefault())
        writeMpeElement (snapshot.mpe, *preset.createNewChildElement ("MPE"));

    // dest is emptied first, so the stream writes from offset 0 and nothing of the old contents
    // remains.
    dest.reset();

    {
        // The inner scope closes the stream before dest's size is read below.
        juce::MemoryOutputStream out (dest, false);
        out.write (stateMagic, sizeof (stateMagic));
        // JUCE's writeInt writes four little-endian bytes, which matches the reader's byte order.
        out.writeInt (0); // the length, filled in below
        preset.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    // Subtracts the magic (4), the length (4) and the trailing zero (1), so a 100-byte text gives
    // a 109-byte block and a length of 100.
    const auto length = (std::uint32_t) dest.getSize() - 9;
    auto* header = static_cast<std::uint8_t*> (dest.getData());

    for (int i = 0; i < 4; ++i)
        header[4 + i] = (std::uint8_t) ((length >> (8 * i)) & 0xff);
}

PluginStateSnapshot snapshotOfProgram (int bank, int slot, const Program& record)
{
    PluginStateSnapshot snapshot;
    snapshot.bank = bank;
    snapshot.program = slot;
    snapshot.programName = getProgramName (record);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];
        // Default values are expressed on the 0..1 scale, so a default of 64 with a maximum of 127
        // gives about 0.504.
        snapshot.normalised[(size_t) i] = (float) row.defaultValue / (float) row.maxValue;
    }

    ProgramPlan plan;
    planProgram (record, plan);

    for (int s = 0; s < plan.numSteps; ++s)
    {
        const auto& step = plan.steps[(size_t) s];
        // Each planned step replaces that parameter's default, so parameters the record does not
        // plan keep their defaults.
        snapshot.normalised[(size_t) step.parameter] = (float) step.midiValue / (float) parameterTable[step.parameter].maxValue;
    }

    // The integer each parameter then reports: trunc(maximum × value), bounded
    // as the parameters bound it so that a wild record cannot overflow the cast.
    for (int i = 0; i < numParameters; ++i)
    {
        const float scaled = (float) parameterTable[i].maxValue * snapshot.normalised[(size_t) i];
        // With a maximum of 127 and a value of 0.5, the scaled 63.5 truncates to 63.
        snapshot.values[(size_t) i] = (int) std::clamp (scaled, -1.0e6f, 1.0e6f);
    }

    return snapshot;
}

} // namespace korvane
