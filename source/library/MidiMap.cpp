/*
 * Keeps each parameter's controller binding as four separate atomics and runs MIDI learn over
 * them. Every accessor checks the index first. The bulk reset methods all go through setMapping.
 * learnTarget passes the learn from beginLearn and cancelLearn to learn(), which writes into the
 * binding it names. mappedValue scales a controller value to 0..127 within a binding's bounds.
 */
#include "MidiMap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace korvane
{

namespace
{
    bool isParameterIndex (int index) noexcept
    {
        return index >= 0 && index < numParameters;
    }
}

MidiMap::MidiMap() noexcept
{
    assignAllDefaultMappings();
}

MidiMapping MidiMap::defaultMapping (int index) noexcept
{
    MidiMapping m;

    if (isParameterIndex (index))
        m.controller = parameterTable[index].midiController;

    return m;
}

MidiMapping MidiMap::getMapping (int index) const noexcept
{
    if (! isParameterIndex (index))
        return unassigned;

    const auto& m = mappings[(size_t) index];
    // The fields load one at a time, so during a concurrent setMapping the result may mix old and
    // new fields.
    return { m.controller.load(), m.channel.load(), m.min.load(), m.max.load() };
}

void MidiMap::setMapping (int index, const MidiMapping& mapping) noexcept
{
    if (! isParameterIndex (index))
        return;

    auto& m = mappings[(size_t) index];
    m.controller = mapping.controller;
    m.channel = mapping.channel;
    m.min = mapping.min;
    m.max = mapping.max;
}

void MidiMap::setController (int index, int controller) noexcept
{
    if (isParameterIndex (index))
        mappings[(size_t) index].controller = controller;
}

void MidiMap::setChannel (int index, int channel) noexcept
{
    if (isParameterIndex (index))
        mappings[(size_t) index].channel = channel;
}

void MidiMap::setMin (int index, int min) noexcept
{
    if (isParameterIndex (index))
        mappings[(size_t) index].min = min;
}

void MidiMap::setMax (int index, int max) noexcept
{
    if (isParameterIndex (index))
        mappings[(size_t) index].max = max;
}

void MidiMap::unassignMapping (int index) noexcept
{
    setMapping (index, unassigned);
}

void MidiMap::assignDefaultMapping (int index) noexcept
{
    setMapping (index, defaultMapping (index));
}

void MidiMap::unassignAllMappings() noexcept
{
    for (int i = 0; i < numParameters; ++i)
        unassignMapping (i);
}

void MidiMap::assignAllDefaultMappings() noexcept
{
    for (int i = 0; i < numParameters; ++i)
        assignDefaultMapping (i);
}

//==============================================================================
void MidiMap::beginLearn (int index) noexcept
{
    if (! isParameterIndex (index))
        return;

    // A learn already running is kept as learnt, as if finished.
    learnTarget = -1;
    // The backup is taken while no learn can write, and the index becomes the target only after
    // it, so a controller message cannot rebind the parameter before its binding is saved.
    learnBackup = getMapping (index);
    learnTarget = index;
}

void MidiMap::finishLearn() noexcept
{
    learnTarget = -1;
}

void MidiMap::cancelLearn() noexcept
{
    // exchange reads and clears the target in one step, so learn() stops rebinding before the
    // backup is written back, and a second cancel restores nothing.
    const int target = learnTarget.exchange (-1);

    if (isParameterIndex (target))
        setMapping (target, learnBackup);
}

void MidiMap::learn (int controller, int channel) noexcept
{
    const int target = learnTarget.load();

    if (! isParameterIndex (target))
        return;

    auto& m = mappings[(size_t) target];
    m.controller = controller;
    m.channel = channel;
    learnCount.fetch_add (1);
}

//==============================================================================
int MidiMap::mappedValue (int min, int max, int controllerValue) noexcept
{
    // Bounds read from a file may be anywhere in the int range: work in 64 bits.
    const auto d = (std::int64_t) max - (std::int64_t) min;

    if (d == 0)
        return -1;

    const auto base = (std::int64_t) (d > 0 ? min : max);
    const float scale = 127.0f / (float) std::llabs (d) + 0.00000001f;
    // With min 20, max 40 and value 30, d is 20, scale about 6.35 and scaled 63.5, giving 63;
    // value 10 gives -63.5, truncated to -63 and raised to 0.
    const float scaled = (float) ((std::int64_t) controllerValue - base) * scale;

    // Limited before the conversion, so that huge products stay defined.
    const int v = (int) std::fmin (127.0f, std::fmax (0.0f, std::trunc (scaled)));

    // With min 40 and max 20, d is -20 and base 20, so value 30 again gives 63, and then 127 - 63
    // = 64.
    return d < 0 ? 127 - v : v;
}

} // namespace korvane
