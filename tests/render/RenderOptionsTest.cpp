/*
 * Unit tests for the renderer's command-line parsing and for how RenderScore turns MIDI files and
 * note lists into timed events. parseArguments fills a RenderOptions and returns a result whose
 * status and message the tests read, and parseNoteName maps a note's text to a MIDI number or -1.
 * RenderScore::fromMidiFile reads files made either by writeMidiFile or byte by byte here, and its
 * events, tempo map and time signature are checked. fromNotes builds a score straight from note
 * tuples and a tempo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderOptions.h"
#include "RenderScore.h"
#include "engine/ParameterInfo.h"
#include "render/RenderTestSupport.h"

using namespace korvane::render;

// Names take C4 as 60 and accept either case of the letter. An accidental can cross the octave, so
// Cb4 is 59. Anything outside 0 to 127, such as G#9 at 128, gives -1, as does any text that is
// neither a whole number nor a letter, an optional accidental and an octave.
TEST (RenderOptions, NoteNamesAndNumbers)
{
    const std::pair<const char*, int> cases[] = {
        { "60", 60 }, { "0", 0 }, { "127", 127 }, { "C4", 60 }, { "c4", 60 }, { "A4", 69 },
        { "F#3", 54 }, { "Bb2", 46 }, { "C-1", 0 }, { "G9", 127 }, { "Cb4", 59 },
        { "128", -1 }, { "-1", -1 }, { "G#9", -1 }, { "H2", -1 }, { "C", -1 }, { "C10", -1 },
        { "", -1 }, { "4C", -1 }, { "C#", -1 }, { "60.5", -1 }
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (parseNoteName (text), expected) << "'" << text << "'";
}

TEST (RenderOptions, ParsesACompleteCommandLine)
{
    RenderOptions options;
    // Short and long forms mix freely, and --rate=48000 shows a value joined by '=' beside
    // separate ones. A --note value is NOTE:VELOCITY:START:LENGTH, so C4:90:0.5:2 gives note 60 at
    // velocity 90 from 0.5 s for 2 s.
    const auto f = parseArguments ({ "-o", "out.wav", "--note", "C4:90:0.5:2", "-n", "64",
                                     "--param", "filterfreq=100", "-p", "volume=127",
                                     "--rate=48000", "-b", "256", "--bits", "16", "--tail", "0.25",
                                     "--tempo", "90", "-q" },
                                   options);

    ASSERT_FALSE (f.failed()) << f.message;
    EXPECT_EQ (options.output.getFileName(), "out.wav");
    ASSERT_EQ (options.notes.size(), 2u);
    EXPECT_EQ (options.notes[0].note, 60);
    EXPECT_EQ (options.notes[0].velocity, 90);
    EXPECT_DOUBLE_EQ (options.notes[0].startSeconds, 0.5);
    EXPECT_DOUBLE_EQ (options.notes[0].lengthSeconds, 2.0);
    EXPECT_EQ (options.notes[1].note, 64);
    // A bare note number takes velocity 100.
    EXPECT_EQ (options.notes[1].velocity, 100);
    ASSERT_EQ (options.parameters.size(), 2u);
    // Parameters keep the order of the command line, and each name resolves to its index in
    // korvane::param.
    EXPECT_EQ (options.parameters[0].index, korvane::param::filterfreq);
    EXPECT_EQ (options.parameters[0].value, 100);
    EXPECT_EQ (options.parameters[1].index, korvane::param::volume);
    EXPECT_EQ (options.sampleRate, 48000.0);
    EXPECT_EQ (options.blockSize, 256);
    EXPECT_EQ (options.bitsPerSample, 16);
    EXPECT_DOUBLE_EQ (options.tailSeconds, 0.25);
    EXPECT_DOUBLE_EQ (options.tempo, 90.0);
    EXPECT_TRUE (options.quiet);
}

// Every refusal here is a usage error whose message names the option and the reason. Each case is
// parsed into a fresh RenderOptions, so no earlier case leaves values behind.
TEST (RenderOptions, RejectsWhatItDoesNotUnderstand)
{
    struct Case
    {
        juce::StringArray args;
        const char* messagePart;
    };

    // The limits shown here: a rate below 16000, a block of 0, bits other than 16, 24 or 32, a
    // negative or NaN tail, velocity 0 and length 0 are refused. A render needs one MIDI file or
    // --note, never both, and --tempo is refused beside a MIDI file.
    const Case cases[] = {
        { { "-o", "x.wav", "--frobnicate" }, "unknown option '--frobnicate'" },
        { { "-o", "x.wav", "-z", "a.mid" }, "unknown option '-z'" },
        { { "-o", "x.wav", "-n" }, "-n needs a value" },
        { { "-o", "x.wav", "-n", "60", "--rate", "fast" }, "--rate needs a whole number" },
        { { "-o", "x.wav", "-n", "60", "--rate", "8000" }, "--rate needs a whole number from 16000" },
        { { "-o", "x.wav", "-n", "60", "--block", "0" }, "--block needs a whole number from 1" },
        { { "-o", "x.wav", "-n", "60", "--bits", "20" }, "--bits takes 16, 24 or 32" },
        { { "-o", "x.wav", "-n", "60", "--tail", "-1" }, "--tail needs a number" },
        { { "-o", "x.wav", "-n", "60", "--tail", "nan" }, "--tail needs a number" },
        { { "-o", "x.wav", "-n", "60:0" }, "the velocity of --note" },
        { { "-o", "x.wav", "-n", "60:100:0:0" }, "the length of --note" },
        { { "-o", "x.wav", "-n", "60:100:1:1:1" }, "--note takes NOTE" },
        { { "-o", "x.wav", "-n", "X9" }, "'X9' is not a note" },
        { { "-o", "x.wav", "-n", "60", "-p", "nosuch=1" }, "unknown parameter 'nosuch'" },
        { { "-o", "x.wav", "-n", "60", "-p", "waveform1=3" }, "parameter waveform1 needs a whole number from 0 to 2" },
        { { "-o", "x.wav", "-n", "60", "-p", "volume" }, "--param takes ID=VALUE" },
        { { "-o", "x.wav", "-n", "60", "--quiet=yes" }, "--quiet takes no value" },
        { { "-o", "x.wav" }, "nothing to play" },
        { { "-o", "x.wav", "a.mid", "b.mid" }, "one MIDI file at most" },
        { { "-o", "x.wav", "a.mid", "-n", "60" }, "either a MIDI file or --note" },
        { { "-o", "x.wav", "a.mid", "--tempo", "100" }, "--tempo applies to --note" },
        { { "-n", "60" }, "no output file" },
    };

    for (const auto& c : cases)
    {
        RenderOptions options;
        const auto f = parseArguments (c.args, options);
        EXPECT_EQ (f.status, exitStatus::usage) << c.args.joinIntoString (" ");
        // Only part of the message is matched, so the wording around it can change without
        // breaking a case.
        EXPECT_TRUE (f.message.contains (c.messagePart)) << c.args.joinIntoString (" ") << " -> " << f.message;
    }
}

TEST (RenderScore, MidiFileTimesFollowTheTempoMap)
{
    juce::TemporaryFile midiFile (".mid");

    // Two quarters at 120 BPM (1 s), then 60 BPM: the note at quarter 3 starts at 2 s.
    ASSERT_TRUE (korvane::test::writeMidiFile (midiFile.getFile(), { { 0.0, 120.0 }, { 2.0, 60.0 } },
                                               { { 62, 3.0, 1.0 } }));

    RenderScore score;
    juce::String error;
    ASSERT_TRUE (RenderScore::fromMidiFile (midiFile.getFile(), score, error)) << error;

    // One note-on and one note-off. The note lasts a quarter at 60 BPM, so it ends at 3 s.
    ASSERT_EQ (score.getEvents().getNumEvents(), 2);
    EXPECT_NEAR (score.getEvents().getEventTime (0), 2.0, 1.0e-9);
    EXPECT_NEAR (score.getEndSeconds(), 3.0, 1.0e-9);
    // tempoAt gives the tempo in force at a time in seconds: 0.5 s is before the change at 1 s,
    // and 1.5 s is after it.
    EXPECT_DOUBLE_EQ (score.tempoAt (0.5).bpm, 120.0);
    EXPECT_DOUBLE_EQ (score.tempoAt (1.5).bpm, 60.0);
    // quarterNotesAt turns the map around: 2 s is one 60 BPM quarter past the change at quarter 2,
    // so the result is 3.
    EXPECT_NEAR (score.quarterNotesAt (2.0), 3.0, 1.0e-9);
}

// The time signature comes from the file's bytes: a meta event too short for
// it, or a denominator exponent no int can hold, leaves 4/4.
TEST (RenderScore, TimeSignatureIsReadWithinItsEvent)
{
    // data holds the meta event's bytes: the numerator, then the power of two of the denominator,
    // then any further bytes.
    struct Case { std::vector<std::uint8_t> data; int numerator, denominator; };
    // {3, 2, ...} gives 3/4 because 1 << 2 is 4. Exponent 30 still fits an int, so two bytes give
    // 7/(1 << 30), while 31 and 255 do not fit. A numerator of 0, or fewer than two bytes, keeps
    // 4/4.
    const Case cases[] = {
        { { 3, 2, 24, 8 }, 3, 4 },   { { 6, 3, 24, 8 }, 6, 8 },  { { 7, 30 }, 7, 1 << 30 },
        { { 3, 31, 24, 8 }, 4, 4 },  { { 3, 255, 24, 8 }, 4, 4 }, { { 0, 2, 24, 8 }, 4, 4 },
        { { 3 }, 4, 4 },             { {}, 4, 4 },
    };

    for (const auto& c : cases)
    {
        // Delta time 0 and the time-signature meta type, with a length taken from the case, so the
        // reader must keep within that length instead of assuming the usual size.
        std::vector<std::uint8_t> track { 0, 0xff, 0x58, (std::uint8_t) c.data.size() };
        track.insert (track.end(), c.data.begin(), c.data.end());
        // After the meta event come a note-on, its note-off and the end of track, so every case
        // gives exactly two note events whatever the time signature.
        track.insert (track.end(), { 0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0, 0xff, 0x2f, 0 });

        juce::MemoryOutputStream bytes;
        // The header chunk and the tag of the single track chunk are written raw. The track length
        // follows in big-endian because it changes with each case.
        bytes.write ("MThd\0\0\0\6\0\0\0\1\1\xe0MTrk", 18);
        bytes.writeIntBigEndian ((int) track.size());
        bytes.write (track.data(), track.size());

        juce::TemporaryFile midiFile (".mid");
        ASSERT_TRUE (midiFile.getFile().replaceWithData (bytes.getData(), bytes.getDataSize()));

        RenderScore score;
        juce::String error;
        // The file must still be read: a bad time signature falls back to 4/4 instead of refusing
        // the file.
        ASSERT_TRUE (RenderScore::fromMidiFile (midiFile.getFile(), score, error)) << error;
        EXPECT_EQ (score.getTimeSignatureNumerator(), c.numerator) << c.data.size() << " bytes";
        EXPECT_EQ (score.getTimeSignatureDenominator(), c.denominator) << c.data.size() << " bytes";
        EXPECT_EQ (score.getEvents().getNumEvents(), 2);
    }
}

// A division in frames per second needs ticks per frame: without, every time
// would be infinite or undefined, so the file is refused (found by fuzzing).
TEST (RenderScore, AFrameDivisionWithoutTicksIsRefused)
{
    // A single track: a tempo event, then a note held 96 ticks, then the end of track.
    const std::uint8_t track[] = { 0, 0xff, 0x51, 3, 0x07, 0xa1, 0x20, 0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0, 0xff, 0x2f, 0 };

    // 0 ticks per frame must be refused. 40 ticks at 25 frames per second makes 1000 ticks a
    // second.
    for (const std::uint8_t ticksPerFrame : { 0, 40 })
    {
        juce::MemoryOutputStream bytes;
        bytes.write ("MThd\0\0\0\6\0\0\0\1", 12);
        bytes.writeByte ((char) 0xe7); // 25 frames per second
        bytes.writeByte ((char) ticksPerFrame);
        bytes.write ("MTrk", 4);
        bytes.writeIntBigEndian ((int) sizeof (track));
        bytes.write (track, sizeof (track));

        juce::TemporaryFile midiFile (".mid");
        ASSERT_TRUE (midiFile.getFile().replaceWithData (bytes.getData(), bytes.getDataSize()));

        RenderScore score;
        juce::String error;
        const bool read = RenderScore::fromMidiFile (midiFile.getFile(), score, error);

        if (ticksPerFrame == 0)
        {
            EXPECT_FALSE (read);
            EXPECT_TRUE (error.contains ("no ticks per frame")) << error;
        }
        else
        {
            ASSERT_TRUE (read) << error;
            ASSERT_EQ (score.getEvents().getNumEvents(), 2);
            // With a frame division, ticks count real time, so the time comes from ticks per
            // second alone and the tempo event leaves it unchanged.
            EXPECT_NEAR (score.getEvents().getEventTime (1), 0.096, 1.0e-9); // 96 ticks of 1/1000 s
            // quarterNotesAt must still give a finite count for a file timed in frames.
            EXPECT_TRUE (std::isfinite (score.quarterNotesAt (1.0)));
        }
    }
}

TEST (RenderScore, NotesEndBeforeTheSameKeyStartsAgain)
{
    // The second note is listed first; at 1 s the first note's end must still
    // come before the second note's start, or the key would be released at once.
    const auto score = RenderScore::fromNotes ({ { 60, 100, 1.0, 1.0 }, { 60, 100, 0.0, 1.0 } }, 120.0);
    const auto& events = score.getEvents();

    // Each note gives an on and an off. Both land at 1 s, so sorting by time alone could leave
    // them in either order. Index 1 must be the off and index 2 the on.
    ASSERT_EQ (events.getNumEvents(), 4);
    EXPECT_TRUE (events.getEventPointer (1)->message.isNoteOff());
    EXPECT_TRUE (events.getEventPointer (2)->message.isNoteOn());
    EXPECT_DOUBLE_EQ (events.getEventTime (1), 1.0);
    EXPECT_DOUBLE_EQ (events.getEventTime (2), 1.0);
}
