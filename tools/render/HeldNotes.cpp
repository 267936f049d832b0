#include "HeldNotes.h"

#include <array>
#include <vector>

namespace korvane::render
{

juce::StringArray releaseHeldNotes (juce::MidiMessageSequence& events, double endSeconds)
{
    // How many times each key of each channel is on: a key struck twice
    // without a note-off between needs two note-offs, as the engine counts.
    std::array<std::array<int, 128>, 16> onCount {};
    std::vector<std::pair<int, int>> started; // channel index, note, in start order

    for (const auto* holder : events)
    {
        const auto& m = holder->message;

        const int note = m.getNoteNumber();

        if (! m.isNoteOnOrOff() || m.getChannel() < 1 || note < 0 || note > 127)
            continue;

        auto& count = onCount[(size_t) m.getChannel() - 1][(size_t) note];

        if (m.isNoteOn())
        {
            ++count;
            started.emplace_back (m.getChannel() - 1, note);
        }
        else if (m.isNoteOff() && count > 0)
        {
            --count;
        }
    }

    juce::StringArray released;

    for (const auto& [channel, note] : started)
    {
        auto& count = onCount[(size_t) channel][(size_t) note];

        if (count > 0)
        {
            --count;
            events.addEvent (juce::MidiMessage::noteOff (channel + 1, note).withTimeStamp (endSeconds));
            released.add (noteName (note));
        }
    }

    events.sort();
    return released;
}

int countNoteOns (const juce::MidiMessageSequence& events)
{
    int count = 0;

    for (const auto* holder : events)
        if (holder->message.isNoteOn())
            ++count;

    return count;
}

juce::String noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}

} // namespace korvane::render
