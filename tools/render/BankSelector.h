#pragma once

#include <cstdio>
#include <functional>

class Korvane_bisAudioProcessor;

namespace korvane::render
{

/** What a render does with a bank select in the score: loads that bank into
    the processor, or tells on stream why it cannot (a number beyond the banks,
    a bank file that cannot be read) and keeps the bank it has. */
std::function<void (int bank)> bankSelector (Korvane_bisAudioProcessor& processor, std::FILE* stream);

} // namespace korvane::render
