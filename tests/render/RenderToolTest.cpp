/*
 * End-to-end tests of korvane-render run as a user would run it, with standard output and error
 * merged into one text by runRenderer. The RenderTool fixture gives each test a scratch folder
 * with a private config folder. common() supplies --config-home, -q and -o; renderShortNote
 * renders a half-second note and returns the output's bytes; expectRefused checks that a bad
 * choice fails with its status and message and leaves no output. readWav and peakBetween let tests
 * look at the samples. Most tests compare renders byte for byte to show what changes the sound and
 * what does not.
 */
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ExitStatus.h"
#include "library/BankFile.h"
#include "library/BankTable.h"
#include "library/FxpImport.h"
#include "library/ProgramFiles.h"
#include "engine/ParameterInfo.h"
#include "render/RenderTestSupport.h"

using namespace korvane::render;

namespace
{

// status stays -1 when the process could not be started.
struct RunResult
{
    int status = -1;
    juce::String output;
};

/** Runs korvane-render as a user would (stdout and stderr together). */
RunResult runRenderer (const juce::StringArray& args)
{
    juce::StringArray command { KORVANE_RENDER_EXE };
    command.addArray (args);

    juce::ChildProcess process;

    // Asking for both streams merges them into one pipe, so messages come out as they would on a
    // terminal and tests can search one text.
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    RunResult result;
    // Reads until the child closes its output, then waits up to two minutes for its exit code.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    result.status = (int) process.getExitCode();
    return result;
}

/** A program choice the renderer must refuse: its exit status and a part of its message. */
struct RefusedChoice
{
    // Arguments appended after the common ones and a note 60.
    juce::StringArray choice;
    int status;
    const char* messagePart;
};

/** A scratch folder holding an empty data folder (--config-home) and outputs. */
class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (scratch.getFile().createDirectory());
        ASSERT_TRUE (configHome().createDirectory());
    }

    juce::File file (const char* name) const    { return scratch.getFile().getChildFile (name); }
    juce::File configHome() const               { return file ("config"); }

    /** Arguments every render here shares: the private data folder and quiet. */
    juce::StringArray common (const juce::File& output) const
    {
        // -q keeps the renderer silent on success, so any output in a successful run is a message
        // worth showing.
        return { "--config-home", configHome().getFullPathName(), "-q", "-o", output.getFullPathName() };
    }

    /** Renders a half-second C3 and half a second of tail with the chosen program
        into the named file; expects success and returns the file's bytes. */
    juce::MemoryBlock renderShortNote (const juce::StringArray& choice, const char* name) const
    {
        // C3 from 0 s for 0.5 s, plus 0.5 s of tail, gives a one-second file. The program choice
        // comes last.
        auto args = common (file (name));
        args.addArray ({ "-n", "C3:100:0:0.5", "--tail", "0.5" });
        args.addArray (choice);
        const auto run = runRenderer (args);
        // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. A
        // failed render still returns whatever bytes the file holds.
        EXPECT_EQ (run.status, exitStatus::ok) << choice.joinIntoString (" ") << ": " << run.output;
        juce::MemoryBlock data;
        file (name).loadFileAsData (data);
        return data;
    }

    /** Each choice must fail with its status and message, and write no output. */
    void expectRefused (const std::vector<RefusedChoice>& cases) const
    {
        for (const auto& c : cases)
        {
            // Every case uses the same name, so a file left behind by one case also fails the
            // check of each later case.
            auto args = common (file ("failed.wav"));
            args.addArray ({ "-n", "60" });
            args.addArray (c.choice);
            const auto run = runRenderer (args);
            EXPECT_EQ (run.status, c.status) << c.choice.joinIntoString (" ") << ": " << run.output;
            EXPECT_TRUE (run.output.contains (c.messagePart)) << run.output;
            EXPECT_FALSE (file ("failed.wav").exists());
        }
    }

    juce::TemporaryFile scratch;
};

// The rate, sample size and samples of a WAV file as read back.
struct Wav
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    juce::AudioBuffer<float> samples;
};

