/*
 * Reads and writes program files, which are one Program record stored byte for byte. It also
 * applies the program file chooser's extension rules. readProgramImage checks the exact size and
 * one of two tags before copying the bytes. loadProgramFile checks the file's size before reading
 * it, then passes the bytes on. loadProgramOrFxpFile falls back to FXP import when the
 * program-file checks fail.
 */
#include "ProgramFiles.h"

#include <cstring>

#include "FxpImport.h"
#include "WholeFileWrite.h"

namespace korvane
{

std::optional<Program> readProgramImage (const void* data, std::size_t size) noexcept
{
    if (data == nullptr || size != programFileSize)
        return std::nullopt;

    const auto* tag = static_cast<const char*> (data);

    if (std::memcmp (tag, "kVrn", 4) != 0 && std::memcmp (tag, "6Vrn", 4) != 0)
        return std::nullopt;

    Program record;
    // The raw bytes become the record, so the record's memory layout is the file format.
    std::memcpy (&record, data, programFileSize);
    return record;
}

std::optional<Program> loadProgramFile (const juce::File& file)
{
    // Files of any other size are refused before any of their contents are read.
    if (file == juce::File() || ! file.existsAsFile() || file.getSize() != (juce::int64) programFileSize)
        return std::nullopt;

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return std::nullopt;

    // A file that changed size since it was measured is refused.
    return readProgramImage (data.getData(), data.getSize());
}

bool writeProgramFile (const juce::File& file, const Program& record)
{
    return writeWholeFile (file, &record, sizeof (record));
}

std::optional<Program> loadProgramOrFxpFile (const juce::File& file)
{
    if (auto record = loadProgramFile (file))
        return record;

    return loadFxpFile (file);
}

//==============================================================================
juce::File withProgramFileExtension (const juce::File& chosen)
{
    if (chosen == juce::File())
        return {};

    const auto path = chosen.getFullPathName();

    // A name such as "pad.korvaneprogram" is kept unchanged.
    if (path.endsWithIgnoreCase (programFileExtension))
        return chosen;

    // "pad" becomes "pad.KorvaneProgram", and "pad.fxp" becomes "pad.fxp.KorvaneProgram".
    return juce::File (path + programFileExtension);
}

bool isFxpFile (const juce::File& chosen)
{
    // getFileExtension includes the dot, and the comparison is case-sensitive.
    return chosen.getFileExtension() == ".fxp";
}

} // namespace korvane
