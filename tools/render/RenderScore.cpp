#include "RenderScore.h"

#include <algorithm>

#include "HeldNotes.h"

namespace korvane::render
{

RenderScore RenderScore::fromNotes (const std::vector<NoteSpec>& notes, double bpm)
{
    RenderScore score;

    // Note-offs go in first so that, at equal times, a note ends before the same
    // key starts again; the sort keeps that order.
    for (const auto& n : notes)
        score.events.addEvent (juce::MidiMessage::noteOff (1, n.note)
                                   .withTimeStamp (n.startSeconds + n.lengthSeconds));

    for (const auto& n : notes)
        score.events.addEvent (juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity)
                                   .withTimeStamp (n.startSeconds));

    score.events.sort();
    score.setTempoChanges ({ { 0.0, bpm } });
    return score;
}

bool RenderScore::fromMidiFile (const juce::File& file, RenderScore& score, juce::String& error)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        error = "cannot read " + file.getFullPathName() + ": " + in.getStatus().getErrorMessage();
        return false;
    }

    juce::MidiFile midi;
    int fileType = 0;

    if (! midi.readFrom (in, true, &fileType) || midi.getTimeFormat() == 0)
    {
        error = file.getFullPathName() + " is not a Standard MIDI File";
        return false;
    }

    // A time in frames per second (a negative format) with no ticks per frame
    // would give every event an infinite or undefined time.
    if (midi.getTimeFormat() < 0 && (midi.getTimeFormat() & 0xff) == 0)
    {
        error = file.getFullPathName() + " is not a Standard MIDI File: its time division has no ticks per frame";
        return false;
    }

    midi.convertTimestampTicksToSeconds();

    score = RenderScore();
    std::vector<std::pair<double, double>> tempoChanges;
    double fileEnd = 0.0;

    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        const auto& track = *midi.getTrack (t);

        for (const auto* holder : track)
        {
            const auto& m = holder->message;
            fileEnd = std::max (fileEnd, m.getTimeStamp());

            if (m.isTempoMetaEvent())
            {
                const double secondsPerQuarter = m.getTempoSecondsPerQuarterNote();

                if (secondsPerQuarter > 0.0)
                    tempoChanges.emplace_back (m.getTimeStamp(), 60.0 / secondsPerQuarter);
            }
            else if (m.isTimeSignatureMetaEvent() && m.getTimeStamp() <= 0.0)
            {
                // Read here rather than by getTimeSignatureInfo, which takes two
                // bytes whatever the event's length and shifts by the file's
                // exponent unchecked. One that int cannot hold is ignored.
                const auto* d = m.getMetaEventData();

                if (m.getMetaEventLength() >= 2 && d[0] > 0 && d[1] <= 30)
                {
                    score.numerator = d[0];
                    score.denominator = 1 << d[1];
                }
            }
            else if (! m.isMetaEvent() && ! m.isSysEx() && m.getChannel() > 0)
            {
                score.events.addEvent (m);
            }
        }
    }

    // Merging keeps each track's order for equal times; note-offs are not moved
    // ahead of note-ons, as a host would play the file's order.
    score.events.sort();
    score.releaseLeftoverNotes (file, fileEnd);
    std::stable_sort (tempoChanges.begin(), tempoChanges.end(),
                      [] (const auto& a, const auto& b) { return a.first < b.first; });
    score.setTempoChanges (std::move (tempoChanges));
    return true;
}

void RenderScore::releaseLeftoverNotes (const juce::File& file, double fileEnd)
{
    if (countNoteOns (events) == 0)
        warnings.add (file.getFileName() + " has no notes: the render holds no sound from it");

    const auto released = releaseHeldNotes (events, fileEnd);

    if (! released.isEmpty())
        warnings.add (juce::String (released.size()) + (released.size() == 1 ? " note is" : " notes are")
                      + " still held at the end of " + file.getFileName() + " and released there, at "
                      + juce::String (fileEnd, 3) + " s: " + released.joinIntoString (", "));
}

void RenderScore::setTempoChanges (std::vector<std::pair<double, double>> secondsAndBpm)
{
    // 120 BPM until the first tempo event, as the file format defines.
    tempos.assign (1, TempoPoint {});

    for (const auto& [seconds, bpm] : secondsAndBpm)
    {
        auto& last = tempos.back();
        const double start = std::max (seconds, last.seconds);
        const double quarters = last.quarterNotes + (start - last.seconds) * last.bpm / 60.0;

        if (start == last.seconds)
            last.bpm = bpm; // a later event at the same moment wins
        else
            tempos.push_back ({ start, bpm, quarters });
    }
}

double RenderScore::getEndSeconds() const noexcept
{
    return events.getNumEvents() > 0 ? std::max (0.0, events.getEndTime()) : 0.0;
}

const TempoPoint& RenderScore::tempoAt (double seconds) const noexcept
{
    auto it = std::upper_bound (tempos.begin(), tempos.end(), seconds,
                                [] (double s, const TempoPoint& p) { return s < p.seconds; });
    return it == tempos.begin() ? tempos.front() : *(it - 1);
}

double RenderScore::quarterNotesAt (double seconds) const noexcept
{
    const auto& p = tempoAt (seconds);
    return p.quarterNotes + (seconds - p.seconds) * p.bpm / 60.0;
}

} // namespace korvane::render
