/*
 * Presents each table parameter to LV2 as an integer input control port. PortFollower keeps the
 * port pointers and the last value taken from each port. follow applies only ports that changed
 * since then, and takePortsAsSeen marks the current ports as taken so they do not overwrite a
 * restored state. describeControlPorts and addControlPortsToDescription write the matching Turtle
 * into JUCE's dsp.ttl and drop the patch property statements there.
 */
#include "Lv2ControlPorts.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "processor/ParameterPresentation.h"
#include "processor/TableParameter.h"

namespace korvane::lv2
{

namespace
{
    // Choices with a name for each value are offered as a list; a long range is a number.
    constexpr int longestNamedChoice = 16;

    // Backslashes are escaped first so the backslashes added before quotes are not doubled: a"b
    // becomes "a\"b".
    juce::String turtleString (const juce::String& text)
    {
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
    }

    juce::String valueName (int row, int value)
    {
        const auto& info = parameterTable[row];
        // The normalised value is value over maxValue, so 3 of 6 asks for the text of 0.5.
        return presentationOf (row).valueText (value, (float) value / (float) info.maxValue, false).trim();
    }

    bool hasNamedValues (int row)
    {
        const int maxValue = parameterTable[row].maxValue;

        // Only 3 to 17 values can be a list; a single value shown as its bare number, such as "3"
        // for 3, makes the port a plain number.
        if (maxValue < 2 || maxValue > longestNamedChoice)
            return false;

        for (int v = 0; v <= maxValue; ++v)
            if (const auto name = valueName (row, v); name.isEmpty() || name == juce::String (v))
                return false;

        return true;
    }

    // The largest port index in a description, -1 without any.
    int lastPortIndex (const juce::String& turtle)
    {
        int last = -1;

        for (int at = turtle.indexOf ("lv2:index "); at >= 0; at = turtle.indexOf (at + 1, "lv2:index "))
            last = juce::jmax (last, turtle.substring (at + 10).getIntValue());

        return last;
    }

    // Takes "\t<property> … ;\n" out of a plug-in's statements.
    juce::String withoutStatement (const juce::String& turtle, const juce::String& property)
    {
        const int start = turtle.indexOf ("\t" + property);

        if (start < 0)
            return turtle;

        // The end is looked for from the start; + 3 skips " ;\n", and without an end the text
        // stays unchanged.
        const int end = turtle.indexOf (start, " ;\n");
        return end < 0 ? turtle : turtle.substring (0, start) + turtle.substring (end + 3);
    }
}

float portValueOf (const TableParameter& parameter) noexcept
{
    // The port carries the integer step, not the normalised value.
    return (float) parameter.getIntValue();
}

float normalisedForPortValue (const TableParameter& parameter, float portValue) noexcept
{
    // NaN or infinity leaves the parameter where it is.
    if (! std::isfinite (portValue))
        return parameter.getValue();

    const int maxValue = parameter.getMaxValue();
    // Clamped, then rounded: 2.6 with a maximum of 4 gives 3, and -1 gives 0.
    return parameter.normalisedFor ((int) std::lround (juce::jlimit (0.0f, (float) maxValue, portValue)));
}

PortFollower::PortFollower (const std::array<TableParameter*, numParameters>& parametersIn) noexcept
    : parameters (parametersIn)
{
    // Whatever the host put in the ports before the first block is its choice.
    for (auto& seen : lastSeen)
        seen.store (std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
}

void PortFollower::connect (int row, const float* port) noexcept
{
    // Rows outside the table are ignored.
    if (row >= 0 && row < numParameters)
        ports[(size_t) row] = port;
}

void PortFollower::follow() noexcept
{
    // While takePortsAsSeen holds the flag this call skips rather than waits; unchanged lastSeen
    // values let the next call apply the ports.
    if (following.test_and_set (std::memory_order_acquire))
        return;

    for (size_t i = 0; i < ports.size(); ++i)
    {
        if (ports[i] == nullptr)
            continue;

        const float value = *ports[i];

        // Bitwise, so a NaN port is seen once and not applied again every block.
        const float seen = lastSeen[i].load (std::memory_order_relaxed);

        // memcmp matches identical bits, NaN included; == also matches 0.0 against -0.0.
        if (std::memcmp (&value, &seen, sizeof value) == 0 || value == seen)
            continue;

        // Recorded before the parameter is set, so the same port value is applied once.
        lastSeen[i].store (value, std::memory_order_relaxed);
        parameters[i]->setValue (normalisedForPortValue (*parameters[i], value));
    }

    following.clear (std::memory_order_release);
}

float PortFollower::seenValue (int row) const noexcept
{
    // Rows outside the table read as NaN, the same as not yet seen.
    return row >= 0 && row < numParameters ? lastSeen[(size_t) row].load (std::memory_order_relaxed)
                                           : std::numeric_limits<float>::quiet_NaN();
}

void PortFollower::takePortsAsSeen() noexcept
{
    // Never beside a block (a restore is not); a state save may be looking.
    while (following.test_and_set (std::memory_order_acquire))
        std::this_thread::yield();

    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i] != nullptr)
            lastSeen[i].store (*ports[i], std::memory_order_relaxed);

