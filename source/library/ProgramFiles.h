#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

#include "ProgramRecord.h"

namespace korvane
{

/** A program file is one record and nothing else. */
constexpr std::size_t programFileSize = sizeof (Program);

/** The extension of program files. */
constexpr const char* programFileExtension = ".KorvaneProgram";

/** A program file image: exactly programFileSize bytes whose tag is "kVrn" or
    "6Vrn". Anything else gives nothing. */
std::optional<Program> readProgramImage (const void* data, std::size_t size) noexcept;

/** Reads the program file at file; nothing for a missing, unreadable or
    directory path, a file of any size but programFileSize, or a wrong tag. */
std::optional<Program> loadProgramFile (const juce::File& file);

/** Writes record as a program file, byte for byte, whole or not at all (a
    failed write leaves any former file as it was). */
bool writeProgramFile (const juce::File& file, const Program& record);

/** Reads file as a program file if it is one, else as an FXP program with the
    plug-in identifier (see FxpImport.h). Decided by the contents, not the name,
    for callers without a chooser such as the command-line renderer. */
std::optional<Program> loadProgramOrFxpFile (const juce::File& file);

//==============================================================================
// The rules the program file chooser applies to the path it was given.

/** chosen with ".KorvaneProgram" appended, unless its path already ends with
    it in any letter case. An empty (cancelled) choice stays empty. */
juce::File withProgramFileExtension (const juce::File& chosen);

/** True when chosen's extension is exactly ".fxp": only such files go to the
    FXP import (".FXP" does not). */
bool isFxpFile (const juce::File& chosen);

} // namespace korvane
