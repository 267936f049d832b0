#pragma once

#include <juce_core/juce_core.h>

#include "engine/ParameterInfo.h"

namespace korvane
{

/** What a parameter's value looks like to the user, beside its row of the
    parameter table: the window's labels and the host's value texts both show it. */
struct ParameterPresentation
{
    /** The text of integer value v (normalised n); lfoSynced tells the LFO rate's mode. */
    juce::String (*valueText) (int v, float n, bool lfoSynced);
};

/** One row per parameter, in the table's order. */
const ParameterPresentation& presentationOf (int index) noexcept;

} // namespace korvane
