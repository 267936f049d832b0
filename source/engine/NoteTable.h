#pragma once

namespace korvane
{

/** Frequencies in hertz of MIDI notes: t[i] = 8.175798915636872 * 1.059463094359^i.

    Indexes 0..127 are the classic note table, built by repeated multiplication in
    double precision and stored as float. Pitch arithmetic wraps note sums with the
    C remainder by 127, so sums of notes and negative octave offsets can reach
    indexes down to -126; those continue the same exponential rule downwards
    (division by the same ratio), so every index in -128..127 is defined.

    The table is computed by the compiler (the same correctly rounded double
    arithmetic as at run time), so reading it needs no first-use check. */
class NoteTable
{
public:
    static constexpr int lowestIndex = -128;
    static constexpr int highestIndex = 127;

    /** The one shared table. */
    static const NoteTable& get() noexcept;

    /** Frequency of index i; i must lie in lowestIndex..highestIndex. */
    constexpr float operator[] (int i) const noexcept { return freqs[i - lowestIndex]; }

private:
    constexpr NoteTable() noexcept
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

    float freqs[highestIndex - lowestIndex + 1] {};
};

inline const NoteTable& NoteTable::get() noexcept
{
    static constexpr NoteTable table {};
    return table;
}

} // namespace korvane
