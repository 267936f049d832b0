/*
 * Turns the text description of one bank into programs with parameter values and stated
 * expectations, and turns those programs into bank records. parseBankDescription feeds each line,
 * numbered from 1, to a Parser, which remembers the current line for its error messages and
 * applies settings and expectations to the program most recently started. Faults are collected as
 * they are found and parsing goes on, so one run reports them all. buildBank then starts every
 * slot as an initial record and stores each described program into its slot the way the plug-in
 * stores a sound.
 */
#include "ProgramDescriptions.h"

#include <set>

namespace korvane::factorybanks
{

namespace
{
    // Table defaults in parameter order; a program starts from these, so any parameter its
    // description leaves out keeps its default.
    std::array<int, numParameters> defaultValues() noexcept
    {
        std::array<int, numParameters> values {};

        for (int i = 0; i < numParameters; ++i)
            values[(size_t) i] = parameterTable[i].defaultValue;

        return values;
    }

    // Accepts one to nine decimal digits only, so there is no sign, space or point, and the
    // largest value, 999999999, still fits in an int; result is untouched on failure.
    bool parseWholeNumber (const juce::String& text, int& result)
    {
        if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
            return false;

        result = text.getIntValue();
        return true;
    }

    // namesSeen spans the whole bank, while settingsSeen is cleared at each header, so a repeated
    // setting is only caught within one program.
    class Parser
    {
    public:
        explicit Parser (const juce::String& source) : sourceName (source) {}

        void parseLine (const juce::String& rawLine, int lineNumber)
        {
            line = lineNumber;
            const auto text = rawLine.trim();

            if (text.isEmpty() || text.startsWithChar ('#'))
                return;

            if (text.startsWithChar ('['))
                startProgram (text);
            else if (text.startsWith ("expect "))
                addExpectation (text);
            else
                setParameter (text);
        }

        // Runs after the last line, so these faults carry the last line's number; "no programs
        // described" is added only when nothing else failed.
        BankDescription finish()
        {
            if (result.programs.size() > (size_t) programsPerBank)
                fail (juce::String ((int) result.programs.size()) + " programs, but a bank holds "
                      + juce::String (programsPerBank));

            if (result.errors.isEmpty() && result.programs.empty())
                fail ("no programs described");

            return std::move (result);
        }

    private:
        void fail (const juce::String& message)
        {
            result.errors.add (sourceName + ":" + juce::String (line) + ": " + message);
        }

        void startProgram (const juce::String& text)
        {
            if (! text.endsWithChar (']'))
            {
                fail ("a program header is \"[Name]\", not \"" + text + "\"");
                return;
            }

            ProgramDescription program;
            // "[ Pads ]" gives the name "Pads".
            program.name = text.substring (1, text.length() - 1).trim();
            program.values = defaultValues();
            // Initial records skip the duplicate-name check, so a bank may hold several of them.
            program.isInitialRecord = program.name == initProgramName;

            const auto nameBytes = program.name.getNumBytesAsUTF8();

            if (program.name.isEmpty())
                fail ("a program needs a name");
            else if (nameBytes > (size_t) Program::maxNameBytes)
                fail ("the name \"" + program.name + "\" is " + juce::String ((int) nameBytes)
                      + " bytes of UTF-8; at most " + juce::String (Program::maxNameBytes) + " fit");
            else if (! program.isInitialRecord && ! namesSeen.insert (program.name).second)
                fail ("a second program named \"" + program.name + "\" in this bank");

            // Kept even when its name is at fault, so the lines after it still attach to this
            // block and their faults are reported under its name.
            result.programs.push_back (program);
            settingsSeen.clear();
        }

