/*
 * Fixed table of the eight bank files and their menu names; bankMenuName maps any integer onto one
 * of its rows.
 */
#include "BankTable.h"

namespace korvane
{

const BankInfo bankTable[numBanks] = {
    { "Korvane_Miscellanea.KorvaneBank",         "-Miscellanea" },
    { "Tonefold-Basses.KorvaneBank",             "-Basses" },
    { "Tonefold-Leads.KorvaneBank",              "-Leads" },
    { "Tonefold-Pads.KorvaneBank",               "-Pads" },
    { "Tonefold-SoundFX.KorvaneBank",            "-SoundFX" },
    { "Extra Tonefold-Extra_Sounds.KorvaneBank", "-Extra Sounds" },
    { "Korvane_Drum_Kit_And.KorvaneBank",        "-Drum Kit And More" },
    { "USER_Sounds.KorvaneBank",                 "-USER Sounds" },
};

const char* bankMenuName (int index) noexcept
{
    // The second modulo folds negative remainders: -1 gives -1 % 8 = -1, plus 8 is 7, the user
    // bank; 9 gives 1.
    return bankTable[((index % numBanks) + numBanks) % numBanks].menuName;
}

} // namespace korvane
