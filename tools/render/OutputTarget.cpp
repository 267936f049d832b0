/*
 * Helpers that decide where and how a render's audio is written. They pick the format from the
 * output's extension and refuse a terminal or an output that is one of the inputs. They also
 * decide whether the destination is replaced whole or written into as a stream. Standard output is
 * the path /dev/stdout and is recognised by equality throughout. copyIntoStream is the last step
 * for destinations that are not regular files: it copies a finished temporary file with plain
 * POSIX reads and writes.
 */
#include "OutputTarget.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::render
{

namespace
{
    bool sameFile (const struct stat& a, const struct stat& b)
    {
        // Device and inode together identify a file, so two paths or links to one file compare
        // equal.
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }

    juce::String systemError()
    {
        // Reads errno, so it must be called right after the failing call, before anything else can
        // change it.
        return juce::String (std::strerror (errno));
    }

    /** The path a chain of symbolic links ends at (the path itself if it is none);
        the end need not exist. */
    juce::File followLinks (juce::File file)
    {
        // At most 40 links are followed, so a loop of links ends; a relative target is taken from
        // the link's own folder.
        for (int depth = 0; depth < 40 && file.isSymbolicLink(); ++depth)
        {
            const auto target = file.getNativeLinkedTarget();

            // An empty target ends the walk at the current link.
            if (target.isEmpty())
                break;

            file = file.getParentDirectory().getChildFile (target);
        }

        return file;
    }
}

const juce::File& standardOutput()
{
    // A function-local static gives one shared File, created on first use.
    static const juce::File file ("/dev/stdout");
    return file;
}

juce::File outputFileNamed (const juce::String& name)
{
    return name == "-" ? standardOutput() : juce::File::getCurrentWorkingDirectory().getChildFile (name);
}

Failure chooseOutputFormat (const juce::File& output, std::unique_ptr<juce::AudioFormat>& format)
{
    const auto extension = output.getFileExtension().toLowerCase();

    // Standard output is always WAV, whatever its name. The extension is compared in lower case,
    // so ".WAV" and ".Aiff" pass.
    if (output == standardOutput() || extension.isEmpty() || extension == ".wav")
        format = std::make_unique<juce::WavAudioFormat>();
    else if (extension == ".aif" || extension == ".aiff")
        format = std::make_unique<juce::AiffAudioFormat>();
    else
        return { exitStatus::usage, "cannot write " + output.getFileName() + ": only WAV (.wav) and AIFF (.aif, .aiff) "
                                        "files are written" };

    return Failure::none();
}

Failure refuseAudioOnTerminal (const juce::File& output)
{
    // isatty returns 1 only for a terminal; a pipe or a redirect to a file gives 0.
    if (output == standardOutput() && ::isatty (STDOUT_FILENO) == 1)
        return { exitStatus::usage, "audio data not written to a terminal: redirect standard output "
                                    "(-o - > FILE) or pipe it to a program" };

    return Failure::none();
}

Failure refuseOutputThatIsAnInput (const juce::File& output, const juce::Array<juce::File>& inputFiles,
                                   const juce::File& dataFolder)
{
    struct stat out {};

    // An output that stat cannot find does not exist yet, so it cannot be an input.
    if (output == standardOutput() || ::stat (output.getFullPathName().toRawUTF8(), &out) != 0)
        return Failure::none();

    auto inputs = inputFiles;

    // Every file below the data folder, at any depth, counts as an input.
    if (dataFolder.isDirectory())
        inputs.addArray (dataFolder.findChildFiles (juce::File::findFiles, true));

    for (const auto& input : inputs)
    {
        struct stat in {};

        // Default Files and inputs that stat cannot find are skipped.
        if (input != juce::File() && ::stat (input.getFullPathName().toRawUTF8(), &in) == 0 && sameFile (in, out))
            return { exitStatus::usage, "cannot write " + output.getFullPathName() + ": it is the input "
                                            + input.getFullPathName() };
    }

    return Failure::none();
}

OutputDestination findOutputDestination (const juce::File& output)
{
    OutputDestination destination;
    destination.file = output == standardOutput() ? output : followLinks (output);

    struct stat info {};

    if (::stat (destination.file.getFullPathName().toRawUTF8(), &info) == 0)
    {
        destination.exists = true;
        // Only a regular file is replaced whole; a FIFO or a device is written straight into.
        destination.replaceWhole = S_ISREG (info.st_mode) && output != standardOutput();
        // The mask 07777 keeps the permission bits, including setuid, setgid and sticky, and drops
        // the file type.
        destination.permissions = (unsigned int) (info.st_mode & 07777);
    }
    else
    {
        // A path that does not exist yet becomes a new file, written whole.
        destination.replaceWhole = output != standardOutput();
    }

    return destination;
}

Failure copyIntoStream (const juce::File& source, const juce::File& destination)
{
    const bool toStandardOutput = destination == standardOutput();
    // O_WRONLY has no O_CREAT or O_TRUNC, so the destination must already exist and is written
    // from its start.
    const int out = toStandardOutput ? STDOUT_FILENO : ::open (destination.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
    const auto name = toStandardOutput ? juce::String ("standard output") : destination.getFullPathName();

    if (out < 0)
        return { exitStatus::cannotCreate, "cannot write " + name + ": " + systemError() };

    const int in = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    Failure failure;

    if (in < 0)
        failure = { exitStatus::software, "cannot read back " + source.getFullPathName() + ": " + systemError() };

    char block[65536];

    while (in >= 0 && ! failure.failed())
    {
        const ssize_t got = ::read (in, block, sizeof (block));

        // A read of 0 bytes is the end of the file.
        if (got == 0)
            break;

        if (got < 0)
        {
            // EINTR retries the read; any other error ends the loop through failure.
            if (errno != EINTR)
                failure = { exitStatus::software, "cannot read back " + source.getFullPathName() + ": " + systemError() };

            continue;
        }

        for (ssize_t done = 0; done < got && ! failure.failed();)
        {
            // write may put fewer bytes than asked, so this loops until the block is out; a write
            // of 0 bytes or one interrupted by EINTR is tried again.
            const ssize_t put = ::write (out, block + done, (size_t) (got - done));

            if (put > 0)
                done += put;
            else if (put < 0 && errno != EINTR)
                failure = { exitStatus::cannotCreate, "cannot write " + name + ": " + systemError() };
        }
    }

    if (in >= 0)
        ::close (in);

    // Standard output is left open. A failing close is reported only when nothing failed earlier,
    // so the first error is the one returned.
    if (! toStandardOutput && ::close (out) != 0 && ! failure.failed())
        failure = { exitStatus::cannotCreate, "cannot write " + name + ": " + systemError() };

    return failure;
}

} // namespace korvane::render