bool readWav (const juce::File& file, Wav& wav)
{
    juce::WavAudioFormat format;
    // The reader takes over the stream. With true, it also deletes the stream if the file is not a
    // WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return false;

    wav.sampleRate = reader->sampleRate;
    wav.bitsPerSample = (int) reader->bitsPerSample;
    // The buffer is sized to the whole file before reading, and the lengths are narrowed to int.
    wav.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Both channel flags are passed, so a stereo file fills both channels of the buffer.
    return reader->read (&wav.samples, 0, (int) reader->lengthInSamples, 0, true, true);
}

float peakBetween (const juce::AudioBuffer<float>& b, double fromSeconds, double toSeconds, double rate)
{
    // Times are truncated to sample indices, and the end is clamped to the buffer, so a window
    // past the end reads only what exists. Only channel 0 is measured.
    const int from = (int) (fromSeconds * rate);
    const int to = juce::jmin (b.getNumSamples(), (int) (toSeconds * rate));
    return b.getMagnitude (0, from, to - from);
}

} // namespace

TEST_F (RenderTool, RendersANoteWithSoundThenSilence)
{
    const auto out = file ("note.wav");
    auto args = common (out);
    // A3 starts at 0.25 s and plays for 0.5 s, so its release comes at 0.75 s.
    args.addArray ({ "--note", "A3:100:0.25:0.5", "--tail", "1.5", "--bits", "32" });

    const auto run = runRenderer (args);
    ASSERT_EQ (run.status, exitStatus::ok) << run.output;
    EXPECT_TRUE (run.output.isEmpty()) << "--quiet printed: " << run.output;

    Wav wav;
    ASSERT_TRUE (readWav (out, wav));
    EXPECT_EQ (wav.sampleRate, 44100.0);
    EXPECT_EQ (wav.bitsPerSample, 32);
    ASSERT_EQ (wav.samples.getNumChannels(), 2);
    // 0.75 s plus 1.5 s is 2.25 s, and 2.25 × 44100 is 99225 frames.
    EXPECT_EQ (wav.samples.getNumSamples(), 99225); // the last event at 0.75 s plus the 1.5 s tail

    // Nothing before the note, sound while it is held, silence long after its release.
    EXPECT_EQ (peakBetween (wav.samples, 0.0, 0.24, 44100.0), 0.0f);
    // The release begins at 0.75 s, so the 2.1 to 2.25 s window starts 1.35 s after it.
    EXPECT_GT (peakBetween (wav.samples, 0.3, 0.7, 44100.0), 0.01f);
    EXPECT_LT (peakBetween (wav.samples, 2.1, 2.25, 44100.0), 1.0e-4f);

    // The sound is the same in both channels: left and right must match at every sample.
    for (int i = 0; i < wav.samples.getNumSamples(); ++i)
        ASSERT_EQ (wav.samples.getSample (0, i), wav.samples.getSample (1, i)) << "sample " << i;
}

TEST_F (RenderTool, TheSameInputsGiveTheSameBytes)
{
    const auto midiFile = file ("song.mid");
    ASSERT_TRUE (korvane::test::writeMidiFile (midiFile, { { 0.0, 100.0 } },
                                               { { 48, 0.0, 1.0 }, { 55, 0.5, 1.0 }, { 60, 1.0, 2.0 } }));

    juce::MemoryBlock first, second;

    for (auto* name : { "first.wav", "second.wav" })
    {
        auto args = common (file (name));
        // Noise and an LFO are set so that any variation between runs would show. Equal files mean
        // the render is repeatable.
        args.addArray ({ midiFile.getFullPathName(), "-p", "voltype=90", "-p", "lfowave=5", "-p", "noise=40" });
        const auto run = runRenderer (args);
        ASSERT_EQ (run.status, exitStatus::ok) << run.output;
    }

    ASSERT_TRUE (file ("first.wav").loadFileAsData (first));
    ASSERT_TRUE (file ("second.wav").loadFileAsData (second));
    // More than 44 bytes, the size of a plain WAV header, so the file holds samples and not just a
    // header.
    EXPECT_GT (first.getSize(), 44u);
    EXPECT_TRUE (first == second) << "two renders of the same input differ";
}

