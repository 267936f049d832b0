#pragma once

// Mutations of one program record within its layout, for the mutators of the
// readers that take records (bank files, program files).

#include "library/ProgramRecord.h"
#include "MutationKit.h"

namespace korvane::fuzz
{

/** Mutates one field of the record at bytes (sizeof (Program) of them): a
    name, an entry's id or value, the order of entries, the tag, or a byte of
    the fields nobody reads. */
inline void mutateRecord (Random& random, std::uint8_t* bytes) noexcept
{
    auto& record = *reinterpret_cast<Program*> (bytes);

    // Entries 0..37 are where records keep their values; the rest are usually zero.
    const auto anyEntry = [&]() -> ProgramParam&
    {
        return record.entries[random.chance (80) ? random.below (numParameters) : random.below (Program::numEntries)];
    };

    switch (random.below (18))
    {
        case 0: case 1: case 2:
            mutateTextField (random, reinterpret_cast<std::uint8_t*> (record.name), sizeof (record.name));
            break;

        case 3: case 4: case 5: case 6: // a value on or beyond its range
        {
            auto& entry = anyEntry();
            const int index = findEntryParameter (entry);
            entry.setMidiValue (edgeInteger (random, index >= 0 ? parameterTable[index].maxValue : 127));
            break;
        }

        case 7: case 8: // an id naming some parameter: a repeat, a move, or one filled in
            std::strncpy (anyEntry().id, parameterTable[random.below (numParameters)].id, sizeof (ProgramParam::id));
            break;

        case 9: // an id that names nothing: unterminated, empty, another case, a near miss
        {
            auto& entry = anyEntry();
            mutateTextField (random, reinterpret_cast<std::uint8_t*> (entry.id), sizeof (entry.id));

            if (random.chance (30) && entry.id[0] != 0)
                entry.id[0] = (char) (entry.id[0] ^ 0x20);
            break;
        }

        case 10: // two entries swap, or one is copied over another
        {
            auto& a = anyEntry();
            auto& b = anyEntry();

            if (random.chance (50))
                std::swap (a, b);
            else
                a = b;
            break;
        }

        case 11: // the float value, written but never read
            anyEntry().setValue (edgeFloat (random));
            break;

        case 12:
        {
            static const char tags[][4] = { { 'k', 'V', 'r', 'n' }, { '6', 'V', 'r', 'n' }, { 'k', 'V', 'r', 'N' },
                                            { 0, 0, 0, 0 }, { 'V', 'C', '2', '!' } };
            std::memcpy (record.tag, tags[random.below (std::size (tags))], 4);
            break;
        }

        case 13:
            if (random.chance (50))
                mutateTextField (random, reinterpret_cast<std::uint8_t*> (record.nameCopy), sizeof (record.nameCopy));
            else
                mutateTextField (random, reinterpret_cast<std::uint8_t*> (record.category), sizeof (record.category));
            break;

        case 14: // the reserved tail, which writers clear
            record.reserved[random.below (sizeof (record.reserved))] = (std::uint8_t) random.next();
            break;

        case 15: // a sound: several values within their ranges at once, so settings meet
        {
            for (auto n = 2 + random.below (12); n > 0; --n)
            {
                auto& entry = record.entries[random.below (numParameters)];
                const int index = findEntryParameter (entry);

                if (index >= 0)
                {
                    // The ends of a range switch parts of the sound off or fully on.
                    const auto maximum = parameterTable[index].maxValue;
                    entry.setMidiValue (random.chance (30) ? (random.chance (50) ? 0 : maximum)
                                                           : (std::int32_t) random.below ((std::size_t) maximum + 1));
                }
            }
            break;
        }

        case 16: // entries emptied: a record that sets few parameters, or none, leaves
                 // the others as the sound before it had them
        {
            if (random.chance (20))
                std::memset (record.entries, 0, sizeof (record.entries));
            else
                for (auto n = 1 + random.below (numParameters); n > 0; --n)
                    std::memset (&record.entries[random.below (numParameters)], 0, sizeof (ProgramParam));
            break;
        }

        default: // a whole record of defaults, to start again from a plausible one
            record = makeInitProgram ((int) random.below (128));
            break;
    }
}

} // namespace korvane::fuzz
