#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

#include "BankTable.h"

namespace korvane
{

/** A program found by a search: where it is kept and what it is called. */
struct ProgramMatch
{
    int bank;
    int slot;
    juce::String name;

    bool operator== (const ProgramMatch& other) const
    {
        return bank == other.bank && slot == other.slot && name == other.name;
    }
};

/** Finds programs by name across all banks, from the names in the bank files as
    they were when it was made (what loading a found program reads).

    A query is split into words at white space; a program matches when each word
    is found, ignoring case, anywhere in its name, or starts a word of its bank's
    category (the bank's name: "bass" finds the whole "-Basses" bank). Category
    words are the bank name's words, split also where a small letter meets a
    capital ("SoundFX": Sound, FX); a one-letter word finds names only. A slot
    nobody has filled (empty, or still "Init Program") is found by its name
    only. Matches come in a fixed order: those found by their names alone first,
    then those found through their bank's category; each group by bank, then by
    slot. */
class ProgramSearch
{
public:
    ProgramSearch() = default;

    /** Reads the program names of the bank files (index = bank number). A file
        that is missing or is not a bank is left out. Reads files: never call it
        on the audio thread. */
    explicit ProgramSearch (const std::array<juce::File, numBanks>& bankFiles);

    std::vector<ProgramMatch> find (const juce::String& query) const;

    /** False for a bank whose file could not be read. */
    bool hasBank (int bank) const noexcept;

    /** The bank's name as the search shows it: the menu name without its dash. */
    static juce::String bankCategory (int bank);

private:
    struct Bank
    {
        int index;
        juce::StringArray names;       // 128, slot order
        juce::StringArray categoryWords; // lower case
    };

    std::vector<Bank> banks;
};

} // namespace korvane
