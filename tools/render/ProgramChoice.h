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

/** Prints each bank (onlyBank, or all when it is -1) under a line with its
    number and name, then "bank slot name" for each of its programs; slots that
    hold an initial record ("Init Program") only when all is true. */
void listPrograms (Korvane_bisAudioProcessor& processor, std::FILE* stream, int onlyBank, bool all);

} // namespace korvane::render
