#include "WavOutput.h"

namespace korvane::render
{

Failure WavOutput::open (const juce::File& target, double sampleRate, int bitsPerSample)
{
    if (target.isDirectory())
        return { exitStatus::cannotCreate, "cannot write " + target.getFullPathName() + ": it is a folder" };

    if (! target.getParentDirectory().isDirectory())
        return { exitStatus::cannotCreate, "cannot write " + target.getFullPathName() + ": no such folder" };

    temporary = std::make_unique<juce::TemporaryFile> (target, juce::TemporaryFile::useHiddenFile);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());

    if (! stream->openedOk())
        return { exitStatus::cannotCreate, "cannot write in " + target.getParentDirectory().getFullPathName()
                                               + ": " + stream->getStatus().getErrorMessage() };

    juce::WavAudioFormat wav;
    writer.reset (wav.createWriterFor (stream.get(), sampleRate, 2, bitsPerSample, {}, 0));

    if (writer == nullptr)
        return { exitStatus::software, "cannot write a " + juce::String (bitsPerSample) + "-bit WAV file" };

    stream.release(); // the writer owns it now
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

    const bool flushed = writer->flush();
    writer.reset(); // completes the header and closes the file

    if (! flushed || ! temporary->overwriteTargetFileWithTemporary())
        return { exitStatus::cannotCreate, "cannot write " + temporary->getTargetFile().getFullPathName() };

    return Failure::none();
}

} // namespace korvane::render
