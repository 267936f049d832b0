/*
 * Parses scale (.scl) and keyboard mapping (.kbm) texts into Scale and KeyboardMapping values,
 * then combines them into one pitch factor per key on the standard note table. LineReader gives
 * both parsers the lines that are not comments, along with their numbers, so each failure comes
 * back as a TuningReading whose error names the line and what was expected there. readTuning
 * drives the whole path. It puts twelve equal steps or the standard mapping in place of an empty
 * text and reads the texts that are present. It then passes both to makeKeyTuning, which finds
 * each key's scale degree, measures its cents against the reference key and turns the difference
 * into a factor.
 */
#include "ScalaTuning.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/NoteTable.h"

namespace korvane
{

namespace
{
    /** The lines of a file with their numbers, skipping comments ("!" first) and,
        after the first line read, blank lines. */
    class LineReader
    {
    public:
        explicit LineReader (const juce::String& text)
        {
            lines.addLines (text);

            // A final line end ends the last line rather than starting another.
            if (text.endsWithChar ('\n') || text.endsWithChar ('\r'))
                lines.remove (lines.size() - 1);
        }

        /** The next line that is not a comment (nor blank, unless allowBlank); false at the end. */
        bool next (std::string& line, bool allowBlank = false)
        {
            while (index < lines.size())
            {
                // index moves past every line it looks at, comments included, so after a return it
                // is the one-based number of the line given.
                const auto& raw = lines.getReference (index++);
                const auto trimmed = raw.trimStart();

                // A comment is recognised even after leading spaces. readScale passes allowBlank
                // only for the description, so an empty description line is accepted.
                if (trimmed.startsWithChar ('!') || (! allowBlank && trimmed.isEmpty()))
                    continue;

                line = raw.trim().toStdString();
                return true;
            }

            return false;
        }

        /** The number of the line last given (or, at the end, of the last line). */
        int lineNumber() const noexcept   { return juce::jmax (1, index); }

    private:
        juce::StringArray lines;
        int index = 0;
    };

    // Builds the message for a line that is present but wrong. The line is cut to its first 40
    // characters plus "...", so a 50-character line shows characters 1 to 40.
    juce::String lineError (int line, const juce::String& expected, const std::string& found)
    {
        auto shown = juce::String::fromUTF8 (found.c_str());

        if (shown.length() > 40)
            shown = shown.substring (0, 40) + "...";

        return "line " + juce::String (line) + ": expected " + expected
             + (found.empty() ? juce::String (", found an empty line") : ", found \"" + shown + "\"");
    }

    juce::String endError (int line, const juce::String& expected)
    {
        return "line " + juce::String (line) + ": expected " + expected + ", but the file ends there";
    }

    /** The first word of a line (up to a space or tab). */
    std::string firstWord (const std::string& line)
    {
        // With no space or tab, find gives npos and the whole line is taken, so "3/2" and "3/2
        // fifth" both give "3/2".
        return line.substr (0, line.find_first_of (" \t"));
    }

    bool allDigits (const std::string& s)
    {
        if (s.empty())
            return false;

        for (const char c : s)
            if (c < '0' || c > '9')
                return false;

        return true;
    }

    /** The whole word as a whole number within low..high. */
    bool parseWhole (const std::string& word, long long low, long long high, long long& result)
    {
        // One leading sign is allowed, then only digits. "+12" and "-5" pass, while "12abc", "1e3"
        // and "--1" fail before strtoll runs; ERANGE then catches values beyond long long.
        const auto digits = (! word.empty() && (word[0] == '-' || word[0] == '+')) ? word.substr (1) : word;

        if (! allDigits (digits))
            return false;

        errno = 0;
        const long long value = std::strtoll (word.c_str(), nullptr, 10);

        if (errno == ERANGE || value < low || value > high)
            return false;

        result = value;
        return true;
    }

