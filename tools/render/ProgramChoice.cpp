/*
 * Picks the program a render starts from and lists the programs of the banks. chooseProgram tries
 * a program file first, then a program found by name in the banks, then a bank and slot number.
 * findProgramNamed and listPrograms both walk the banks through the processor's library, loading
 * each in turn. Each failure carries the exit status that suits it.
 */
#include "ProgramChoice.h"

#include "library/BankTable.h"
#include "library/ProgramFiles.h"
#include "processor/Korvane_bisAudioProcessor.h"

namespace korvane::render
{

namespace
{
    Failure unreadableBank (const Korvane_bisAudioProcessor& processor, int bank)
    {
        return { exitStatus::dataError, "bank " + juce::String (bank) + " cannot be read: "
                                            + processor.getLibrary().getBankFile (bank).getFullPathName() };
    }

    /** Finds the first slot named name in the banks to search; exact names first. */
    bool findProgramNamed (Korvane_bisAudioProcessor& processor, const juce::String& name,
                           int onlyBank, int& bankFound, int& slotFound)
    {
        auto& library = processor.getLibrary();

        // Two passes: every bank is searched for an exact match before any match that ignores
        // case, so "Pad" in bank 5 wins over "pad" in bank 0.
        for (const bool ignoringCase : { false, true })
        {
            for (int bank = 0; bank < numBanks; ++bank)
            {
                // Banks that cannot be loaded are skipped silently; with onlyBank set, that bank
                // is the only one searched.
                if ((onlyBank >= 0 && bank != onlyBank) || ! library.loadBank (bank))
                    continue;

                for (int slot = 0; slot < programsPerBank; ++slot)
                {
                    const auto candidate = getProgramName (library.getBankProgram (slot));

                    if (ignoringCase ? candidate.equalsIgnoreCase (name) : candidate == name)
                    {
                        bankFound = bank;
                        slotFound = slot;
                        return true;
                    }
                }
            }
        }

        return false;
    }
}

Failure chooseProgram (Korvane_bisAudioProcessor& processor, const RenderOptions& options)
{
    if (options.programFile != juce::File())
    {
        const auto& file = options.programFile;

        if (! file.existsAsFile())
            return { exitStatus::noInput, file.getFullPathName() + (file.isDirectory() ? " is a folder" : ": no such file") };

        const auto record = loadProgramOrFxpFile (file);

        // A file that cannot be read gives noInput; a readable file that does not parse gives
        // dataError.
        if (! record.has_value())
            return { file.hasReadAccess() ? exitStatus::dataError : exitStatus::noInput,
                     file.getFullPathName() + " is neither a program file nor an FXP program of this plug-in" };

        processor.applyProgram (*record);
        return Failure::none();
    }

    int bank = options.bank;
    int slot = options.program;

    // A successful name search overwrites bank and slot with where it found the program.
    if (options.programName.isNotEmpty()
        && ! findProgramNamed (processor, options.programName, options.bank, bank, slot))
        return { exitStatus::usage, "no program is named '" + options.programName + "'"
                                        + (options.bank >= 0 ? " in bank " + juce::String (options.bank) : juce::String())
                                        + " (--list-programs shows them)" };

    // Neither a bank nor a slot was asked for, so nothing is selected.
    if (bank < 0 && slot < 0)
        return Failure::none();

    // A bank below 0 leaves the bank as it is and selects only the slot.
    if (bank >= 0 && ! processor.selectBank (bank))
        return unreadableBank (processor, bank);

    // A bank without a slot selects slot 0: bank 3 alone loads slot 0 of bank 3.
    processor.selectProgram (juce::jmax (0, slot));
    return Failure::none();
}

void listPrograms (Korvane_bisAudioProcessor& processor, std::FILE* stream, int onlyBank, bool all)
{
    auto& library = processor.getLibrary();

    for (int bank = 0; bank < numBanks; ++bank)
    {
        if (onlyBank >= 0 && bank != onlyBank)
            continue;

        // Leading dashes are trimmed from the menu name before it is shown.
        const auto bankName = juce::String (bankTable[bank].menuName).trimCharactersAtStart ("-");

        if (! library.loadBank (bank))
        {
            std::fprintf (stream, "Bank %d: %s (cannot be read: %s)\n", bank, bankName.toRawUTF8(), bankTable[bank].fileName);
            continue;
        }

        std::fprintf (stream, "Bank %d: %s\n", bank, bankName.toRawUTF8());
        int listed = 0;

        for (int slot = 0; slot < programsPerBank; ++slot)
        {
            const auto name = getProgramName (library.getBankProgram (slot));

            // Unless all is set, slots named exactly "Init Program" are hidden.
            if (! all && name == "Init Program")
                continue;

            std::fprintf (stream, "%d %3d %s\n", bank, slot, name.toRawUTF8());
            ++listed;
        }

        // A bank whose slots were all hidden still gets a line, so the hiding is explained.
        if (listed == 0)
            std::fprintf (stream, "  (only \"Init Program\" slots; --all lists them)\n");
    }
}

} // namespace korvane::render
