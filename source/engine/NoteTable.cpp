/*
 * Fills the shared note table: index 0 is 8.1758 Hz, and each step up multiplies, each step down
 * divides, by the semitone ratio in double precision.
 */
#include "NoteTable.h"

namespace korvane
{

NoteTable::NoteTable()
{
    constexpr double ratio = 1.059463094359;
    double f = 8.175798915636872;

    for (int i = 0; i <= highestIndex; ++i)
    {
        freqs[i - lowestIndex] = (float) f;
        f *= ratio;
    }

    f = 8.175798915636872;

    for (int i = -1; i >= lowestIndex; --i)
    {
        f /= ratio;
        freqs[i - lowestIndex] = (float) f;
    }
}

const NoteTable& NoteTable::get()
{
    static const NoteTable table;
    return table;
}

} // namespace korvane
