#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace korvane::render
{

/** Gives every note that is still on at the end of a MIDI file's events its
    note-off at endSeconds, as a host does when its transport stops there.
    Returns the names of the notes released (C4 for note 60), in the order
    they were started; empty when none was left on. */
juce::StringArray releaseHeldNotes (juce::MidiMessageSequence& events, double endSeconds);

/** Number of note-ons (velocity above 0) among the events. */
int countNoteOns (const juce::MidiMessageSequence& events);

/** The name of a note number: C4 for 60, F#3 for 54. */
juce::String noteName (int note);

} // namespace korvane::render
