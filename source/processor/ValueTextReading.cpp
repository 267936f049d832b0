#include "ValueTextReading.h"

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "ParameterPresentation.h"
#include "engine/ParameterInfo.h"

namespace korvane
{

namespace
{
    // Texts compare without case and blanks: "PW 30.2 %" reads as "pw30.2%".
    juce::String folded (const juce::String& text)
    {
        return text.removeCharacters (" \t\r\n").toLowerCase();
    }

    /** A text as a number with what stands before and after it, folded ("+1 cents":
        "", 1, "cents"). Only a text with one number in it is a quantity: "1/36" is not. */
    struct Quantity
    {
        juce::String before;
        double number = 0.0;
        juce::String after;
    };

    std::optional<Quantity> quantityIn (const juce::String& text)
    {
        const auto s = folded (text);
        const int length = s.length();
        int start = 0;

        while (start < length
               && ! (juce::CharacterFunctions::isDigit (s[start])
                     || (s[start] == '.' && start + 1 < length && juce::CharacterFunctions::isDigit (s[start + 1]))))
            ++start;

        if (start == length)
            return std::nullopt;

        const int numberStart = start > 0 && (s[start - 1] == '+' || s[start - 1] == '-') ? start - 1 : start;
        int end = start;

        while (end < length && juce::CharacterFunctions::isDigit (s[end]))
            ++end;

        if (end < length && s[end] == '.')
            for (++end; end < length && juce::CharacterFunctions::isDigit (s[end]);)
                ++end;

        Quantity q { s.substring (0, numberStart), s.substring (numberStart, end).getDoubleValue(), s.substring (end) };

        if (q.after.containsAnyOf ("0123456789") || ! std::isfinite (q.number))
            return std::nullopt;

        return q;
    }

    // A typed number may leave out what the parameter's text puts around it.
    bool fits (const Quantity& typed, const Quantity& shown)
    {
        return (typed.before.isEmpty() || typed.before == shown.before)
               && (typed.after.isEmpty() || typed.after == shown.after);
    }

    /** The best of the values 0..maxValue by a cost (lower is better, nullopt when a
        value does not match): ties go to the current value, then to the one nearest
        the default. */
    template <typename Cost>
    std::optional<int> bestValue (int index, int currentValue, Cost&& cost)
    {
        const auto& row = parameterTable[index];
        std::optional<int> best;
        std::tuple<double, bool, int> bestRank {};

        for (int v = 0; v <= row.maxValue; ++v)
        {
            if (const std::optional<double> c = cost (v))
            {
                const std::tuple<double, bool, int> rank { *c, v != currentValue, std::abs (v - row.defaultValue) };

                if (! best || rank < bestRank)
                {
                    best = v;
                    bestRank = rank;
                }
            }
        }

        return best;
    }
}

std::optional<int> readValueText (int index, const juce::String& text, int currentValue, bool lfoSynced)
{
    if (index < 0 || index >= numParameters)
        return std::nullopt;

    const auto typed = folded (text);

    if (typed.isEmpty())
        return std::nullopt;

    const auto textOf = [&] (int v) { return valueTextOf (index, v, lfoSynced); };

    if (const auto same = bestValue (index, currentValue, [&] (int v) -> std::optional<double>
                                     { return folded (textOf (v)) == typed ? std::optional<double> (0.0) : std::nullopt; }))
        return same;

    const auto number = quantityIn (text);

    if (! number)
        return std::nullopt;

    bool textsCarryNumbers = false;

    const auto nearest = bestValue (index, currentValue, [&] (int v) -> std::optional<double>
    {
        const auto shown = quantityIn (textOf (v));
        textsCarryNumbers = textsCarryNumbers || shown.has_value();

        if (! shown || ! fits (*number, *shown))
            return std::nullopt;

        return std::abs (shown->number - number->number);
    });

    if (textsCarryNumbers)
        return nearest;

    // Named values and divisions: a bare number counts steps.
    if (number->before.isNotEmpty() || number->after.isNotEmpty())
        return std::nullopt;

    const double steps = juce::jlimit (0.0, (double) parameterTable[index].maxValue, number->number);
    return bestValue (index, currentValue, [&] (int v) -> std::optional<double> { return std::abs (v - steps); });
}

} // namespace korvane
