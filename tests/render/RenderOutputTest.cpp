/*
 * End-to-end tests of where and how korvane-render writes its audio. Each render runs as a child
 * process through runRendererApart, so the bytes on standard output and the text on standard error
 * stay apart. The RenderOutput fixture gives every test a scratch folder with an empty config
 * folder passed as --config-home. Its render() adds quiet mode, a 0.1 s tail and, by default, a
 * 0.1 s note. The tests cover refusing outputs that resolve to an input, writing through links,
 * keeping permissions, FIFOs, standard output, a full device, the output's extension and a
 * terminal on standard output.
 */
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ExitStatus.h"
#include "render/RenderRun.h"
#include "render/RenderTestSupport.h"

using namespace korvane::render;
using korvane::test::runRendererApart;

namespace
{

/** A scratch folder with an empty data folder, and a short render into any output. */
class RenderOutput : public ::testing::Test
{
protected:
    // Both folders must exist before any render. --config-home names the config folder, and the
    // renderer's data folder, whose settings count as an input, sits below it.
    void SetUp() override
    {
        ASSERT_TRUE (scratch.getFile().createDirectory());
        ASSERT_TRUE (configHome().createDirectory());
    }

    juce::File file (const juce::String& name) const    { return scratch.getFile().getChildFile (name); }
    juce::File configHome() const                       { return file ("config"); }

    // Each test supplies the output and any extra inputs. The scratch folder also holds the
    // child's standard-error file.
    korvane::test::RenderRun render (const juce::String& output, juce::StringArray inputs = { "-n", "60:100:0:0.1" }) const
    {
        juce::StringArray args { "--config-home", configHome().getFullPathName(), "-q", "--tail", "0.1", "-o", output };
        args.addArray (inputs);
        return runRendererApart (args, scratch.getFile());
    }

    static std::unique_ptr<juce::AudioFormatReader> readAudio (juce::AudioFormat& format, const juce::MemoryBlock& bytes)
    {
        // The stream is given its own copy of the bytes, and the reader takes the stream. Passing
        // true also deletes the stream when the format does not recognise it, so a failed read
        // leaves nothing to free.
        return std::unique_ptr<juce::AudioFormatReader> (
            format.createReaderFor (new juce::MemoryInputStream (bytes, true), true));
    }

    static bool isWav (const juce::MemoryBlock& bytes)
    {
        juce::WavAudioFormat wav;
        auto reader = readAudio (wav, bytes);
        // 0.1 s of note plus a 0.1 s tail is about 8820 frames at 44100 Hz. More than 4000 stereo
        // frames shows a real render, not a header or the old text.
        return reader != nullptr && reader->numChannels == 2 && reader->lengthInSamples > 4000;
    }

    static mode_t modeOf (const juce::File& f)
    {
        // lstat does not follow a link, so a link, FIFO or device is reported as itself. info
        // starts zeroed.
        struct stat info {};
        ::lstat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode;
    }

    juce::TemporaryFile scratch;
};

} // namespace

// An output that is an input, whatever its name (a link to it, a path through
// ".."), is refused before anything is written, and the input stays as it was.
TEST_F (RenderOutput, RefusesToOverwriteAnInput)
{
    ASSERT_TRUE (korvane::test::writeMidiFile (file ("song.mid"), { { 0.0, 120.0 } }, { { 60, 0.0, 0.25 } }));
    ASSERT_TRUE (file ("sub").createDirectory());
    ASSERT_TRUE (file ("song.mid").createSymbolicLink (file ("song-link.wav"), true));
    ASSERT_TRUE (file ("song.mid").copyFileTo (file ("song.wav")));
    const auto dataFolder = configHome().getChildFile ("Brevant/Korvane-bis");
    ASSERT_TRUE (dataFolder.createDirectory());
    ASSERT_TRUE (dataFolder.getChildFile ("Settings.xml").replaceWithText ("<ALLSETTINGS/>"));
    ASSERT_TRUE (dataFolder.getChildFile ("Settings.xml").createSymbolicLink (file ("settings-link.wav"), true));

    juce::MemoryBlock before;
    file ("song.mid").loadFileAsData (before);

    struct Case { juce::String output; juce::StringArray inputs; };
    // Three disguises: a .wav-named link to the MIDI input; a path through sub/.. that reaches a
    // copy used as the input; and a link to the data folder's Settings.xml, which counts as input
    // even when the notes come from --note.
    const Case cases[] = {
        { file ("song-link.wav").getFullPathName(), { file ("song.mid").getFullPathName() } },
        { file ("sub").getFullPathName() + "/../song.wav", { file ("song.wav").getFullPathName() } },
        { file ("settings-link.wav").getFullPathName(), { "-n", "60" } },
    };

    for (const auto& c : cases)
    {
        const auto run = render (c.output, c.inputs);
        EXPECT_EQ (run.status, exitStatus::usage) << c.output << ": " << run.standardError;
        EXPECT_TRUE (run.standardError.contains ("it is the input")) << run.standardError;
    }

    juce::MemoryBlock after;
    file ("song.mid").loadFileAsData (after);
    // The input and the settings file keep their bytes, and the link is still a link, not a file
    // put in its place.
    EXPECT_EQ (after, before);
    EXPECT_EQ (dataFolder.getChildFile ("Settings.xml").loadFileAsString(), "<ALLSETTINGS/>");
    EXPECT_TRUE (file ("song-link.wav").isSymbolicLink());
}

