#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

#include "library/BankFile.h"
#include "engine/ParameterInfo.h"

namespace korvane::factorybanks
{

/** A measurable promise of a program, written beside it as
    "expect <measure> >= <amount> <unit>"; the factory sound test measures it.
    The bank files do not carry it. */
struct Expectation
{
    enum class Measure
    {
        fadeIn,   // "fade-in >= N ms": time from note-on until within 3 dB of the held peak
        velocity, // "velocity >= N dB": peak level of velocity 127 over velocity 30
        sweep     // "sweep >= N octaves": span of the pitch or cutoff movement
    };

    Measure measure = Measure::fadeIn;
    double atLeast = 0.0;
};

/** The words and units of the measures, as descriptions write them. */
juce::String measureName (Expectation::Measure measure);
juce::String measureUnit (Expectation::Measure measure);

/** One program as its description gives it: a name and every parameter's value,
    the ones the description does not set at their defaults. */
struct ProgramDescription
{
    juce::String name;
    std::array<int, numParameters> values {};
    std::vector<Expectation> expectations;
    bool isInitialRecord = false; // a block named "Init Program" that sets nothing
};

/** The programs of one bank, in slot order, or the errors that made them unusable. */
struct BankDescription
{
    std::vector<ProgramDescription> programs;
    juce::StringArray errors; // each "<file>:<line>: <what is wrong>"
};

/** The name that marks an initial record; a block of this name may set nothing. */
constexpr const char* initProgramName = "Init Program";

/** Reads the description text of one bank.

    The text is UTF-8 lines: blank lines and lines starting with '#' are ignored;
    "[Name]" starts the next program; "id = value" sets one parameter of it to a
    whole number from 0 to the parameter's maximum; "expect fade-in >= 300 ms",
    "expect velocity >= 12 dB" or "expect sweep >= 2 octaves" states what the
    program promises (see Expectation). Every fault is reported, with
    the source name and line, rather than just the first. */
BankDescription parseBankDescription (const juce::String& text, const juce::String& sourceName);

/** Fills a bank: one record per described program in slot order (an initial
    record where the description asks for one), initial records after them. */
void buildBank (const std::vector<ProgramDescription>& programs, BankPrograms& bank) noexcept;

} // namespace korvane::factorybanks