TEST_F (RenderTool, SyncedLfoFollowsTheFileTempo)
{
    // The same note in seconds (two seconds from 0) at two tempos: the render is
    // the same while the LFO runs free and differs once it follows the tempo.
    const auto slow = file ("slow.mid");
    const auto fast = file ("fast.mid");
    ASSERT_TRUE (korvane::test::writeMidiFile (slow, { { 0.0, 60.0 } }, { { 57, 0.0, 2.0 } }));
    ASSERT_TRUE (korvane::test::writeMidiFile (fast, { { 0.0, 240.0 } }, { { 57, 0.0, 8.0 } }));

    auto render = [&] (const juce::File& midi, const char* sync, const char* name)
    {
        auto args = common (file (name));
        args.addArray ({ midi.getFullPathName(), "-p", juce::String ("synclfo=") + sync,
                         "-p", "lfopitch=100", "-p", "lforate=80" });
        const auto run = runRenderer (args);
        EXPECT_EQ (run.status, exitStatus::ok) << run.output;
        juce::MemoryBlock data;
        file (name).loadFileAsData (data);
        return data;
    };

    // With synclfo 0 the tempo must not matter. With 1 the LFO follows the file's tempo, and the
    // renders must differ.
    EXPECT_TRUE (render (slow, "0", "a.wav") == render (fast, "0", "b.wav"));
    EXPECT_FALSE (render (slow, "1", "c.wav") == render (fast, "1", "d.wav"));
}

