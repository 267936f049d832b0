#pragma once

#include <juce_core/juce_core.h>

#include "engine/ParameterInfo.h"

namespace korvane
{

/** How a parameter shows itself to the user, beside its row of the parameter
    table: the window's labels and the host's value texts both show its value
    text, and the window's tooltips and context menu its help text. A value text
    carries its unit ("ms", "cents", "%"), so the host is given no separate label. */
struct ParameterPresentation
{
    /** The text of integer value v, n being v / maxValue (the fraction the engine
        derives from v); lfoSynced tells the LFO rate's mode. Each whole value of a
        row has a text of its own (but for the synced LFO rate, whose values share
        the divisions they play), so that a host can read it back. */
    juce::String (*valueText) (int v, float n, bool lfoSynced);

    /** What the control does; nullptr where the control's name says it all. */
    const char* helpText;
};

/** One row per parameter, in the table's order. */
const ParameterPresentation& presentationOf (int index) noexcept;

/** The text of whole value v of parameter index, as the engine plays it: what
    the window shows and, without its trailing blank, what hosts show. */
juce::String valueTextOf (int index, int v, bool lfoSynced);

} // namespace korvane
