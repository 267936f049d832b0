#pragma once

namespace korvane
{

constexpr int numBanks = 8;

/** Banks 0..6 ship with the plug-in; bank 7 is the user's own. */
constexpr int userBankIndex = 7;

/** One row of the fixed table of bank files. */
struct BankInfo
{
    const char* fileName; // in the data folder and in the bundle's FactoryBanks folder
    const char* menuName; // as the bank menu and the top bar show it
};

extern const BankInfo bankTable[numBanks];

/** The menu name of a bank number (taken modulo 8, so any number names a bank). */
const char* bankMenuName (int index) noexcept;

} // namespace korvane