TEST_F (RenderTool, BadInputFailsWithItsStatusAndWritesNothing)
{
    const auto garbage = file ("garbage.mid");
    ASSERT_TRUE (garbage.replaceWithText ("this is not a MIDI file"));

    const auto out = file ("out.wav");
    const auto missing = file ("missing.mid").getFullPathName();

    struct Case
    {
        juce::StringArray extra;
        int status;
        const char* messagePart;
    };

    // The statuses separate three kinds of failure: an input that is missing or is a folder, data
    // that cannot be parsed, and a bad command line.
    const Case cases[] = {
        { { missing }, exitStatus::noInput, "no such file" },
        { { scratch.getFile().getFullPathName() }, exitStatus::noInput, "is a folder" },
        { { garbage.getFullPathName() }, exitStatus::dataError, "is not a Standard MIDI File" },
        { { "-n", "60", "-p", "cutoff=3" }, exitStatus::usage, "unknown parameter 'cutoff'" },
        { { "-n", "60", "--rate", "44.1k" }, exitStatus::usage, "--rate needs a whole number" },
        { { "-n", "60", "--config-home", file ("nowhere").getFullPathName() }, exitStatus::noInput, "no such folder" },
    };

    for (const auto& c : cases)
    {
        // An existing output must survive a failed run untouched.
        ASSERT_TRUE (out.replaceWithText ("previous render"));

        auto args = common (out);
        args.addArray (c.extra);
        const auto run = runRenderer (args);

        EXPECT_EQ (run.status, c.status) << c.extra.joinIntoString (" ") << ": " << run.output;
        // Every message starts with the program's name.
        EXPECT_TRUE (run.output.startsWith ("korvane-render: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.messagePart)) << run.output;
        EXPECT_EQ (out.loadFileAsString(), "previous render") << c.extra.joinIntoString (" ");
        // Only out.wav may match. Any other name containing .wav would be left over from writing.
        EXPECT_EQ (scratch.getFile().getNumberOfChildFiles (juce::File::findFiles, "*.wav*"), 1)
            << "a temporary file was left behind";
    }

    // An output folder that does not exist.
    auto args = common (file ("no/such/folder/out.wav"));
    args.addArray ({ "-n", "60" });
    const auto run = runRenderer (args);
    // A missing output folder gives cannotCreate with its own message.
    EXPECT_EQ (run.status, exitStatus::cannotCreate) << run.output;
    EXPECT_TRUE (run.output.contains ("no such folder")) << run.output;
}

TEST_F (RenderTool, HelpDescribesTheOptionsAndStatuses)
{
    // --help succeeds and lists each option and the exit statuses.
    const auto run = runRenderer ({ "--help" });
    EXPECT_EQ (run.status, exitStatus::ok);

    for (auto* part : { "Usage: korvane-render", "--note", "--param", "--rate", "--block", "--bits",
                        "--tail", "--config-home", "--quiet", "Exit status" })
        EXPECT_TRUE (run.output.contains (part)) << part;

    const auto bad = runRenderer ({ "--nonsense" });
    EXPECT_EQ (bad.status, exitStatus::usage);
    // An unknown option is a usage error that points the user to --help.
    EXPECT_TRUE (bad.output.contains ("see --help")) << bad.output;
}

TEST_F (RenderTool, ChoosesProgramsByBankSlotAndName)
{
    // Bank 3 of the data folder holds one distinct program, "Bright Lead", in slot 5.
    struct Bank
    {
        // The bank is built on the heap, and writeBankFile takes its programs.
        korvane::BankPrograms programs;
    };

    auto bank = std::make_unique<Bank>();

    // Every slot starts as an initial record, and only slot 5 is changed below.
    for (int slot = 0; slot < korvane::programsPerBank; ++slot)
        bank->programs[slot] = korvane::makeInitProgram (slot);

    std::array<int, korvane::numParameters> values {};

    // Values start at each parameter's default, so the stored sound differs from the defaults only
    // in waveform1 and filterfreq.
    for (int i = 0; i < korvane::numParameters; ++i)
        values[(size_t) i] = korvane::parameterTable[i].defaultValue;

    values[korvane::param::waveform1] = 2;
    values[korvane::param::filterfreq] = 110;
    korvane::storeSoundInRecord (bank->programs[5], "Bright Lead", values);

    const auto dataFolder = configHome().getChildFile ("Brevant").getChildFile ("Korvane-bis");
    ASSERT_TRUE (dataFolder.createDirectory());
    // Bank 3 is written where the renderer looks for it. Bank 4's file holds text so that reading
    // it fails.
    ASSERT_EQ (korvane::writeBankFile (dataFolder.getChildFile (korvane::bankTable[3].fileName), true, bank->programs),
               korvane::BankWriteResult::Written);
    ASSERT_TRUE (dataFolder.getChildFile (korvane::bankTable[4].fileName).replaceWithText ("not a bank"));

    const auto startup = renderShortNote ({}, "startup.wav");
    const auto bySlot = renderShortNote ({ "--bank", "3", "--program", "5" }, "slot.wav");
    // The name is given in lower case and still finds 'Bright Lead'.
    const auto byName = renderShortNote ({ "--program-name", "bright lead" }, "name.wav");
    const auto neighbour = renderShortNote ({ "--bank", "3", "--program", "4" }, "neighbour.wav");

    EXPECT_FALSE (bySlot == startup);
    EXPECT_TRUE (byName == bySlot);
    EXPECT_TRUE (neighbour == startup); // an initial record sounds like the start-up program

    // Refusals: an unreadable bank, a name looked up in the wrong bank, a name no bank has, and a
    // bank number past 7.
    expectRefused ({
        { { "--bank", "4" }, exitStatus::dataError, "bank 4 cannot be read" },
        { { "--program-name", "Bright Lead", "--bank", "2" }, exitStatus::usage, "no program is named 'Bright Lead' in bank 2" },
        { { "--program-name", "Dark Lead" }, exitStatus::usage, "no program is named 'Dark Lead'" },
        { { "--bank", "8" }, exitStatus::usage, "--bank needs a whole number from 0 to 7" },
    });

    // The render worked on a copy: the data folder is exactly as it was.
    EXPECT_EQ (dataFolder.getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_EQ (dataFolder.getChildFile (korvane::bankTable[4].fileName).loadFileAsString(), "not a bank");
}

TEST_F (RenderTool, PlaysProgramAndFxpFiles)
{
    // An FXP program with a brighter filter and the square wave, and the record
    // the library's import makes of it saved as a program file: both must sound
    // the same, and unlike the start-up program.
    juce::MemoryBlock fxp (korvane::fxp::chunkEnd, true);
    // The block was zeroed when made, so only the fields set below are non-zero.
    auto* bytes = static_cast<char*> (fxp.getData());
    std::memcpy (bytes + korvane::fxp::identifierOffset, "Tevo", 4);
    std::memcpy (bytes + korvane::fxp::nameOffset, "Glass", 5);

    for (int i = 0; i < korvane::numParameters; ++i)
    {
        const auto& row = korvane::parameterTable[i];
        // FXP stores each parameter as a float from 0 to 1, so the default is divided by the
        // parameter's maximum.
        float value = (float) row.defaultValue / (float) row.maxValue;

        if (i == korvane::param::filterfreq)
            value = 0.9f;

        // 1.0 is the top of waveform1's range.
        if (i == korvane::param::waveform1)
            value = 1.0f;

        std::memcpy (bytes + korvane::fxp::valuesOffset + 4 * (size_t) i, &value, 4); // little-endian machine
    }

    const auto fxpFile = file ("glass.fxp");
    ASSERT_TRUE (fxpFile.replaceWithData (fxp.getData(), fxp.getSize()));

    // The library's import turns the same bytes into a record, which is saved as a program file
    // for the second render.
    const auto record = korvane::makeProgramFromFxp (fxp.getData(), fxp.getSize());
    ASSERT_TRUE (record.has_value());
    const auto programFile = file ("glass.KorvaneProgram");
    ASSERT_TRUE (korvane::writeProgramFile (programFile, *record));

    const auto startup = renderShortNote ({}, "startup.wav");
    const auto fromFxp = renderShortNote ({ "--program-file", fxpFile.getFullPathName() }, "fxp.wav");
    const auto fromProgram = renderShortNote ({ "--program-file", programFile.getFullPathName() }, "program.wav");

    EXPECT_FALSE (fromFxp == startup);
    // Playing the FXP directly must match playing the record its import makes.
    EXPECT_TRUE (fromFxp == fromProgram);

    const auto notAProgram = file ("notes.txt");
    ASSERT_TRUE (notAProgram.replaceWithText ("neither"));

    // Refusals: a missing file, a file of neither kind, and --program-file together with --bank.
    expectRefused ({
        { { "--program-file", file ("missing.fxp").getFullPathName() }, exitStatus::noInput, "no such file" },
        { { "--program-file", notAProgram.getFullPathName() }, exitStatus::dataError, "neither a program file nor an FXP program" },
        { { "--program-file", fxpFile.getFullPathName(), "--bank", "1" }, exitStatus::usage, "--program-file brings its own program" },
    });
}

TEST_F (RenderTool, InterruptedRenderLeavesNothingBehind)
{
    // Ten minutes of sixteen voices, interrupted after a second: the render stops
    // with 128 + SIGINT, and neither the output, its temporary file nor the
    // private data folder (in TMPDIR) remains.
    const auto outputFolder = file ("out");
    const auto temporaryFolder = file ("tmp");
    ASSERT_TRUE (outputFolder.createDirectory());
    ASSERT_TRUE (temporaryFolder.createDirectory());

    // The shell command quotes each argument in single quotes. TMPDIR points at the test's own
    // folder, so anything the renderer keeps there can be counted.
    juce::String command = "TMPDIR='" + temporaryFolder.getFullPathName() + "' '" + KORVANE_RENDER_EXE + "'";

    for (const auto& arg : common (outputFolder.getChildFile ("long.wav")))
        command << " '" << arg << "'";

    command << " -p maxvoices=16";

    // Sixteen notes three semitones apart, from 36 up to 81, each 600 s long, keep the render busy
    // well past the interrupt at one second.
    for (int i = 0; i < 16; ++i)
        command << " -n " << (36 + 3 * i) << ":100:0:600";

    juce::ChildProcess shell;
    ASSERT_TRUE (shell.start (juce::StringArray { "/bin/sh", "-c",
                                                  command + " & pid=$!; sleep 1; kill -INT $pid; wait $pid; echo \"status $?\"" }));
    const auto output = shell.readAllProcessOutput();
    shell.waitForProcessToFinish (120000);

    EXPECT_TRUE (output.contains ("korvane-render: interrupted; nothing written")) << output;
    // 130 is 128 plus 2, the number of SIGINT.
    EXPECT_TRUE (output.contains ("status 130")) << output;
    // Nothing may remain in either folder, not even an empty subfolder.
    EXPECT_EQ (outputFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (temporaryFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// A render starts with the output at its set level: a note at 0 s sounds as
// loud in its first milliseconds as the same note later on, and events apply
// at their own sample, so the block size does not change a sample.
TEST_F (RenderTool, StartsAtFullLevelAndAnyBlockSizeGivesTheSameSamples)
{
    // Each render uses a 0.2 s tail, 32-bit samples and the given block size, and the WAV is read
    // back.
    auto render = [&] (const juce::StringArray& notes, const char* block, const char* name)
    {
        auto args = common (file (name));
        args.addArray (notes);
        args.addArray ({ "--tail", "0.2", "--bits", "32", "-b", block });
        const auto run = runRenderer (args);
        EXPECT_EQ (run.status, exitStatus::ok) << run.output;
        Wav wav;
        EXPECT_TRUE (readWav (file (name), wav));
        return wav;
    };

    const auto atStart = render ({ "-n", "A3:100:0:0.3" }, "64", "start.wav");
    const auto later = render ({ "-n", "A3:100:0.5:0.3" }, "64", "later.wav");

    const auto rmsOver5ms = [] (const Wav& wav, double fromSeconds)
    {
        const int from = (int) (fromSeconds * wav.sampleRate);
        // 5 ms is 220 samples at 44100 Hz after truncation, measured on channel 0.
        return wav.samples.getRMSLevel (0, from, (int) (0.005 * wav.sampleRate));
    };

    const auto first = rmsOver5ms (atStart, 0.0);
    const auto second = rmsOver5ms (later, 0.5);
    ASSERT_GT (second, 0.001f);
    // The two levels must be within 0.5 dB: the first 5 ms of a render may be no quieter than the
    // same note later on.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (first / second), 0.0f, 0.5f)
        << "first 5 ms at " << first << ", the same note later at " << second;

    juce::MemoryBlock small, large;
    // 0.013 s is sample 573 and 0.1 s is sample 4410, and neither is a multiple of 64, so both
    // events fall inside blocks of 64. With 4096, the first falls in the first block and the
    // second in the next.
    const juce::StringArray twoNotes { "-n", "A3:100:0.013:0.3", "-n", "E4:90:0.1:0.2" };
    render (twoNotes, "64", "small.wav");
    render (twoNotes, "4096", "large.wav");
    ASSERT_TRUE (file ("small.wav").loadFileAsData (small));
    ASSERT_TRUE (file ("large.wav").loadFileAsData (large));
    EXPECT_TRUE (small == large) << "blocks of 64 and 4096 samples render differently";
}

// --scl and --kbm: twelve equal steps give the bytes of no tuning, a scale file
// and a mapping file move the pitch, and a malformed file is refused naming its line.
TEST_F (RenderTool, PlaysInTheTuningOfScaleAndMappingFiles)
{
    const auto write = [this] (const char* name, const char* text)
    {
        EXPECT_TRUE (file (name).replaceWithText (text));
        return file (name).getFullPathName();
    };

    // Twelve steps of 100 cents, closing at 2/1, equal the default tuning, so this render must
    // equal one with no scale.
    const auto equal = write ("12.scl", "12 equal\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n"
                                        "900.0\n1000.0\n1100.0\n2/1\n");
    const auto fifths = write ("fifths.scl", "fifths\n1\n3/2\n");
    // Map size 0, keys 0 to 127, middle key 60, and reference key 69 at 432 Hz.
    const auto at432 = write ("432.kbm", "0\n0\n127\n60\n69\n432\n0\n");

    const auto plain = renderShortNote ({}, "plain.wav");
    EXPECT_TRUE (renderShortNote ({ "--scl", equal }, "equal.wav") == plain);
    EXPECT_FALSE (renderShortNote ({ "--scl", fifths }, "fifths.wav") == plain);
    EXPECT_FALSE (renderShortNote ({ "--kbm", at432 }, "432.wav") == plain);

    expectRefused ({
        { { "--scl", write ("bad.scl", "bad\n2\n100.0\nhigh\n") }, exitStatus::dataError,
          "bad.scl, line 4: expected pitch 2 of 2" },
        { { "--scl", equal, "--kbm", write ("bad.kbm", "1\n0\n127\n60\n69\n440\n0\nx\n") }, exitStatus::dataError,
          "bad.kbm, the reference key 69 is unmapped (x)" },
        { { "--kbm", file ("absent.kbm").getFullPathName() }, exitStatus::noInput, "absent.kbm, the file cannot be read" },
        { { "--scl" }, exitStatus::usage, "--scl" },
    });
}
