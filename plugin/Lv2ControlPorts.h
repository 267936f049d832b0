#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

#include "engine/ParameterInfo.h"

class TableParameter;

/** The parameters as LV2 input control ports, one per row of the parameter
    table, in table order after the ports JUCE's LV2 client declares. A port
    carries the parameter's integer value (0..maxValue), its symbol is the
    table id. */
namespace korvane::lv2
{

/** The value a parameter's port shows. */
float portValueOf (const TableParameter& parameter) noexcept;

/** The normalised value that gives the port value's integer (rounded, limited
    to the parameter's range) exactly; a value that is not a number gives the
    parameter's current value. */
float normalisedForPortValue (const TableParameter& parameter, float portValue) noexcept;

/** Applies the host's port values to the parameters, each only when its port's
    value changed since the last look: the host owns the ports, but a value the
    plug-in set itself (a program, a MIDI controller, its editor) stays until the
    host writes the port again. Real-time safe. */
class PortFollower
{
public:
    explicit PortFollower (const std::array<TableParameter*, numParameters>& parameters) noexcept;

    void connect (int row, const float* port) noexcept;

    /** Applies each changed port. Real-time safe, and safe beside itself: the
        host may save the state (which first applies the ports it just set) while
        a block runs, and whoever comes second leaves the ports to the next call. */
    void follow() noexcept;

    /** Takes the ports' present values as seen, so that only later changes are
        applied: after the plug-in's state was restored its values are the truth,
        while the ports may still hold the previous ones. Not real-time safe
        (waits for a follow() on another thread); never beside a block. */
    void takePortsAsSeen() noexcept;

    /** The value of a row's port the plug-in has taken last (not a number before
        the first block): the host's value as far as the plug-in knows. Any thread. */
    float seenValue (int row) const noexcept;

private:
    std::array<TableParameter*, numParameters> parameters;
    std::array<const float*, numParameters> ports {};
    std::array<std::atomic<float>, numParameters> lastSeen;
    std::atomic_flag following = ATOMIC_FLAG_INIT;
};

/** The port descriptions (turtle, for a plug-in's lv2:port list, each entry in
    its brackets and separated by commas) of the parameters, from port index
    firstIndex on. */
juce::String describeControlPorts (int firstIndex);

/** Adds the parameters' ports to the dsp.ttl JUCE wrote and takes the parameters
    out of its patch:writable/readable lists, so hosts show each parameter once,
    as a control. Returns false with the reason in error. */
bool addControlPortsToDescription (const juce::File& dspTurtle, juce::String& error);

} // namespace korvane::lv2
