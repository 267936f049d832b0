/*
 * Keeps the window's undo and redo steps in a deque, with the cursor done splitting the undoable
 * steps from the redoable ones. The gesture and program-change hooks take the sound before and
 * after, and push adds a step only when something moved, cutting any redo branch and dropping the
 * oldest step past maxSteps. Before each query or change, followOutsideChanges compares a fresh
 * snapshot of values, current program and state-restore count with the last one and cuts the redo
 * branch when they differ. Undo and redo write values back through the parameters, then take a new
 * snapshot so their own writes are not read as outside changes.
 */
#include "EditHistory.h"

#include "Korvane_bisAudioProcessor.h"

namespace korvane
{

// Only indexes in [0, numParameters) reach the per-parameter arrays; the hooks ignore any other
// index.
static bool isParameter (int index) noexcept { return index >= 0 && index < numParameters; }

EditHistory::EditHistory (Korvane_bisAudioProcessor& p) noexcept : processor (p) {}

EditHistory::Seen EditHistory::look() const
{
    Seen now;
    for (int i = 0; i < numParameters; ++i)
        now.values[(size_t) i] = processor.getTableParameter (i).getValue();
    now.program = processor.getLibrary().getCurrentProgram();
    now.stateRestores = processor.getStateRestoreCount();
    return now;
}

void EditHistory::followOutsideChanges()
{
    // Whatever changed since the history last looked did not come from a step:
    // redoing a step over it would bring back a sound that never followed it.
    auto now = look();
    // The first call has no snapshot, so nothing is dropped. After that, any differing value,
    // program or restore count truncates at done: with done 3 of 5 steps, a move by host
    // automation erases steps 4 and 5.
    if (seen.has_value() && ! (*seen == now))
        steps.erase (steps.begin() + (std::ptrdiff_t) done, steps.end());
    seen = std::move (now);
}

void EditHistory::push (Step step)
{
    steps.erase (steps.begin() + (std::ptrdiff_t) done, steps.end());
    steps.push_back (std::move (step));
    // With 129 steps the front one goes, leaving 128, and done then equals the size, so every kept
    // step is undoable.
    if (steps.size() > (size_t) maxSteps)
        steps.pop_front();
    done = steps.size();
    // The snapshot is taken once the step's values are in force, so the next followOutsideChanges
    // finds no difference.
    seen = look();
}

bool EditHistory::isGestureOpen() const noexcept
{
    // Any parameter between its gesture's begin and end, or a program change between its begin and
    // end, counts as open.
    for (const auto& start : gestureStart)
        if (start.has_value())
            return true;
    return pendingProgramChange.has_value();
}

//==============================================================================
void EditHistory::gestureBegan (int index)
{
    if (! isParameter (index))
        return;

    followOutsideChanges();
    // A second begin on the same index before its end replaces the start value.
    gestureStart[(size_t) index] = processor.getTableParameter (index).getValue();
}

void EditHistory::gestureEnded (int index)
{
    // An end with no begin before it, or a repeated end, records nothing.
    if (! isParameter (index) || ! gestureStart[(size_t) index].has_value())
        return;

    const float before = *gestureStart[(size_t) index];
    gestureStart[(size_t) index].reset();

    Step step;
    step.after = look().values;
    if (step.after[(size_t) index] == before)
        return; // a click that moved nothing

    step.name = parameterTable[index].name;
    step.parameter = index;
    // Only the moved parameter differs between before and after; setSound later writes just that
    // index for this step.
    step.before = step.after;
    step.before[(size_t) index] = before;
    push (std::move (step));
}

void EditHistory::programChangeBegins (const ShownProgram& shownBefore)
{
    followOutsideChanges();

    Step step;
    step.before = look().values;
    step.shownBefore = shownBefore;
    pendingProgramChange = std::move (step);
}

void EditHistory::programChangeEnded (const juce::String& action, const ShownProgram& shownAfter)
{
    if (! pendingProgramChange.has_value())
        return;

    auto step = std::move (*pendingProgramChange);
    pendingProgramChange.reset();

    step.after = look().values;
    step.shownAfter = shownAfter;

    // Both slot and name are compared, so a new name in the same slot still makes a step.
    const bool sameProgramShown = step.shownBefore.slot == shownAfter.slot && step.shownBefore.name == shownAfter.name;
    // No push here, so a program change that changed nothing leaves the redo branch in place.
    if (step.before == step.after && sameProgramShown)
        return;

    // With action "Load" and a shown name "Fat Bass", the step is named "Load Fat Bass".
    step.name = action + " " + shownAfter.name;
    push (std::move (step));
}

//==============================================================================
bool EditHistory::canUndo()
{
    followOutsideChanges();
    return done > 0;
}

bool EditHistory::canRedo()
{
    followOutsideChanges();
    return done < steps.size();
}

juce::String EditHistory::getUndoName()
{
    // canUndo runs followOutsideChanges first, so a redo branch cut by an outside change is gone
    // before the index is read.
    return canUndo() ? steps[done - 1].name : juce::String();
}

juce::String EditHistory::getRedoName()
{
    return canRedo() ? steps[done].name : juce::String();
}

EditHistory::Outcome EditHistory::undo()
{
    // A refused undo gives an Outcome with done false and no program.
    if (isGestureOpen() || ! canUndo())
        return {};

    // Decrementing first makes steps[done] the step being undone; redo applies steps[done] and
    // only then advances.
    --done;
    auto outcome = move (steps[done], true);
    // Without this snapshot, the parameter writes just made would look like an outside change and
    // cut the redo branch.
    seen = look();
    return outcome;
}

EditHistory::Outcome EditHistory::redo()
{
    if (isGestureOpen() || ! canRedo())
        return {};

    auto outcome = move (steps[done], false);
    ++done;
    seen = look();
    return outcome;
}

EditHistory::Outcome EditHistory::move (const Step& step, bool backwards)
{
    Outcome outcome;
    outcome.done = true;

    if (step.parameter == wholeSound)
    {
        // The slot the bar showed becomes current again with the sound it had then,
        // not with its stored record, which may never have been that sound.
        const auto& shown = backwards ? step.shownBefore : step.shownAfter;
        processor.getLibrary().reselectProgram (shown.slot);
        outcome.program = shown;
    }

    // For a program step, the saved values are written after the slot is made current again.
    setSound (backwards ? step.before : step.after, step.parameter);
    return outcome;
}

void EditHistory::setSound (const Sound& sound, int parameter)
{
    // For parameter 5 the loop runs for i = 5 only; for wholeSound it runs from 0 to numParameters
    // - 1.
    const int first = parameter == wholeSound ? 0 : parameter;
    const int end = parameter == wholeSound ? numParameters : parameter + 1;

    for (int i = first; i < end; ++i)
    {
        auto& p = processor.getTableParameter (i);
        const float value = sound[(size_t) i];
        // A value already equal is skipped, so the host sees a gesture only for parameters that
        // actually change.
        if (p.getValue() == value)
            continue;

        // As a knob move: the host records it, and the next block hands it to the engine.
        p.beginChangeGesture();
        p.setValueNotifyingHost (value);
        p.endChangeGesture();
    }
}

} // namespace korvane
