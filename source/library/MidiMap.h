#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/ParameterInfo.h"

namespace korvane
{

/** One parameter's controller binding. */
struct MidiMapping
{
    int controller = -1; ///< MIDI controller number 0..127; -1: not assigned
    int channel = 0;     ///< 0: any channel; 1..16: only that channel
    int min = 0;         ///< controller value that gives the parameter's minimum
    int max = 127;       ///< controller value that gives its maximum; min above max inverts

    bool operator== (const MidiMapping& other) const noexcept
    {
        return controller == other.controller && channel == other.channel && min == other.min && max == other.max;
    }

    bool operator!= (const MidiMapping& other) const noexcept { return ! operator== (other); }
};

/** The controller binding of every synth parameter, in parameter table order, and
    the MIDI learn that rebinds one of them from the next controller message.

    The audio thread reads the map and learns into it while the message thread
    edits, loads and saves it: each field is an atomic of its own, so a reader may
    see an edit half applied for one block but never a torn value, and nothing here
    allocates or locks. Values are stored as given (a map file's values are kept as
    read); applying them is safe whatever they are. */
class MidiMap
{
public:
    /** Every parameter at its default binding, no learn running. */
    MidiMap() noexcept;

    /** The binding parameter index starts with: its table row's default controller
        (controller 1 for "lforate", unassigned for the others), any channel, 0..127. */
    static MidiMapping defaultMapping (int index) noexcept;

    /** Controller -1, any channel, 0..127. */
    static constexpr MidiMapping unassigned {};

    //==============================================================================
    /** The binding of parameter index; an index outside the table gives `unassigned`. */
    MidiMapping getMapping (int index) const noexcept;

    /** Replaces the binding of parameter index; an index outside the table is ignored. */
    void setMapping (int index, const MidiMapping& mapping) noexcept;

    /** Plain assignment of one field of parameter index's binding. */
    void setController (int index, int controller) noexcept;
    void setChannel (int index, int channel) noexcept;
    void setMin (int index, int min) noexcept;
    void setMax (int index, int max) noexcept;

    void unassignMapping (int index) noexcept;
    void assignDefaultMapping (int index) noexcept;
    void unassignAllMappings() noexcept;
    void assignAllDefaultMappings() noexcept;

    //==============================================================================
    /** Starts learning parameter index: its binding is remembered for cancelLearn,
        and from now on every accepted controller message rebinds it. An index
        outside the table is ignored. Message thread. */
    void beginLearn (int index) noexcept;

    /** Ends the learn, keeping what was learnt. */
    void finishLearn() noexcept;

    /** Ends the learn and puts back the binding remembered by beginLearn. */
    void cancelLearn() noexcept;

    /** The parameter being learnt, or -1. */
    int getLearnTarget() const noexcept { return learnTarget.load(); }

    /** Binds the learn target, if any, to this controller number and channel (1..16).
        Audio thread. */
    void learn (int controller, int channel) noexcept;

    /** Grows with every controller message learnt, so a watcher can tell a binding
        just received from the one the parameter had before its learn began. */
    std::uint32_t getLearnCount() const noexcept { return learnCount.load(); }

    //==============================================================================
    /** The parameter value 0..127 that controller value gives under a binding with
        this min and max, or -1 when min equals max (such a binding stops the
        handling of the message). */
    static int mappedValue (int min, int max, int controllerValue) noexcept;

    /** Applies one controller message (number, value 0..127, channel 1..16): walks the
        bindings in table order and calls apply (parameterIndex, value0to127) for each
        one bound to this controller on this channel or on any channel, stopping at
        the first such binding whose min equals its max. Real-time safe. */
    template <typename ApplyFn>
    void applyController (int controller, int value, int channel, ApplyFn&& apply) const noexcept
    {
        for (int i = 0; i < numParameters; ++i)
        {
            const auto& m = mappings[(std::size_t) i];

            if (m.controller.load (std::memory_order_relaxed) != controller)
                continue;

            const int boundChannel = m.channel.load (std::memory_order_relaxed);

            if (boundChannel != 0 && boundChannel != channel)
                continue;

            const int v = mappedValue (m.min.load (std::memory_order_relaxed),
                                       m.max.load (std::memory_order_relaxed),
                                       value);
            if (v < 0)
                return;

            apply (i, v);
        }
    }

private:
    struct AtomicMapping
    {
        std::atomic<int> controller { -1 }, channel { 0 }, min { 0 }, max { 127 };
    };

    std::array<AtomicMapping, numParameters> mappings;
    std::atomic<int> learnTarget { -1 };
    std::atomic<std::uint32_t> learnCount { 0 };
    MidiMapping learnBackup; // message thread only

    MidiMap (const MidiMap&) = delete;
    MidiMap& operator= (const MidiMap&) = delete;
};

} // namespace korvane