    following.clear (std::memory_order_release);
}

juce::String describeControlPorts (int firstIndex)
{
    juce::String turtle;

    for (int row = 0; row < numParameters; ++row)
    {
        const auto& info = parameterTable[row];

        // Ports after the first are joined with " , ", continuing JUCE's list of lv2:port objects.
        turtle << (row == 0 ? "[\n" : " , [\n")
               << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
               << "\t\tlv2:index " << (firstIndex + row) << " ;\n"
               << "\t\tlv2:symbol \"" << info.id << "\" ;\n"
               << "\t\tlv2:name " << turtleString (info.name) << " ;\n"
               << "\t\tlv2:default " << info.defaultValue << ".0 ;\n"
               << "\t\tlv2:minimum 0.0 ;\n"
               << "\t\tlv2:maximum " << info.maxValue << ".0 ;\n";

        // A maximum of 1 is a toggle, named choices are an enumeration with a scale point each,
        // and anything else is a plain integer.
        if (info.maxValue == 1)
        {
            turtle << "\t\tlv2:portProperty lv2:integer , lv2:toggled ;\n";
        }
        else if (hasNamedValues (row))
        {
            turtle << "\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n"
                   << "\t\tlv2:scalePoint ";

            for (int v = 0; v <= info.maxValue; ++v)
                turtle << (v == 0 ? "" : " , ") << "[ rdfs:label " << turtleString (valueName (row, v))
                       << " ; rdf:value " << v << ".0 ]";

            turtle << " ;\n";
        }
        else
        {
            turtle << "\t\tlv2:portProperty lv2:integer ;\n";
        }

        turtle << "\t]";
    }

    return turtle;
}

bool addControlPortsToDescription (const juce::File& dspTurtle, juce::String& error)
{
    // JUCE's port list ends with its last port, before the options.
    const juce::String listEnd = "\t] ;\n\topts:supportedOption";
    auto turtle = dspTurtle.loadFileAsString();
    const int end = turtle.indexOf (listEnd);

    // Exactly one end of the port list and at least one indexed port are required before anything
    // is changed.
    if (end < 0 || turtle.indexOf (end + 1, listEnd) >= 0 || lastPortIndex (turtle) < 0)
    {
        error = dspTurtle.getFullPathName() + " does not list the plug-in's ports as expected";
        return false;
    }

    // Finding the first parameter's symbol means the ports are there already, so a second run
    // changes nothing.
    if (turtle.contains ("lv2:symbol \"" + juce::String (parameterTable[0].id) + "\""))
        return true; // described already

    const int firstIndex = lastPortIndex (turtle) + 1;
    // "\t] ;\n" is 5 characters: the last port's closing is kept, the new ports follow it, and the
    // text resumes at the options.
    turtle = turtle.substring (0, end) + "\t] , " + describeControlPorts (firstIndex) + " ;\n"
             + turtle.substring (end + 5);
    // Parameters are now ports, so JUCE's patch property statements go.
    turtle = withoutStatement (withoutStatement (turtle, "patch:writable"), "patch:readable");

    if (! dspTurtle.replaceWithText (turtle, false, false, "\n"))
    {
        error = "cannot write " + dspTurtle.getFullPathName();
        return false;
    }

    return true;
}

} // namespace korvane::lv2
