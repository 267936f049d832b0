// Writes the eight bank files of the bank table from the program descriptions:
//
//     korvane-factory-banks <descriptions folder> <output folder>
//
// Each factory bank has one description, "<menu name without the dash>.txt"
// (Basses.txt, Drum Kit And More.txt, ...), whose programs fill the bank from
// slot 0; the remaining slots, and the whole user bank, hold initial records.
// The output is the same byte for byte on every run. Any fault in any
// description is reported, and then nothing is written. The expectations a
// description states ("expect fade-in >= 300 ms") are checked here for form
// only: the factory sound test measures them on the banks written.

#include <cstdio>
#include <memory>

#include "library/BankTable.h"
#include "ProgramDescriptions.h"

namespace
{

using namespace korvane;

juce::String descriptionFileName (int bank)
{
    return juce::String (bankTable[bank].menuName).trimCharactersAtStart ("-") + ".txt";
}

struct Bank
{
    BankPrograms programs;
};

void printErrors (const juce::StringArray& errors)
{
    for (const auto& e : errors)
        std::fprintf (stderr, "%s\n", e.toRawUTF8());
}

bool readDescription (const juce::File& file, juce::String& text, juce::StringArray& errors)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
    {
        errors.add (file.getFullPathName() + ": missing or unreadable");
        return false;
    }

    if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()))
    {
        errors.add (file.getFullPathName() + ": not UTF-8 text");
        return false;
    }

    text = bytes.toString();
    return true;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <descriptions folder> <output folder>\n", argv[0]);
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto descriptions = cwd.getChildFile (juce::String (juce::CharPointer_UTF8 (argv[1])));
    const auto output = cwd.getChildFile (juce::String (juce::CharPointer_UTF8 (argv[2])));

    std::vector<std::unique_ptr<Bank>> banks;
    juce::StringArray errors, expected;

    for (int b = 0; b < numBanks; ++b)
    {
        banks.push_back (std::make_unique<Bank>());
        std::vector<factorybanks::ProgramDescription> programs;

        if (b != userBankIndex)
        {
            const auto file = descriptions.getChildFile (descriptionFileName (b));
            expected.add (file.getFileName());
            juce::String text;

            if (readDescription (file, text, errors))
            {
                auto parsed = factorybanks::parseBankDescription (text, file.getFullPathName());
                errors.addArray (parsed.errors);
                programs = std::move (parsed.programs);
            }
        }

        factorybanks::buildBank (programs, banks.back()->programs);
    }

    // A description that no bank reads would silently not ship.
    for (const auto& file : descriptions.findChildFiles (juce::File::findFiles, false, "*.txt"))
        if (! expected.contains (file.getFileName()))
            errors.add (file.getFullPathName() + ": no bank of that name; the factory banks are "
                        + expected.joinIntoString (", "));

    if (! errors.isEmpty())
    {
        printErrors (errors);
        std::fprintf (stderr, "%d problem(s); no bank was written\n", errors.size());
        return 1;
    }

    if (! output.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", output.getFullPathName().toRawUTF8());
        return 1;
    }

    for (int b = 0; b < numBanks; ++b)
    {
        const auto file = output.getChildFile (bankTable[b].fileName);

        if (writeBankFile (file, true, banks[(size_t) b]->programs) != BankWriteResult::Written)
        {
            std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
