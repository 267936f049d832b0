#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace korvane::test
{

/** One note of a test MIDI file, in quarter notes. */
struct QuarterNote
{
    int note;
    double startQuarters;
    double lengthQuarters;
};

/** Writes a type-1 Standard MIDI File at 480 ticks per quarter: a tempo track
    with the given tempo changes (quarter-note position, BPM) and one track of notes. */
inline bool writeMidiFile (const juce::File& file,
                           std::initializer_list<std::pair<double, double>> tempoChanges,
                           std::initializer_list<QuarterNote> notes)
{
    constexpr int ticksPerQuarter = 480;

    juce::MidiMessageSequence tempoTrack;

    for (const auto& [quarters, bpm] : tempoChanges)
        tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60.0e6 / bpm))
                                 .withTimeStamp (quarters * ticksPerQuarter));

    juce::MidiMessageSequence noteTrack;

    for (const auto& n : notes)
    {
        noteTrack.addEvent (juce::MidiMessage::noteOn (1, n.note, (juce::uint8) 100)
                                .withTimeStamp (n.startQuarters * ticksPerQuarter));
        noteTrack.addEvent (juce::MidiMessage::noteOff (1, n.note)
                                .withTimeStamp ((n.startQuarters + n.lengthQuarters) * ticksPerQuarter));
    }

    noteTrack.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (tempoTrack);
    midi.addTrack (noteTrack);

    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && midi.writeTo (out, 1);
}

} // namespace korvane::test