    /** A pitch word: cents when it has a dot, else a ratio or a whole number. */
    bool parsePitch (const std::string& word, double& cents)
    {
        const auto dot = word.find ('.');

        if (dot != std::string::npos)
        {
            // A dotted pitch may leave the whole part or the fraction empty, but not both. "-3."
            // and ".5" pass; "." fails, and so does "1.2.3" because "2.3" is not all digits.
            const auto unsignedWord = (! word.empty() && (word[0] == '-' || word[0] == '+')) ? word.substr (1) : word;
            const auto d = unsignedWord.find ('.');
            const auto whole = unsignedWord.substr (0, d), fraction = unsignedWord.substr (d + 1);

            if ((whole.empty() && fraction.empty()) || (! whole.empty() && ! allDigits (whole))
                || (! fraction.empty() && ! allDigits (fraction)))
                return false;

            cents = std::strtod (word.c_str(), nullptr);
            // isfinite rejects digit strings long enough for strtod to overflow to infinity.
            return std::isfinite (cents);
        }

        const auto slash = word.find ('/');
        const auto numeratorText = word.substr (0, slash);
        // Without a slash the denominator is 1, so "2" reads as 2/1. No sign is accepted in a
        // ratio.
        const auto denominatorText = slash == std::string::npos ? std::string ("1") : word.substr (slash + 1);

        if (! allDigits (numeratorText) || ! allDigits (denominatorText))
            return false;

        const double numerator = std::strtod (numeratorText.c_str(), nullptr);
        const double denominator = std::strtod (denominatorText.c_str(), nullptr);

        // Zero in either part is refused, so log2 below never sees 0.
        if (! (numerator > 0.0 && denominator > 0.0 && std::isfinite (numerator) && std::isfinite (denominator)))
            return false;

        // Example: "3/2" gives 1200 × (log2 3 − log2 2) ≈ 701.955 cents.
        cents = 1200.0 * (std::log2 (numerator) - std::log2 (denominator));
        return std::isfinite (cents);
    }

    long long floorDivide (long long a, long long b) noexcept
    {
        // Rounds toward negative infinity, where / rounds toward zero. floorDivide (-1, 12) is -1
        // (q 0, remainder -1, signs differ); floorDivide (13, 12) is 1. b must not be 0, and
        // callers pass only positive divisors.
        const long long q = a / b;
        return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
    }

