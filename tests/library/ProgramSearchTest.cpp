/*
 * Checks ProgramSearch against a temporary bank folder. Query words match words of program names
 * in any case and order. A word that starts a bank category word brings in that bank's named
 * programs after the name matches. SearchFolder writes the banks, and each parameterised case
 * compares the matches, formatted as bank:slot:name, with an ordered expected list. The other
 * tests cover unreadable banks, unfilled Init Program slots, a search made without banks and the
 * shipped factory banks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LibraryFixture.h"
#include "library/ProgramSearch.h"
#include "support/CaseName.h"

using namespace korvane;

namespace
{

/** Bank folder: a few named programs among unfilled slots in five banks; the pads
    bank is missing, the extra sounds bank is not a bank file, the drum bank's
    place is taken by a folder. */
class SearchFolder
{
public:
    // Each written bank starts as init programs, so its unnamed slots keep the Init Program name.
    // Bank 3 is never written, bank 5 is a text file and bank 6 is a folder.
    SearchFolder()
    {
        writeBank (0, { { 1, "Electric Piano" }, { 2, "Bass Clarinet" }, { 5, "Deep SUB bass" } });
        writeBank (1, { { 0, "Acid Squelch" }, { 3, "Round Sub Bass" } });
        writeBank (2, { { 7, "Screaming Lead" } });
        writeBank (4, { { 9, "Laser Zap" } });
        writeBank (7, { { 127, "My Bass" } });
        file (5).replaceWithText ("Extra Bass, but not a bank");
        file (6).createDirectory();
    }

    // Hands over one file per bank index, the unreadable ones included, so the search itself must
    // skip them.
    std::array<juce::File, numBanks> files() const
    {
        std::array<juce::File, numBanks> all;
        for (int b = 0; b < numBanks; ++b)
            all[(size_t) b] = file (b);
        return all;
    }

private:
    struct Named { int slot; const char* name; };

    juce::File file (int bank) const { return folder.dataFolder().getChildFile (bankTable[bank].fileName); }

    void writeBank (int bank, std::initializer_list<Named> named) const
    {
        test::TestBank programs;
        for (int slot = 0; slot < programsPerBank; ++slot)
            programs[slot] = makeInitProgram (slot);
        for (const auto& n : named)
            setNameField (programs[n.slot].name, n.name);
        test::writeBankTo (file (bank), programs);
    }

    test::TemporaryDataFolder folder;
};

struct SearchCase
{
    const char* name;
    const char* query;
    std::vector<std::string> found; // "bank:slot:name", in the order given
};

// Lets gtest print a failing case by its query.
void PrintTo (const SearchCase& c, std::ostream* os) { *os << '"' << c.query << '"'; }

class ProgramSearchQueries : public ::testing::TestWithParam<SearchCase>
{
protected:
    // Formats each match as bank:slot:name, so whole result lists, order included, compare as
    // strings.
    static std::vector<std::string> describe (const std::vector<ProgramMatch>& matches)
    {
        std::vector<std::string> out;
        for (const auto& m : matches)
            out.push_back (juce::String (m.bank).toStdString() + ":" + juce::String (m.slot).toStdString() + ":"
                           + m.name.toStdString());
        return out;
    }

    SearchFolder banks;
};

} // namespace

TEST_P (ProgramSearchQueries, FindsTheProgramsNamedOrInTheNamedCategory)
{
    const ProgramSearch search (banks.files());
    EXPECT_EQ (describe (search.find (GetParam().query)), GetParam().found);
}

// In the bass case the name matches come first, bank by bank. Acid Squelch follows, found only
// through its bank's category, while that category's Init Program slots stay out. The acid bass
// case needs both words: one matches the name, the other the category.
INSTANTIATE_TEST_SUITE_P (
    ProgramSearching, ProgramSearchQueries,
    ::testing::Values (
        SearchCase { "a word of a name", "piano", { "0:1:Electric Piano" } },
        SearchCase { "any case", "eLeCTRIC PIANO", { "0:1:Electric Piano" } },
        SearchCase { "part of a word", "quelc", { "1:0:Acid Squelch" } },
        // Names first, then the rest of the bank whose category the word starts;
        // its unfilled slots stay out.
        SearchCase { "a category word",
                     "bass",
                     { "0:2:Bass Clarinet", "0:5:Deep SUB bass", "1:3:Round Sub Bass", "7:127:My Bass", "1:0:Acid Squelch" } },
        SearchCase { "words in any order", "zap laser", { "4:9:Laser Zap" } },
        SearchCase { "a name word and a category word", "acid bass", { "1:0:Acid Squelch" } },
        SearchCase { "a capital starts a word of a bank name", "fx", { "4:9:Laser Zap" } },
        SearchCase { "the user bank category", "USER", { "7:127:My Bass" } },
        SearchCase { "unfilled slots of a category stay out", "lead", { "2:7:Screaming Lead" } },
        // Inside a category word but not its start; and a single letter, which finds names only.
        SearchCase { "not the start of a category word", "ass",
                     { "0:2:Bass Clarinet", "0:5:Deep SUB bass", "1:3:Round Sub Bass", "7:127:My Bass" } },
        SearchCase { "one letter", "z", { "4:9:Laser Zap" } },
        SearchCase { "no such name", "harpsichord", {} },
        SearchCase { "nothing typed", "  ", {} },
        // Banks that cannot be read are left out: missing, not a bank file, a folder.
        SearchCase { "a missing bank", "pads", {} },
        SearchCase { "an unreadable bank", "extra", {} },
        SearchCase { "a folder in place of a bank", "drum", {} }),
    test::CaseName());

TEST (ProgramSearching, UnfilledSlotsAreFoundByTheirNameAndUnreadableBanksAreLeftOut)
{
    SearchFolder banks;
    const ProgramSearch search (banks.files());

    const auto inits = search.find ("init program");
    ASSERT_FALSE (inits.empty());
    EXPECT_EQ (inits.front(), (ProgramMatch { 0, 0, "Init Program" }));
    // Eight slots carry names across the five readable banks 0, 1, 2, 4 and 7, so every other slot
    // in those banks is an Init Program. The first match is bank 0, slot 0.
    EXPECT_EQ (inits.size(), (size_t) (5 * programsPerBank - 8)); // five readable banks, eight named slots

    for (int b = 0; b < numBanks; ++b)
        EXPECT_EQ (search.hasBank (b), b != 3 && b != 5 && b != 6) << b;

    // A search built without bank files finds nothing.
    EXPECT_TRUE (ProgramSearch().find ("bass").empty());
}

TEST (ProgramSearching, ACategoryWordFindsEveryDesignedProgramOfTheShippedBank)
{
    std::array<juce::File, numBanks> shipped;
    for (int b = 0; b < numBanks; ++b)
        shipped[(size_t) b] = juce::File (KORVANE_SHIPPED_FACTORY_BANKS).getChildFile (bankTable[b].fileName);
    const ProgramSearch search (shipped);

    test::TestBank basses;
    ASSERT_TRUE (loadBankFile (shipped[1], basses));

    std::vector<int> designed, found;
    for (int slot = 0; slot < programsPerBank; ++slot)
        if (getProgramName (basses[slot]) != "Init Program")
            designed.push_back (slot);
    for (const auto& m : search.find ("Basses"))
        if (m.bank == 1)
            found.push_back (m.slot);
    std::sort (found.begin(), found.end());

    // Requiring more than 20 designed programs keeps an unfilled bank from making the comparison
    // pass with nothing in it.
    EXPECT_GT (designed.size(), 20u);
    EXPECT_EQ (found, designed);
}
