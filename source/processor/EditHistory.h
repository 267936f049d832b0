#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "engine/ParameterInfo.h"

class Korvane_bisAudioProcessor;

namespace korvane
{

/** The undo and redo history of the edits made in the window, kept by the
    instance so that it outlives the window (and is not part of its state).

    A step is either one parameter's gesture (from its value before to its value
    after) or a change of program (a load, a paste, an import), which keeps the
    whole sound and the program the bar showed (slot and name) on both sides.
    Undo and redo set the values through the parameters, each inside a gesture,
    so the host hears and records them as it does a knob move; a program step
    also makes its slot current again without applying that slot's record, and
    hands back what the bar is to show.

    Changes from elsewhere (host automation, the MIDI map, a host's program
    change or state restore) are noticed by comparing the values, the current
    program and the count of state restores with those the history saw last,
    whenever it is used: they end the redo branch and are never steps.

    Message thread only. */
class EditHistory
{
public:
    explicit EditHistory (Korvane_bisAudioProcessor& processor) noexcept;

    /** The oldest steps are dropped beyond this many. */
    static constexpr int maxSteps = 128;

    /** What the window's bar shows of the current program. */
    struct ShownProgram
    {
        int slot = 0;
        juce::String name;
    };

    /** What an undo or redo did; program is what the bar shows again after a program step. */
    struct Outcome
    {
        bool done = false;
        std::optional<ShownProgram> program;
    };

    /** A gesture of the window on parameter index: its end records a step when the value moved. */
    void gestureBegan (int index);
    void gestureEnded (int index);

    /** Around a change of program made in the window: the end records a step named
        action + " " + the name shown after, when the sound or the shown program changed. */
    void programChangeBegins (const ShownProgram& shownBefore);
    void programChangeEnded (const juce::String& action, const ShownProgram& shownAfter);

    bool canUndo();
    bool canRedo();

    /** The name of the step an undo or redo would take ("Frequency", "Load Fat Bass"); empty when none. */
    juce::String getUndoName();
    juce::String getRedoName();

    /** Nothing happens while a gesture of the window is still open. */
    Outcome undo();
    Outcome redo();

private:
    using Sound = std::array<float, numParameters>;

    struct Seen
    {
        Sound values {};
        int program = -1;
        std::uint32_t stateRestores = 0;

        bool operator== (const Seen& other) const noexcept
        {
            return values == other.values && program == other.program && stateRestores == other.stateRestores;
        }
    };

    static constexpr int wholeSound = -1;

    struct Step
    {
        juce::String name;
        int parameter = wholeSound; // the one parameter a gesture moved, or the whole sound
        Sound before {}, after {};
        ShownProgram shownBefore, shownAfter; // program steps only
    };

    Seen look() const;
    void followOutsideChanges();
    void push (Step step);
    bool isGestureOpen() const noexcept;
    Outcome move (const Step& step, bool backwards);
    void setSound (const Sound& sound, int parameter);

    Korvane_bisAudioProcessor& processor;
    std::deque<Step> steps;
    size_t done = 0; // steps[0, done) can be undone, steps[done, size) redone
    std::optional<Seen> seen;

    std::array<std::optional<float>, numParameters> gestureStart {};
    std::optional<Step> pendingProgramChange;
};

} // namespace korvane
