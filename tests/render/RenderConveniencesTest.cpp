// What korvane-render does for a user beyond playing what it is given: the
// tail that lasts until the sound has died away, notes a MIDI file leaves on,
// bank selects in a MIDI file, the program list and parameters by name.

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

#include "ExitStatus.h"
#include "RenderOptions.h"
#include "library/BankFile.h"
#include "library/BankTable.h"
#include "engine/ParameterInfo.h"

using namespace korvane::render;

namespace
{

// A failed start in runRenderer returns this as constructed: status -1 and empty output.
struct RunResult
{
    int status = -1;
    juce::String output; // standard output and error together
};

RunResult runRenderer (const juce::StringArray& args)
{
    // KORVANE_RENDER_EXE is a compile-time macro holding the renderer's path; the arguments follow
    // it.
    juce::StringArray command { KORVANE_RENDER_EXE };
    command.addArray (args);
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    RunResult result;
    // All of the child's output is read first, so the wait after it, capped at 120 s, normally
    // returns at once.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    result.status = (int) process.getExitCode();
    return result;
}

/** The left channel of a WAV file (the renderer writes the same on both). */
std::vector<float> readLeftChannel (const juce::File& file)
{
    juce::WavAudioFormat format;
    // release() hands the stream's ownership to the reader, which the second argument lets delete
    // it if opening fails.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));

    // A missing or unreadable file gives an empty vector, which the size checks in the tests then
    // catch.
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    // Only channel 0 is copied; the other channel is read but dropped.
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
}

// Peak absolute value over [from, to), with to clamped to the vector's size. When from is at or
// past the end, the result is 0.
float peakOf (const std::vector<float>& x, size_t from, size_t to)
{
    float peak = 0.0f;

    for (size_t i = from; i < std::min (to, x.size()); ++i)
        peak = std::max (peak, std::abs (x[i]));

    return peak;
}

class RenderConveniences : public ::testing::Test
{
protected:
    // ASSERT in SetUp stops the test before any render runs, when the scratch or config folder
    // cannot be made.
    void SetUp() override
    {
        ASSERT_TRUE (scratch.getFile().createDirectory());
        ASSERT_TRUE (configHome().createDirectory());
    }

    juce::File file (const char* name) const    { return scratch.getFile().getChildFile (name); }
    // The renderer is pointed here with --config-home, so no run reads or fills a user's own data
    // folder.
    juce::File configHome() const               { return file ("config"); }

    /** Runs the renderer on the private data folder into the named output (32-bit float). */
    RunResult render (const char* output, const juce::StringArray& args) const
    {
        // Every run is quiet and writes 32-bit float WAV into the scratch folder, so renders can
        // be compared sample for sample. Arguments given by the test come after these.
        juce::StringArray all { "--config-home", configHome().getFullPathName(), "-q", "--bits", "32",
                                "-o", file (output).getFullPathName() };
        all.addArray (args);
        return runRenderer (all);
    }

    /** Writes a MIDI file of the given channel messages, stamped in quarter notes at 120 BPM. */
    juce::File writeMidi (const char* name, std::initializer_list<std::pair<double, juce::MidiMessage>> messages) const
    {
        juce::MidiMessageSequence track;

        for (const auto& [quarters, message] : messages)
            track.addEvent (juce::MidiMessage (message).withTimeStamp (quarters * 480.0));

        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (track);
        juce::FileOutputStream out (file (name));
        // Written as a format-1 file. EXPECT, not ASSERT, because this function returns a value.
        EXPECT_TRUE (out.openedOk() && midi.writeTo (out, 1));
        return file (name);
    }

    juce::TemporaryFile scratch;
};

constexpr double rate = 44100.0;
// -90 dBFS as a linear amplitude: 10^(-4.5), about 3.16e-5.
const float silenceLevel = std::pow (10.0f, -90.0f / 20.0f);

} // namespace

