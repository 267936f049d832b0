/*
 * Wraps the processor's bank loading in a callback for the renderer, so that a bank select that
 * fails is written to stream as a warning and does not end the render.
 */
#include "BankSelector.h"

#include "library/BankTable.h"
#include "processor/Korvane_bisAudioProcessor.h"

namespace korvane::render
{

std::function<void (int bank)> bankSelector (Korvane_bisAudioProcessor& processor, std::FILE* stream)
{
    // The processor is captured by reference, so it must outlive the returned function.
    return [&processor, stream] (int bank)
    {
        if (bank >= numBanks)
            std::fprintf (stream, "korvane-render: warning: bank select %d ignored: the banks are 0 to %d\n", bank, numBanks - 1);
        else if (! processor.selectBank (bank))
            std::fprintf (stream, "korvane-render: warning: bank select %d ignored: %s cannot be read\n", bank,
                          processor.getLibrary().getBankFile (bank).getFullPathName().toRawUTF8());
    };
}

} // namespace korvane::render
