#pragma once

namespace korvane
{

/** Frequencies in hertz of MIDI notes: t[i] = 8.175798915636872 * 1.059463094359^i.

    Indexes 0..127 are the classic note table, built by repeated multiplication in
    double precision and stored as float. Pitch arithmetic wraps note sums with the
    C remainder by 127, so sums of notes and negative octave offsets can reach
    indexes down to -126; those continue the same exponential rule downwards
    (division by the same ratio), so every index in -128..127 is defined. */
class NoteTable
{
public:
    static constexpr int lowestIndex = -128;
    static constexpr int highestIndex = 127;

    /** The one shared table; built on first use (at engine construction). */
    static const NoteTable& get();

    /** Frequency of index i; i must lie in lowestIndex..highestIndex. */
    float operator[] (int i) const noexcept { return freqs[i - lowestIndex]; }

private:
    NoteTable();
    float freqs[highestIndex - lowestIndex + 1];
};

} // namespace korvane
