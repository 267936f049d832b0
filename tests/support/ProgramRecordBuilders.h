#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "library/ProgramRecord.h"

namespace korvane::test
{

/** A program record of all zero bytes: no name, no entries. */
inline Program zeroRecord()
{
    Program p;
    std::memset (&p, 0, sizeof (p));
    return p;
}

/** Writes entry `entry` of a record: the id (cut at the field's 16 bytes, so a
    16-character id is left without its terminator) and the value. */
inline void setEntry (Program& p, int entry, const char* id, std::int32_t value)
{
    std::memset (p.entries[entry].id, 0, sizeof (p.entries[entry].id));
    std::memcpy (p.entries[entry].id, id, std::min (std::strlen (id), sizeof (p.entries[entry].id)));
    p.entries[entry].setMidiValue (value);
}

} // namespace korvane::test