TEST_F (RenderConveniences, TheDefaultTailLastsUntilTheSoundHasDiedAway)
{
    // A half-second note with a short release, and with a release of seconds.
    ASSERT_EQ (render ("short.wav", { "-n", "C3:100:0:0.5" }).status, exitStatus::ok);
    // A decay1 of 90 gives the release of seconds described above.
    ASSERT_EQ (render ("long.wav", { "-n", "C3:100:0:0.5", "-p", "decay1=90" }).status, exitStatus::ok);

    const auto shortRelease = readLeftChannel (file ("short.wav"));
    const auto longRelease = readLeftChannel (file ("long.wav"));
    // 11025 samples at 44100 Hz.
    const auto quietRun = (size_t) (0.25 * rate);

    for (const auto* x : { &shortRelease, &longRelease })
    {
        // Guarantees that size - quietRun - 64 cannot wrap round below zero: 33075 samples is more
        // than 11025 + 64.
        ASSERT_GT (x->size(), (size_t) (0.75 * rate));
        // It ends with a quarter of a second below -90 dBFS, right after the last louder sample.
        EXPECT_LT (peakOf (*x, x->size() - quietRun, x->size()), silenceLevel);
        // At least one of the 64 samples just before the quiet run is at or above -90 dBFS, so the
        // render stops as soon as a quarter second of silence has passed, not later.
        EXPECT_GE (peakOf (*x, x->size() - quietRun - 64, x->size() - quietRun), silenceLevel);
    }

    // Under 66150 samples; the long release must pass 132300.
    EXPECT_LT (shortRelease.size(), (size_t) (1.5 * rate));
    EXPECT_GT (longRelease.size(), (size_t) (3.0 * rate)) << "the long release was cut";

    // A fixed tail keeps its length.
    ASSERT_EQ (render ("fixed.wav", { "-n", "C3:100:0:0.5", "-p", "decay1=90", "--tail", "1" }).status, exitStatus::ok);
    // 0.5 s of note plus a 1 s tail is exactly 66150 samples, however long the release would ring.
    EXPECT_EQ (readLeftChannel (file ("fixed.wav")).size(), (size_t) (1.5 * rate));
}

TEST_F (RenderConveniences, NotesLeftOnAtTheEndOfAMidiFileAreReleasedThereWithAWarning)
{
    // C4 has its note-off, E4 and G4 do not; the file ends with the tempo
    // track's last event at four quarters (2 s).
    const auto leftOn = writeMidi ("left-on.mid", {
        { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 1.0, juce::MidiMessage::noteOff (1, 60) },
        { 1.0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) },
        { 1.0, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100) },
        { 4.0, juce::MidiMessage::controllerEvent (1, 7, 100) },
    });

    // A bare path argument is taken as the MIDI file to render.
    const auto run = render ("left-on.wav", { leftOn.getFullPathName() });
    ASSERT_EQ (run.status, exitStatus::ok) << run.output;
    // 2.000 s is the controller event's four quarters at 120 BPM. The held notes are named in key
    // order.
    EXPECT_TRUE (run.output.contains ("warning: 2 notes are still held at the end of left-on.mid and released there, at 2.000 s: E4, G4"))
        << run.output;

    const auto x = readLeftChannel (file ("left-on.wav"));
    // The notes still sound between 1.5 s and 2 s, so they were not cut at the last note-off.
    EXPECT_GT (peakOf (x, (size_t) (1.5 * rate), (size_t) (2.0 * rate)), 0.01f) << "the held notes sound until the end";
    // Held notes never released would ring past 4 s; released at 2 s, the render ends sooner.
    EXPECT_LT (x.size(), (size_t) (4.0 * rate)) << "the held notes were not released";

    // A file without notes renders, and says so.
    const auto empty = writeMidi ("empty.mid", { { 2.0, juce::MidiMessage::controllerEvent (1, 7, 100) } });
    const auto emptyRun = render ("empty.wav", { empty.getFullPathName() });
    EXPECT_EQ (emptyRun.status, exitStatus::ok) << emptyRun.output;
    EXPECT_TRUE (emptyRun.output.contains ("warning: empty.mid has no notes")) << emptyRun.output;

    // A complete file gives no warning.
    const auto complete = writeMidi ("complete.mid", { { 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                                       { 1.0, juce::MidiMessage::noteOff (1, 60) } });
    const auto completeRun = render ("complete.wav", { complete.getFullPathName() });
    EXPECT_EQ (completeRun.status, exitStatus::ok);
    // With -q and nothing to warn about, the renderer prints nothing at all.
    EXPECT_TRUE (completeRun.output.isEmpty()) << completeRun.output;
}

