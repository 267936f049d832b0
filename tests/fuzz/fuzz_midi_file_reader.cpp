// libFuzzer target: Standard MIDI Files as the renderer reads them. Whatever the
// bytes, reading must not crash, read out of bounds or hang; a score that was
// read holds only channel messages on channels 1..16, in time order at finite
// times from 0 on, leaves no note on at its end, and has a tempo map with
// finite positive tempi whose musical position never runs backwards.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "RenderScore.h"
#include "FuzzSupport.h"

namespace
{

using korvane::fuzz::check;

/** The reader takes a file: one for the whole run, removed at exit. */
struct InputFile
{
    ~InputFile() { file.deleteFile(); }
    const juce::File file = juce::File::createTempFile (".mid");
};

const juce::File& inputFile()
{
    static const InputFile input;
    return input.file;
}

void checkNotesEnd (const juce::MidiMessageSequence& events)
{
    // Counted as the renderer releases notes: a note-off ends one note-on of its key.
    std::array<std::array<int, 128>, 16> on {};

    for (const auto* holder : events)
    {
        const auto& m = holder->message;

        // The engine ignores note numbers beyond 127, and so does the release.
        if (! m.isNoteOnOrOff() || m.getNoteNumber() > 127)
            continue;

        auto& count = on[(size_t) m.getChannel() - 1][(size_t) m.getNoteNumber()];

        if (m.isNoteOn())
            ++count;
        else if (count > 0)
            --count;
    }

    for (const auto& channel : on)
        for (int count : channel)
            check (count == 0);
}

void checkTempoMap (const korvane::render::RenderScore& score)
{
    double previous = score.quarterNotesAt (0.0);
    check (std::isfinite (previous));

    for (double t = 0.0; t <= score.getEndSeconds() + 1.0; t += std::max (0.25, score.getEndSeconds() / 64.0))
    {
        const auto& tempo = score.tempoAt (t);
        check (std::isfinite (tempo.bpm) && tempo.bpm > 0.0);

        const double position = score.quarterNotesAt (t);
        check (std::isfinite (position) && position >= previous);
        previous = position;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;

    const auto& file = inputFile();
    if (size == 0)
        check (file.deleteFile() && file.create().wasOk()); // replaceWithData deletes for no bytes
    else
        check (file.replaceWithData (data, size));

    korvane::render::RenderScore score;
    juce::String error;

    if (! korvane::render::RenderScore::fromMidiFile (file, score, error))
    {
        check (error.isNotEmpty());
        return 0;
    }

    const auto& events = score.getEvents();
    double previous = 0.0;

    for (const auto* holder : events)
    {
        const auto& m = holder->message;
        check (! m.isMetaEvent() && ! m.isSysEx());
        check (m.getChannel() >= 1 && m.getChannel() <= 16);
        check (std::isfinite (m.getTimeStamp()) && m.getTimeStamp() >= previous);
        previous = m.getTimeStamp();
    }

    check (std::isfinite (score.getEndSeconds()) && score.getEndSeconds() >= 0.0);
    check (score.getTimeSignatureNumerator() > 0 && score.getTimeSignatureDenominator() > 0);
    checkNotesEnd (events);
    checkTempoMap (score);
    return 0;
}