// A link is written through to its target and stays a link; a file's
// permission bits stay; a new file is made.
TEST_F (RenderOutput, WritesThroughLinksAndKeepsPermissions)
{
    ASSERT_TRUE (file ("real.wav").replaceWithText ("old"));
    ASSERT_TRUE (file ("real.wav").createSymbolicLink (file ("link.wav"), true));
    ASSERT_TRUE (file ("private.wav").replaceWithText ("old"));
    // 0600 is not a usual default mode, so finding it after the render shows the mode was carried
    // over.
    ASSERT_EQ (::chmod (file ("private.wav").getFullPathName().toRawUTF8(), 0600), 0);

    for (const char* name : { "link.wav", "private.wav", "new.wav" })
    {
        const auto run = render (file (name).getFullPathName());
        EXPECT_EQ (run.status, exitStatus::ok) << name << ": " << run.standardError;
    }

    // The link still points at real.wav, which now holds a WAV instead of the text.
    EXPECT_TRUE (file ("link.wav").isSymbolicLink());
    juce::MemoryBlock real, privateBytes, fresh;
    file ("real.wav").loadFileAsData (real);
    file ("private.wav").loadFileAsData (privateBytes);
    file ("new.wav").loadFileAsData (fresh);
    EXPECT_TRUE (isWav (real));
    EXPECT_TRUE (isWav (privateBytes));
    EXPECT_TRUE (isWav (fresh));
    EXPECT_EQ (modeOf (file ("private.wav")) & 07777, (mode_t) 0600);
}

