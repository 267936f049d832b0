// Writes the eight bank files of the bank table, each holding 128 initial
// records ("Init Program"), into a folder:
//
//     korvane-init-banks <outdir>
//
// These are the placeholder factory banks in resources/FactoryBanks until
// designed sounds replace them; the output is the same byte for byte on every run.

#include <cstdio>
#include <memory>

#include "library/BankFile.h"
#include "library/BankTable.h"

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <outdir>\n", argv[0]);
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (juce::CharPointer_UTF8 (argv[1])));
    struct Bank { korvane::BankPrograms programs; };
    auto bank = std::make_unique<Bank>();
    auto& programs = bank->programs;

    for (int slot = 0; slot < korvane::programsPerBank; ++slot)
        programs[slot] = korvane::makeInitProgram (slot);

    for (const auto& info : korvane::bankTable)
    {
        const auto file = folder.getChildFile (info.fileName);

        if (korvane::writeBankFile (file, true, programs) != korvane::BankWriteResult::Written)
        {
            std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
