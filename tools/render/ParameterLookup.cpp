/*
 * Looks up parameters from text a user typed. It tries an exact index lookup first, then a match
 * on id or display name that ignores case. For suggestions it compares folded text by containment
 * or edit distance.
 */
#include "ParameterLookup.h"

#include <algorithm>
#include <vector>

#include "engine/ParameterInfo.h"

namespace korvane::render
{

namespace
{
    /** Lower case without blanks, so "Glide Amt", "glide amt" and "GlideAmt" meet. */
    juce::String folded (const juce::String& text)
    {
        return text.toLowerCase().removeCharacters (" \t");
    }

    // Levenshtein distance kept in one row, where diagonal holds the previous row's value at j -
    // 1: "kitten" and "sitting" give 3.
    int editDistance (const juce::String& a, const juce::String& b)
    {
        std::vector<int> row ((size_t) b.length() + 1);

        for (size_t j = 0; j < row.size(); ++j)
            row[j] = (int) j;

        for (int i = 1; i <= a.length(); ++i)
        {
            int diagonal = row[0];
            row[0] = i;

            for (int j = 1; j <= b.length(); ++j)
            {
                const int above = row[(size_t) j];
                row[(size_t) j] = std::min ({ above + 1, row[(size_t) j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
                diagonal = above;
            }
        }

        return row.back();
    }

    bool isClose (const juce::String& wanted, const juce::String& candidate)
    {
        const auto shorter = std::min (wanted.length(), candidate.length());

        // Containment counts only when both strings have at least three letters, so a one-letter
        // query does not match every name that contains it.
        if (shorter >= 3 && (candidate.contains (wanted) || wanted.contains (candidate)))
            return true;

        // The allowed edits grow with length: "glide" (5 letters) allows 1 and "resonance" (9)
        // allows 2.
        return editDistance (wanted, candidate) <= (wanted.length() > 6 ? 2 : 1);
    }
}

int findParameterByIdOrName (const juce::String& text)
{
    const auto exact = findParameterIndex (text.toRawUTF8());

    if (exact >= 0)
        return exact;

    // Runs only when the exact lookup fails, and returns the first row whose id or name matches
    // without regard to case.
    for (int i = 0; i < numParameters; ++i)
        if (text.equalsIgnoreCase (parameterTable[i].id) || text.equalsIgnoreCase (parameterTable[i].name))
            return i;

    return -1;
}

juce::StringArray closeParameterMatches (const juce::String& text)
{
    const auto wanted = folded (text);
    juce::StringArray matches;

    // Text of only blanks folds to empty and gets no suggestions.
    if (wanted.isEmpty())
        return matches;

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = parameterTable[i];

        if (isClose (wanted, folded (row.id)) || isClose (wanted, folded (row.name)))
            matches.add (juce::String (row.id) + " (" + row.name + ")");
    }

    return matches;
}

} // namespace korvane::render
