#include "WavOutput.h"

#include <sys/stat.h>

namespace korvane::render
{

Failure WavOutput::open (const juce::File& target, double sampleRate, int bitsPerSample)
{
    std::unique_ptr<juce::AudioFormat> format;

    if (auto f = chooseOutputFormat (target, format); f.failed())
        return f;

    destination = findOutputDestination (target);
    const auto& file = destination.file;

    if (file.isDirectory())
        return { exitStatus::cannotCreate, "cannot write " + target.getFullPathName() + ": it is a folder" };

    if (destination.replaceWhole)
    {
        if (! file.getParentDirectory().isDirectory())
            return { exitStatus::cannotCreate, "cannot write " + target.getFullPathName() + ": no such folder" };

        temporary = std::make_unique<juce::TemporaryFile> (file, juce::TemporaryFile::useHiddenFile);
    }
    else
    {
        // A FIFO or a device cannot be replaced, and the header is only right
        // once the last sample is in: the file is finished aside, then copied.
        temporary = std::make_unique<juce::TemporaryFile> (format->getFileExtensions()[0]);
    }

    auto stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());

    if (! stream->openedOk())
        return { exitStatus::cannotCreate, "cannot write in " + temporary->getFile().getParentDirectory().getFullPathName()
                                               + ": " + stream->getStatus().getErrorMessage() };

    writer.reset (format->createWriterFor (stream.get(), sampleRate, 2, bitsPerSample, {}, 0));

    if (writer == nullptr)
        return { exitStatus::software, "cannot write a " + juce::String (bitsPerSample) + "-bit " + format->getFormatName() };

    stream.release(); // the writer owns it now

    // JUCE's AIFF writer has no flush (it says false); its write errors still show.
    flushReportsErrors = dynamic_cast<juce::WavAudioFormat*> (format.get()) != nullptr;
    return Failure::none();
}

bool WavOutput::write (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    return writer != nullptr && writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}

Failure WavOutput::commit()
{
    if (writer == nullptr || temporary == nullptr)
        return { exitStatus::software, "no output was opened" };

    const bool flushed = writer->flush() || ! flushReportsErrors;
    writer.reset(); // completes the header and closes the file

    if (! flushed)
        return { exitStatus::cannotCreate, "cannot write " + temporary->getFile().getFullPathName() };

    if (! destination.replaceWhole)
        return copyIntoStream (temporary->getFile(), destination.file);

    // The file replaced keeps its permission bits (a private file stays private).
    if (destination.exists)
        ::chmod (temporary->getFile().getFullPathName().toRawUTF8(), (mode_t) destination.permissions);

    if (! temporary->overwriteTargetFileWithTemporary())
        return { exitStatus::cannotCreate, "cannot write " + destination.file.getFullPathName() };

    return Failure::none();
}

} // namespace korvane::render