TEST_F (RenderConveniences, ABankSelectInAMidiFileLoadsThatBankForTheProgramChangeAfterIt)
{
    // Bank 3 of the data folder holds a bright square in slot 0; bank 0's slot
    // 0, the start-up program, is the initial record.
    struct Bank
    {
        korvane::BankPrograms programs;
    };

    auto bank = std::make_unique<Bank>();

    // Every slot starts as an initial record; only slot 0 is changed below.
    for (int slot = 0; slot < korvane::programsPerBank; ++slot)
        bank->programs[slot] = korvane::makeInitProgram (slot);

    std::array<int, korvane::numParameters> values {};

    for (int i = 0; i < korvane::numParameters; ++i)
        values[(size_t) i] = korvane::parameterTable[i].defaultValue;

    values[korvane::param::waveform1] = 2;
    values[korvane::param::filterfreq] = 110;
    korvane::storeSoundInRecord (bank->programs[0], "Bright Square", values);

    // The renderer's data folder under the private config home.
    const auto dataFolder = configHome().getChildFile ("Brevant").getChildFile ("Korvane-bis");
    ASSERT_TRUE (dataFolder.createDirectory());
    // Written as bank 3's file, so that a bank select of 3 finds this bank.
    ASSERT_EQ (korvane::writeBankFile (dataFolder.getChildFile (korvane::bankTable[3].fileName), true, bank->programs),
               korvane::BankWriteResult::Written);

    const auto note = [] (bool on)
    { return on ? juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, 48); };

    // Program change 0 is the slot already current: after a bank select it
    // still applies, from the new bank.
    const auto selected = writeMidi ("selected.mid", { { 0.0, juce::MidiMessage::controllerEvent (1, 0, 3) },
                                                       { 0.0, juce::MidiMessage::programChange (1, 0) },
                                                       { 0.0, note (true) }, { 1.0, note (false) } });
    const auto plain = writeMidi ("plain.mid", { { 0.0, note (true) }, { 1.0, note (false) } });

    ASSERT_EQ (render ("selected.wav", { selected.getFullPathName() }).status, exitStatus::ok);
    ASSERT_EQ (render ("chosen.wav", { plain.getFullPathName(), "--bank", "3", "--program", "0" }).status, exitStatus::ok);
    ASSERT_EQ (render ("startup.wav", { plain.getFullPathName() }).status, exitStatus::ok);

    const auto bySelect = readLeftChannel (file ("selected.wav"));
    // Bank select in the file and --bank 3 --program 0 on the command line must render exactly the
    // same samples.
    EXPECT_EQ (bySelect, readLeftChannel (file ("chosen.wav")));
    // It must also differ from the start-up program, proving that the bank's sound was applied.
    EXPECT_NE (bySelect, readLeftChannel (file ("startup.wav")));

    // A bank that is not there is reported and leaves the sound as it was.
    const auto missing = writeMidi ("missing.mid", { { 0.0, juce::MidiMessage::controllerEvent (1, 0, 9) },
                                                     { 0.0, juce::MidiMessage::programChange (1, 0) },
                                                     { 0.0, note (true) }, { 1.0, note (false) } });
    const auto run = render ("missing.wav", { missing.getFullPathName() });
    EXPECT_EQ (run.status, exitStatus::ok);
    // Bank 9 is outside 0 to 7. The warning is printed and the render still succeeds.
    EXPECT_TRUE (run.output.contains ("warning: bank select 9 ignored: the banks are 0 to 7")) << run.output;
    // The output equals the start-up render: the program change after the refused select did not
    // take a slot from another bank.
    EXPECT_EQ (readLeftChannel (file ("missing.wav")), readLeftChannel (file ("startup.wav")));
}