// What is not a regular file is written into, not replaced: a FIFO gets the
// whole WAV and stays a FIFO, "-" is standard output, and a full device
// reports the failure.
TEST_F (RenderOutput, WritesIntoFifosDevicesAndStandardOutput)
{
    const auto fifo = file ("pipe.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // The reader waits in its open until a writer comes; a renderer that
    // replaced the FIFO instead would leave it waiting for good.
    struct Reading
    {
        juce::MemoryBlock bytes;
        std::atomic<bool> done { false };
    };

    // The state is shared so that a reader thread still running after a detach has valid memory to
    // write into.
    auto reading = std::make_shared<Reading>();
    std::thread reader ([reading, path = fifo.getFullPathName()]
    {
        juce::FileInputStream in { juce::File (path) };
        in.readIntoMemoryBlock (reading->bytes);
        reading->done = true;
    });

    const auto toFifo = render (fifo.getFullPathName());
    EXPECT_EQ (toFifo.status, exitStatus::ok) << toFifo.standardError;
    EXPECT_TRUE (S_ISFIFO (modeOf (fifo))) << "the FIFO was replaced";

    // Waits at most 500 × 10 ms, five seconds, for the reader to reach end of file.
    for (int wait = 0; wait < 500 && ! reading->done; ++wait)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    if (! reading->done)
    {
        ADD_FAILURE() << "nothing was written into the FIFO";
        // Joining would block for good on a reader still stuck in its open, so the thread is let
        // go.
        reader.detach();
    }
    else
    {
        reader.join();
        EXPECT_TRUE (isWav (reading->bytes));
    }

    const auto toStdout = render ("-");
    EXPECT_EQ (toStdout.status, exitStatus::ok) << toStdout.standardError;
    EXPECT_TRUE (isWav (toStdout.standardOutput));
    // "-" names standard output, so no file of that name may appear.
    EXPECT_FALSE (file ("-").exists());

    juce::MemoryBlock newFile;
    // A file render of the same note gives the bytes to compare standard output with.
    ASSERT_EQ (render (file ("same.wav").getFullPathName()).status, exitStatus::ok);
    file ("same.wav").loadFileAsData (newFile);
    EXPECT_EQ (toStdout.standardOutput, newFile) << "standard output gets the bytes a file gets";

    // Runs only where /dev/full exists as a character device. Every write to it fails with no
    // space, so the renderer must report a create failure, not success.
    if (S_ISCHR (modeOf (juce::File ("/dev/full"))))
    {
        const auto toFull = render ("/dev/full");
        EXPECT_EQ (toFull.status, exitStatus::cannotCreate) << toFull.standardError;
        EXPECT_TRUE (toFull.standardError.contains ("No space left")) << toFull.standardError;
        EXPECT_TRUE (S_ISCHR (modeOf (juce::File ("/dev/full")))) << "/dev/full must stay a device";
    }
}

// The name's extension chooses the format: WAV, AIFF, or a refusal with a
// usage status and nothing written.
TEST_F (RenderOutput, ExtensionChoosesTheFormatOrIsRefused)
{
    // An upper-case extension is still taken as WAV.
    ASSERT_EQ (render (file ("upper.WAV").getFullPathName()).status, exitStatus::ok);
    juce::MemoryBlock wavBytes;
    file ("upper.WAV").loadFileAsData (wavBytes);
    EXPECT_TRUE (isWav (wavBytes));

    for (const char* name : { "out.aiff", "out.aif" })
    {
        // Both AIFF spellings must give a stereo file that the AIFF reader accepts. These renders
        // ask for 16 bits.
        const auto run = render (file (name).getFullPathName(), { "-n", "60:100:0:0.1", "--bits", "16" });
        EXPECT_EQ (run.status, exitStatus::ok) << name << ": " << run.standardError;
        juce::MemoryBlock bytes;
        file (name).loadFileAsData (bytes);
        juce::AiffAudioFormat aiff;
        auto reader = readAudio (aiff, bytes);
        ASSERT_NE (reader, nullptr) << name;
        EXPECT_EQ (reader->numChannels, 2u);
    }

    // An unsupported audio format and a MIDI name are refused alike, and no file is made.
    for (const char* name : { "out.mp3", "out.flac", "song.mid" })
    {
        const auto run = render (file (name).getFullPathName());
        EXPECT_EQ (run.status, exitStatus::usage) << name;
        EXPECT_TRUE (run.standardError.contains ("only WAV")) << run.standardError;
        EXPECT_FALSE (file (name).exists()) << name;
    }
}

// Standard output on a terminal gets no audio data: the render is refused with
// a usage status and a hint, before anything is rendered.
TEST_F (RenderOutput, RefusesToWriteAudioToATerminal)
{
    const std::string config = configHome().getFullPathName().toStdString();
    // args owns the strings, so it must outlive argv, which only points into them. execv needs the
    // list to end with nullptr.
    std::vector<std::string> args { KORVANE_RENDER_EXE, "--config-home", config, "-q", "-o", "-", "-n", "60" };
    std::vector<char*> argv;

    for (auto& a : args)
        argv.push_back (a.data());

    argv.push_back (nullptr);

    int terminal = -1;
    // forkpty runs the child with a new pseudo-terminal as its standard input, output and error,
    // and gives the parent the other end in terminal.
    const pid_t child = ::forkpty (&terminal, nullptr, nullptr, nullptr);
    ASSERT_NE (child, -1);

    // In the child, execv replaces the process. Only if it fails does _exit(127) end the child,
    // without running the test framework's exit handlers.
    if (child == 0)
    {
        ::execv (argv[0], argv.data());
        ::_exit (127);
    }

    std::string shown;
    char block[4096];

    // Collects everything the child shows until reading the terminal returns 0 or an error, which
    // happens once the child has gone.
    for (ssize_t got; (got = ::read (terminal, block, sizeof (block))) > 0;)
        shown.append (block, (size_t) got);

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ::close (terminal);

    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), exitStatus::usage) << shown;
    EXPECT_NE (shown.find ("not written to a terminal"), std::string::npos) << shown;
    // A WAV stream starts with RIFF, so finding no RIFF shows no audio reached the terminal.
    EXPECT_EQ (shown.find ("RIFF"), std::string::npos) << "audio data reached the terminal";
}