        void addExpectation (const juce::String& text)
        {
            if (result.programs.empty())
            {
                fail ("\"" + text + "\" comes before the first \"[Name]\"");
                return;
            }

            auto& program = result.programs.back();
            const auto words = juce::StringArray::fromTokens (text, " ", "");
            Expectation expectation;
            bool known = false;

            for (auto measure : { Expectation::Measure::fadeIn, Expectation::Measure::velocity, Expectation::Measure::sweep })
                if (words.size() > 1 && words[1] == measureName (measure))
                {
                    expectation.measure = measure;
                    known = true;
                }

            const auto unit = known ? measureUnit (expectation.measure) : juce::String();
            // Needs exactly five words: "expect sweep >= 2 octaves" splits into expect, sweep, >=,
            // 2, octaves; sweep also accepts the singular "octave".
            const bool unitMatches = words.size() == 5
                                     && (words[4] == unit || (expectation.measure == Expectation::Measure::sweep && words[4] == "octave"));

            // The amount must be digits and points and above zero, so "0" and "-3" are both
            // refused.
            if (! known || words[2] != ">=" || ! unitMatches
                || ! words[3].containsOnly ("0123456789.") || words[3].getDoubleValue() <= 0.0)
            {
                fail ("an expectation is \"expect fade-in >= N ms\", \"expect velocity >= N dB\" or \"expect sweep >= N octaves\", not \""
                      + text + "\" in \"" + program.name + "\"");
                return;
            }

            // A repeated measure is reported but still appended, and parsing carries on.
            for (const auto& e : program.expectations)
                if (e.measure == expectation.measure)
                    fail ("expect " + measureName (e.measure) + " is given twice in \"" + program.name + "\"");

            // Also reported without returning, so the expectation is still recorded on the initial
            // record.
            if (program.isInitialRecord)
                fail ("\"" + juce::String (initProgramName) + "\" marks an initial record and promises nothing");

            expectation.atLeast = words[3].getDoubleValue();
            program.expectations.push_back (expectation);
        }

        void setParameter (const juce::String& text)
        {
            if (! text.containsChar ('='))
            {
                fail ("expected \"[Name]\" or \"id = value\", not \"" + text + "\"");
                return;
            }

            const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto valueText = text.fromFirstOccurrenceOf ("=", false, false).trim();
            const int index = findParameterIndex (id.toRawUTF8());

            if (result.programs.empty())
            {
                fail ("\"" + id + "\" is set before the first \"[Name]\"");
                return;
            }

            auto& program = result.programs.back();

            if (index < 0)
            {
                fail ("unknown parameter id \"" + id + "\" in \"" + program.name + "\"");
                return;
            }

            const auto& row = parameterTable[index];
            int value = 0;

            // parseWholeNumber already refuses negatives, so this makes the allowed range 0 to
            // row.maxValue.
            if (! parseWholeNumber (valueText, value) || value > row.maxValue)
            {
                fail (id + " = " + valueText + " in \"" + program.name + "\": the value must be a whole number from 0 to "
                      + juce::String (row.maxValue));
                return;
            }

            // A duplicate is reported but not skipped; the later value overwrites the earlier one.
            if (! settingsSeen.insert (index).second)
                fail (id + " is set twice in \"" + program.name + "\"");

            if (program.isInitialRecord)
                fail ("\"" + juce::String (initProgramName) + "\" marks an initial record and sets nothing; give the program a name of its own");

            program.values[(size_t) index] = value;
        }

        const juce::String sourceName;
        int line = 0;
        BankDescription result;
        std::set<juce::String> namesSeen;
        std::set<int> settingsSeen;
    };
}

juce::String measureName (Expectation::Measure measure)
{
    switch (measure)
    {
        case Expectation::Measure::fadeIn:   return "fade-in";
        case Expectation::Measure::velocity: return "velocity";
        case Expectation::Measure::sweep:    return "sweep";
    }

    // Reached only for a value outside the three enumerators; the caller then gets an empty
    // string.
    return {};
}

juce::String measureUnit (Expectation::Measure measure)
{
    switch (measure)
    {
        case Expectation::Measure::fadeIn:   return "ms";
        case Expectation::Measure::velocity: return "dB";
        // Written in the plural; the parser accepts "octave" as well for sweep.
        case Expectation::Measure::sweep:    return "octaves";
    }

    return {};
}

BankDescription parseBankDescription (const juce::String& text, const juce::String& sourceName)
{
    Parser parser (sourceName);
    juce::StringArray lines;
    // Line numbers passed to the parser start at 1 so that error messages match what an editor
    // shows.
    lines.addLines (text);

    for (int i = 0; i < lines.size(); ++i)
        parser.parseLine (lines[i], i + 1);

    return parser.finish();
}

void buildBank (const std::vector<ProgramDescription>& programs, BankPrograms& bank) noexcept
{
    // Slots past the described programs, and slots marked as initial, keep makeInitProgram (slot);
    // descriptions beyond programsPerBank are never reached here, and finish has already reported
    // them.
    for (int slot = 0; slot < programsPerBank; ++slot)
    {
        bank[slot] = makeInitProgram (slot);

        // A designed program is stored into a fresh slot exactly as the plug-in
        // stores a sound, so its bytes are those a user's WRITE would give.
        if ((size_t) slot < programs.size() && ! programs[(size_t) slot].isInitialRecord)
            storeSoundInRecord (bank[slot], programs[(size_t) slot].name, programs[(size_t) slot].values);
    }
}

} // namespace korvane::factorybanks