    /** Reads the mapping file's header lines, one whole number each. */
    struct HeaderField
    {
        const char* expected;
        long long low, high;
        // The KeyboardMapping member the value is stored into, so one loop fills all five header
        // fields.
        int KeyboardMapping::* field;
    };
}

TuningReading<Scale> readScale (const juce::String& text)
{
    LineReader reader (text);
    std::string line;
    Scale scale;

    // Since blanks are allowed here, only a text with no line other than comments fails at this
    // point.
    if (! reader.next (line, true))
        return { {}, endError (reader.lineNumber(), "the description line") };

    scale.description = juce::String::fromUTF8 (line.c_str());

    // A count above the pitch lines the text could hold is an error at its end.
    long long count = 0;

    if (! reader.next (line))
        return { {}, endError (reader.lineNumber(), "the number of pitches") };

    // Only the first word counts, so text after the number is ignored; 0 and negative counts fail
    // the 1..INT_MAX range.
    if (! parseWhole (firstWord (line), 1, INT_MAX, count))
        return { {}, lineError (reader.lineNumber(), "the number of pitches (a whole number of 1 or more)", line) };

    // Reading stops after count pitches, so any lines after them are never looked at.
    for (long long i = 0; i < count; ++i)
    {
        const juce::String expected = "pitch " + juce::String (i + 1) + " of " + juce::String (count)
                                    + " (cents with a dot, or a ratio such as 3/2)";

        if (! reader.next (line))
            return { {}, endError (reader.lineNumber(), expected) };

        double cents = 0.0;

        if (! parsePitch (firstWord (line), cents))
            return { {}, lineError (reader.lineNumber(), expected, line) };

        scale.cents.push_back (cents);
    }

    // cents is not empty because count is at least 1. line still holds the last pitch line, so
    // that is the line the error shows.
    if (! (scale.cents.back() > 0.0))
        return { {}, lineError (reader.lineNumber(), "a last pitch above 1/1 (it is the period the scale repeats at)",
                                line) };

    return { std::move (scale), {} };
}

TuningReading<KeyboardMapping> readKeyboardMapping (const juce::String& text)
{
    LineReader reader (text);
    std::string line;
    KeyboardMapping mapping;
    long long value = 0;

    // Returns an empty string on success and leaves the number in value and the line in line,
    // which the callers read afterwards.
    const auto readWhole = [&] (const char* expected, long long low, long long high) -> juce::String
    {
        if (! reader.next (line))
            return endError (reader.lineNumber(), expected);

        if (! parseWhole (firstWord (line), low, high, value))
            return lineError (reader.lineNumber(), expected, line);

        return {};
    };

    const HeaderField before[] = {
        { "the map size (a whole number of 0 or more)", 0, INT_MAX, &KeyboardMapping::size },
        { "the first key to retune (0 to 127)", 0, 127, &KeyboardMapping::firstKey },
        { "the last key to retune (0 to 127)", 0, 127, &KeyboardMapping::lastKey },
        { "the middle key, where degree 0 is (0 to 127)", 0, 127, &KeyboardMapping::middleKey },
        { "the reference key (0 to 127)", 0, 127, &KeyboardMapping::referenceKey },
    };

    for (const auto& field : before)
    {
        if (auto error = readWhole (field.expected, field.low, field.high); error.isNotEmpty())
            return { {}, error };

        mapping.*field.field = (int) value;

        // Checked right after lastKey is read, while line still holds that line, so the error
        // points at it; firstKey is already set by then.
        if (field.field == &KeyboardMapping::lastKey && mapping.lastKey < mapping.firstKey)
            return { {}, lineError (reader.lineNumber(), "a last key to retune no lower than the first ("
                                                         + juce::String (mapping.firstKey) + ")", line) };
    }

    {
        const char* expected = "the reference frequency in Hz (a number above 0)";

        if (! reader.next (line))
            return { {}, endError (reader.lineNumber(), expected) };

        const auto word = firstWord (line);
        char* end = nullptr;
        errno = 0;
        // Unlike the header fields, this accepts a sign, a fraction and an exponent ("4.4e2"). end
        // must reach the word's end, so "440Hz" fails, and "nan", "inf" and "-440" fail the
        // positive and finite tests.
        const double frequency = std::strtod (word.c_str(), &end);

        if (word.empty() || end != word.c_str() + word.size() || errno == ERANGE
            || ! (frequency > 0.0) || ! std::isfinite (frequency))
            return { {}, lineError (reader.lineNumber(), expected, line) };

        mapping.referenceFrequency = frequency;
    }

    if (auto error = readWhole ("the degree of the formal octave (a whole number of 0 or more)", 0, INT_MAX);
        error.isNotEmpty())
        return { {}, error };

    mapping.octaveDegree = (int) value;

    // Entries missing at the end of the file leave their keys unmapped; lines after
    // the pattern are not read.
    for (int i = 0; i < mapping.size && reader.next (line); ++i)
    {
        const auto word = firstWord (line);

        // "x" in either case marks the key silent; anything else must be a whole number of 0 or
        // more.
        if (word == "x" || word == "X")
            mapping.degrees.push_back (KeyboardMapping::unmapped);
        else if (parseWhole (word, 0, INT_MAX, value))
            mapping.degrees.push_back ((int) value);
        else
            return { {}, lineError (reader.lineNumber(), "the degree of key " + juce::String (i + 1) + " of the pattern"
                                                            " (a whole number of 0 or more, or x)", line) };
    }

    return { std::move (mapping), {} };
}

KeyboardMapping standardMapping()
{
    return {};
}

TuningReading<KeyTuning> makeKeyTuning (const Scale& scale, const KeyboardMapping& mapping)
{
    const auto steps = (long long) scale.cents.size();

    if (steps == 0)
        return { {}, "the scale has no pitches" };

    const double period = scale.cents.back();

    // Degree 0 is the 1/1, and each full repeat adds the period. With twelve 100-cent steps,
    // degree -1 gives repeats -1 and step 11, so -1200 + 1100 = -100 cents; degree 13 gives 1200 +
    // 100.
    const auto centsOfDegree = [&] (long long degree)
    {
        const long long repeats = floorDivide (degree, steps);
        const long long step = degree - repeats * steps;
        return (double) repeats * period + (step == 0 ? 0.0 : scale.cents[(size_t) (step - 1)]);
    };

    // An octave degree of 0 makes one pattern repeat span the whole scale.
    const long long octave = mapping.octaveDegree > 0 ? mapping.octaveDegree : steps;

    // The degree key plays, or nothing for an unmapped key.
    const auto degreeOf = [&] (int key) -> std::optional<long long>
    {
        const long long offset = key - mapping.middleKey;

        // With size 0, the key's offset from the middle key is its degree, as in standardMapping.
        if (mapping.size <= 0)
            return offset;

        // Example with size 12 and middle key 60: key 59 has offset -1, repeats -1 and entry 11,
        // so it plays degrees[11] - octave.
        const long long repeats = floorDivide (offset, mapping.size);
        const auto entry = (size_t) (offset - repeats * mapping.size);

        // Entries the file left out count as unmapped, just like an explicit x.
        if (entry >= mapping.degrees.size() || mapping.degrees[entry] == KeyboardMapping::unmapped)
            return {};

        return mapping.degrees[entry] + repeats * octave;
    };

    // The reference key must have a degree, because every other key's pitch is measured from it.
    const auto referenceDegree = degreeOf (mapping.referenceKey);

    if (! referenceDegree)
        return { {}, "the reference key " + juce::String (mapping.referenceKey)
                     + " is unmapped (x) in the keyboard mapping, so no key can be given a frequency" };

    const auto& t = NoteTable::get();
    const double referenceCents = centsOfDegree (*referenceDegree);

    // Each key's distance from its equal-tempered pitch, so that the factors of an
    // equal twelve-step scale come out as exactly 1.
    const double referenceFactor = mapping.referenceFrequency / (double) t[mapping.referenceKey];

    KeyTuning tuning;

    for (int key = 0; key < 128; ++key)
    {
        // Keys outside firstKey..lastKey keep whatever a default-constructed KeyTuning holds for
        // them.
        if (key < mapping.firstKey || key > mapping.lastKey)
            continue;

        float factor = 0.0f;

        if (const auto degree = degreeOf (key))
        {
            // The key's cents above the reference, minus its equal-tempered distance of 100 cents
            // per key. Example under the standard mapping: with degree 7 at 701.955 and degree 9
            // at 900, key 67 gets 701.955 - 900 + 200 = 1.955 cents, a factor of about 1.00113 ×
            // referenceFactor.
            const double deviation = centsOfDegree (*degree) - referenceCents - 100.0 * (key - mapping.referenceKey);
            factor = (float) (referenceFactor * std::exp2 (deviation / 1200.0));

            const float frequency = t[key] * factor;

            // A factor that overflows the float, or a frequency beyond the note table's lowest or
            // highest entry, silences the key with 0 rather than playing out of range.
            if (! (std::isfinite (factor) && frequency >= t[0] && frequency <= t[127]))
                factor = 0.0f;
        }

        tuning.factors[(size_t) key] = factor;
    }

    return { tuning, {} };
}

Scale twelveEqualSteps()
{
    Scale scale;
    scale.description = "12 equal steps";

    for (int step = 1; step <= 12; ++step)
        scale.cents.push_back (100.0 * step);

    return scale;
}

TuningReading<Tuning> readTuning (const TuningFiles& files)
{
    // An empty scale text means twelve equal steps.
    auto scale = files.scale.isEmpty() ? TuningReading<Scale> { twelveEqualSteps(), {} } : readScale (files.scale);

    if (! scale.value)
        return { {}, "scale file, " + scale.error };

    // Without a mapping text the defaults apply: size 0, keys 0 to 127, degree 0 at key 60, and
    // key 69 at 440 Hz.
    auto mapping = standardMapping();

    if (files.mapping.isNotEmpty())
    {
        const auto read = readKeyboardMapping (files.mapping);

        if (! read.value)
            return { {}, "keyboard mapping file, " + read.error };

        mapping = *read.value;
    }

    const auto keys = makeKeyTuning (*scale.value, mapping);

    // makeKeyTuning's error is passed on without a file prefix.
    if (! keys.value)
        return { {}, keys.error };

    return { Tuning { *keys.value, scale.value->description }, {} };
}

} // namespace korvane
