#pragma once

// Structure-aware mutation of the texts of scale (.scl) and keyboard mapping
// (.kbm) files, a line at a time: counts that disagree with the lines that
// follow, pitches as cents, ratios and whole numbers on and beyond what reads,
// mapping fields at their edges, comments, blank lines and junk after a value.
// The texts sit in XML attributes, so lines are joined by a separator the caller
// gives ("&#10;" there) and no line holds a quote or a '<'.

#include <string>
#include <vector>

#include "MutationKit.h"

namespace korvane::fuzz::tuning
{

inline std::string numberLine (Random& random, std::int32_t maximum)
{
    const auto number = std::to_string (edgeInteger (random, maximum));

    switch (random.below (6))
    {
        case 0:  return " " + number;
        case 1:  return number + " ! trailing";
        case 2:  return number + ".5";
        default: return number;
    }
}

/** A pitch line: cents (with a dot), a ratio or a whole number, on and beyond
    what reads, sometimes with something after it. */
inline std::string pitchLine (Random& random)
{
    static const char* const pitches[] = {
        "100.0", "701.955", "1200.0", "1200.", "-3.", "0.0", ".", "1e5.0", "-1200.0", "0.000001", "99999999999.0",
        "3/2", "5/4", "2/1", "3/1", "1/1", "1/0", "0/1", "-3/2", "3/-2", "2", "0", "99999999999999999999/1",
        "4294967297/2", "3/2/1", "/2", "3/", "+5/4", " 9/8", "\t7/4", "x", "",
    };
    std::string line = random.pick (pitches);

    if (random.chance (20))
        line += random.chance (50) ? " some comment" : "\t! 3/2";

    if (random.chance (10))
        line = std::to_string ((double) (std::int32_t) random.next() / 1000.0);

    return line;
}

inline std::string commentLine (Random& random)
{
    static const char* const lines[] = { "!", "! a comment", "", " ", "!!", "\t", "&#13;", "\xc3\xa9t\xc3\xa9", "\xff" };
    return random.pick (lines);
}

/** A line for the mapping: a key, a size, a frequency, a degree or "x". */
inline std::string mappingLine (Random& random)
{
    static const char* const frequencies[] = { "440.0", "432", "0", "-440.0", "1e-300", "1e300", "inf", "nan", "261.6256" };

    switch (random.below (4))
    {
        case 0:  return random.pick (frequencies);
        case 1:  return "x";
        case 2:  return numberLine (random, 12);
        default: return numberLine (random, 127);
    }
}

/** A scale's text: a description, a count that mostly agrees, and its pitches. */
inline std::vector<std::string> freshScale (Random& random)
{
    std::vector<std::string> lines;

    if (random.chance (30))
        lines.push_back ("! made.scl");

    lines.push_back (random.chance (20) ? "" : "made scale");
    const auto pitches = random.below (random.chance (10) ? 200 : 13);
    lines.push_back (random.chance (80) ? std::to_string (pitches) : numberLine (random, 1000));

    for (std::size_t i = 0; i < pitches; ++i)
        lines.push_back (random.chance (80) ? std::to_string (100.0 * (double) (i + 1)) + "0" : pitchLine (random));

    return lines;
}

/** A mapping's text: the seven header fields, then a pattern of degrees. */
inline std::vector<std::string> freshMapping (Random& random)
{
    const auto size = random.below (random.chance (10) ? 130 : 13);
    std::vector<std::string> lines { std::to_string (size), "0", "127", "60", "69", "440.0", std::to_string (size) };

    for (auto& line : lines)
        if (random.chance (10))
            line = mappingLine (random);

    for (std::size_t i = 0; i < size; ++i)
        lines.push_back (random.chance (15) ? "x" : std::to_string (i));

    return lines;
}

inline std::vector<std::string> splitLines (const std::string& text, const std::string& separator)
{
    std::vector<std::string> lines;
    std::size_t start = 0;

    for (auto at = text.find (separator); at != std::string::npos; at = text.find (separator, start))
    {
        lines.push_back (text.substr (start, at - start));
        start = at + separator.size();
    }

    lines.push_back (text.substr (start));
    return lines;
}

inline std::string joinLines (const std::vector<std::string>& lines, const std::string& separator)
{
    std::string text;

    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : separator) + lines[i];

    return text;
}

/** One change to a scale's (or, with isMapping, a mapping's) text whose lines are
    joined by separator: a line replaced, added, removed or repeated, or the whole
    text written afresh. */
inline std::string mutateTuningText (Random& random, const std::string& text, const std::string& separator, bool isMapping)
{
    auto lines = text.empty() || random.chance (10) ? (isMapping ? freshMapping (random) : freshScale (random))
                                                    : splitLines (text, separator);

    const auto anyLine = [&] (bool valueLine)
    {
        if (! valueLine)
            return commentLine (random);

        return isMapping ? mappingLine (random) : pitchLine (random);
    };

    const auto at = random.below (lines.size() + 1);

    switch (random.below (7))
    {
        case 0: case 1: // a line replaced by a value line (the count and header lines too)
            if (at < lines.size())
                lines[at] = anyLine (true);
            break;

        case 6: // a line's bytes mutated
            if (at < lines.size())
                lines[at] = mutateFieldBytes (lines[at]);
            break;

        case 2: // a line added: a value, a comment or a blank
            lines.insert (lines.begin() + (std::ptrdiff_t) at, anyLine (random.chance (60)));
            break;

        case 3: // a line removed
            if (at < lines.size())
                lines.erase (lines.begin() + (std::ptrdiff_t) at);
            break;

        case 4: // a line repeated
            if (at < lines.size())
                lines.insert (lines.begin() + (std::ptrdiff_t) at, lines[at]);
            break;

        default: // the count (or the map size) set to another number
        {
            const std::size_t count = isMapping ? 0 : 1;

            for (std::size_t i = 0, valueLines = 0; i < lines.size(); ++i)
            {
                if (lines[i].empty() || lines[i][0] == '!')
                    continue;

                if (valueLines++ == count)
                {
                    lines[i] = numberLine (random, (std::int32_t) lines.size());
                    break;
                }
            }
            break;
        }
    }

    return joinLines (lines, separator);
}

} // namespace korvane::fuzz::tuning
