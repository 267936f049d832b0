#pragma once

#include <cstdio>

#include "ExitStatus.h"
#include "RenderOptions.h"

class Korvane_bisAudioProcessor;

namespace korvane::render
{

/** Makes the program the options ask for the processor's current sound: a
    program or FXP file (--program-file) through the library's import, else a
    bank slot (--bank, --program, --program-name) through its bank and program
    selection. Without those options the processor keeps the program it starts
    with. Fails for a missing or invalid program file, a bank that cannot be
    read and a name no program has. */
Failure chooseProgram (Korvane_bisAudioProcessor& processor, const RenderOptions& options);

/** Prints "bank slot name" for every program of every readable bank. */
void listPrograms (Korvane_bisAudioProcessor& processor, std::FILE* stream);

} // namespace korvane::render