TEST_F (RenderConveniences, ListProgramsNamesTheBanksAndLeavesOutInitialRecordsUnlessAskedFor)
{
    // The empty data folder is filled with the shipped factory banks.
    const auto list = [&] (const juce::StringArray& extra)
    {
        juce::StringArray args { "--config-home", configHome().getFullPathName(), "--list-programs" };
        args.addArray (extra);
        const auto run = runRenderer (args);
        EXPECT_EQ (run.status, exitStatus::ok) << run.output;
        // Trailing whitespace is trimmed so the last line of output does not produce an empty
        // entry.
        return juce::StringArray::fromLines (run.output.trimEnd());
    };

    const auto designed = list ({});

    for (int b = 0; b < korvane::numBanks; ++b)
        EXPECT_TRUE (designed.contains ("Bank " + juce::String (b) + ": "
                                        + juce::String (korvane::bankTable[b].menuName).trimCharactersAtStart ("-")))
            << designed.joinIntoString ("\n");

    for (const auto& line : designed)
        EXPECT_FALSE (line.endsWith (" Init Program")) << line;

    EXPECT_TRUE (designed.contains ("  (only \"Init Program\" slots; --all lists them)")) << "the user bank ships empty";
    // 7 factory banks of at least 32 programs is 224 lines, plus the 8 bank lines.
    EXPECT_GE (designed.size(), 7 * 32 + 8) << "32 designed programs per factory bank, and the bank lines";

    const auto all = list ({ "--all" });
    // With --all, every bank gives one header line and one line for each of its slots.
    EXPECT_EQ (all.size(), 8 * (1 + korvane::programsPerBank));
    EXPECT_TRUE (all.contains ("7 127 Init Program"));

    // --all given without --list-programs is a usage error, even with a note and an output set.
    const auto stray = runRenderer ({ "--all", "-n", "60", "-o", file ("x.wav").getFullPathName() });
    EXPECT_EQ (stray.status, exitStatus::usage);
    EXPECT_TRUE (stray.output.contains ("--all goes with --list-programs")) << stray.output;

    const auto leads = list ({ "--bank", "2" });
    ASSERT_FALSE (leads.isEmpty());
    EXPECT_EQ (leads[0], "Bank 2: Leads");

    // Restricted to bank 2, every program line after the header begins with the bank number.
    for (int i = 1; i < leads.size(); ++i)
        EXPECT_TRUE (leads[i].startsWith ("2 ")) << leads[i];
}

TEST (RenderParameterNames, ParametersAreFoundByIdOrDisplayNameInAnyCase)
{
    const std::pair<const char*, int> found[] = {
        { "glide=1", korvane::param::glide },
        { "Glide Amt=1", korvane::param::glide },
        { "glide amt=1", korvane::param::glide },
        { "VOLUME=1", korvane::param::volume },
        { "Frequency=1", korvane::param::filterfreq },
        { "filterkeytrack=1", korvane::param::filterkt },
    };

    for (const auto& [text, index] : found)
    {
        RenderOptions options;
        // Parsed in this process, with no renderer started; each -p must give exactly one
        // parameter with value 1.
        const auto f = parseArguments ({ "-o", "x.wav", "-n", "60", "-p", text }, options);
        ASSERT_FALSE (f.failed()) << text << ": " << f.message;
        ASSERT_EQ (options.parameters.size(), 1u);
        EXPECT_EQ (options.parameters[0].index, index) << text;
        EXPECT_EQ (options.parameters[0].value, 1) << text;
    }

    // Near misses list their close matches. A name matching nothing points to --list-parameters.
    // startsWith leaves room for any text that follows.
    const std::pair<const char*, const char*> refused[] = {
        { "Glide Amount=4", "unknown parameter 'Glide Amount'; close matches: glide (Glide Amt)" },
        { "volum=4", "unknown parameter 'volum'; close matches: volume (Volume)" },
        { "wobble=4", "unknown parameter 'wobble' (--list-parameters shows them)" },
    };

    for (const auto& [text, message] : refused)
    {
        RenderOptions options;
        const auto f = parseArguments ({ "-o", "x.wav", "-n", "60", "-p", text }, options);
        EXPECT_EQ (f.status, exitStatus::usage) << text;
        EXPECT_TRUE (f.message.startsWith (message)) << f.message;
    }
}
