#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace korvane::render
{

/** One tempo in force from a moment on. */
struct TempoPoint
{
    double seconds = 0.0;       // where it starts
    double bpm = 120.0;
    double quarterNotes = 0.0;  // musical position at its start
};

/** One note given on the command line. */
struct NoteSpec
{
    int note = 60;
    int velocity = 100;
    double startSeconds = 0.0;
    double lengthSeconds = 1.0;
};

/** What to play: MIDI channel messages stamped in seconds, in the order they
    are sent, and the tempo map the play head reports. */
class RenderScore
{
public:
    /** A score of the given notes at a constant tempo (on channel 1). */
    static RenderScore fromNotes (const std::vector<NoteSpec>& notes, double bpm);

    /** Reads a Standard MIDI File (all tracks merged, tempo changes honoured).
        Notes still on at the end of the file (its last event, end of track
        included) are released there. Returns false and sets error when the
        file cannot be read as one. */
    static bool fromMidiFile (const juce::File& file, RenderScore& score, juce::String& error);

    /** The events, stamped in seconds, sorted by time (stable for equal times). */
    const juce::MidiMessageSequence& getEvents() const noexcept    { return events; }

    /** The time of the last event in seconds (0 for an empty score). */
    double getEndSeconds() const noexcept;

    /** The tempo in force at a time in seconds. */
    const TempoPoint& tempoAt (double seconds) const noexcept;

    /** The musical position in quarter notes at a time in seconds. */
    double quarterNotesAt (double seconds) const noexcept;

    /** What the reader had to make up for: notes released at the end of the
        file, a file without notes. One line each, for standard error. */
    const juce::StringArray& getWarnings() const noexcept   { return warnings; }

    /** The first time signature of the score (4/4 unless the file says otherwise). */
    int getTimeSignatureNumerator() const noexcept      { return numerator; }
    int getTimeSignatureDenominator() const noexcept    { return denominator; }

private:
    /** Releases the notes left on at fileEnd and notes down what was made up. */
    void releaseLeftoverNotes (const juce::File& file, double fileEnd);
    void setTempoChanges (std::vector<std::pair<double, double>> secondsAndBpm);

    juce::MidiMessageSequence events;
    juce::StringArray warnings;
    std::vector<TempoPoint> tempos { TempoPoint {} };
    int numerator = 4, denominator = 4;
};

} // namespace korvane::render
