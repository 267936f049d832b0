/*
 * Reads the program names of each bank file once, when the search is built, and answers word
 * queries from that snapshot. categoryWordsOf turns each bank's menu name into lower-case category
 * words. find tests every query word against each slot's name, and falls back to the bank's
 * category words when a word is not in the name. Name matches and category matches are collected
 * in two lists, and the category list is appended after the name list.
 */
#include "ProgramSearch.h"

#include <memory>

#include "BankFile.h"

namespace korvane
{

namespace
{
    /** Words of a bank name, lower case: split at anything but letters and digits,
        and where a small letter is followed by a capital. */
    juce::StringArray categoryWordsOf (const juce::String& bankName)
    {
        juce::StringArray words;
        juce::String word;
        juce::juce_wchar previous = 0;

        // Empty words are skipped, so a run of separators such as "--" adds no empty category
        // word.
        const auto finishWord = [&]
        {
            if (word.isNotEmpty())
                words.add (word.toLowerCase());
            word.clear();
        };

        for (auto p = bankName.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (! juce::CharacterFunctions::isLetterOrDigit (c))
                finishWord();
            else
            {
                // In "SoundFX" the step from d to F starts a new word. "FX" stays whole because F
                // is not lower case, which gives "sound" and "fx".
                if (juce::CharacterFunctions::isLowerCase (previous) && juce::CharacterFunctions::isUpperCase (c))
                    finishWord();
                word += juce::String::charToString (c);
            }

            previous = c;
        }

        finishWord();
        return words;
    }

    bool startsACategoryWord (const juce::String& queryWord, const juce::StringArray& categoryWords)
    {
        // A one-letter query word never matches a category, so it can only match through the name.
        if (queryWord.length() < 2)
            return false;

        for (const auto& w : categoryWords)
            if (w.startsWith (queryWord))
                return true;

        return false;
    }

    bool isUnfilledSlot (const juce::String& name)
    {
        // The init name is built once, on the first call, from the record that makeInitProgram
        // gives slot 0.
        static const juce::String initName = getProgramName (makeInitProgram (0));
        return name.isEmpty() || name == initName;
    }

    /** A bank file's worth of records, on the heap (857 kB). */
    struct BankImage
    {
        BankPrograms programs;
    };
}

ProgramSearch::ProgramSearch (const std::array<juce::File, numBanks>& bankFiles)
{
    // One heap image is reused for every file, which keeps the 857 kB record array off the stack.
    auto image = std::make_unique<BankImage>();

    for (int b = 0; b < numBanks; ++b)
    {
        // Banks whose files cannot be read are skipped. The rest are kept in ascending bank index,
        // which gives find its order by bank.
        if (! loadBankFile (bankFiles[(size_t) b], image->programs))
            continue;

        Bank bank { b, {}, categoryWordsOf (bankCategory (b)) };
        bank.names.ensureStorageAllocated (programsPerBank);
        for (const auto& record : image->programs)
            bank.names.add (getProgramName (record));

        banks.push_back (std::move (bank));
    }
}

juce::String ProgramSearch::bankCategory (int bank)
{
    return juce::String (bankMenuName (bank)).trimCharactersAtStart ("-");
}

bool ProgramSearch::hasBank (int bank) const noexcept
{
    for (const auto& b : banks)
        if (b.index == bank)
            return true;
    return false;
}

std::vector<ProgramMatch> ProgramSearch::find (const juce::String& query) const
{
    juce::StringArray words;
    // Splitting at white space and then removing empty strings means a query made only of spaces
    // returns no matches.
    words.addTokens (query.toLowerCase(), " \t\r\n", "");
    words.removeEmptyStrings();

    std::vector<ProgramMatch> byName, byCategory;

    if (words.isEmpty())
        return byName;

    for (const auto& bank : banks)
        for (int slot = 0; slot < bank.names.size(); ++slot)
        {
            const auto& name = bank.names[slot];
            const auto lowerName = name.toLowerCase();
            bool allInName = true, allFound = true;

            for (const auto& w : words)
            {
                // A word found in the name needs no category check.
                if (lowerName.contains (w))
                    continue;

                allInName = false;
                // One word found neither in the name nor in the category rules out this slot, so
                // the remaining words are not tested.
                if (! startsACategoryWord (w, bank.categoryWords))
                {
                    allFound = false;
                    break;
                }
            }

            if (allInName)
                byName.push_back ({ bank.index, slot, name });
            else if (allFound && ! isUnfilledSlot (name))
                byCategory.push_back ({ bank.index, slot, name });
        }

    // Name matches come first; each list is already in bank-then-slot order from the loops.
    byName.insert (byName.end(), byCategory.begin(), byCategory.end());
    return byName;
}

} // namespace korvane
