// Controller messages of the block's first MIDI pass.

#include "Korvane_bisAudioProcessor.h"

void Korvane_bisAudioProcessor::handleController (int controller, int value, int channel)
{
    juce::ignoreUnused (channel);

    // MIDI learn takes the controller first; it arrives with the MIDI map.

    if (controller == 120)
        engine->allNotesOff();

    if (controller == 64)
    {
        const bool down = value >= 64;

        if (down != sustainPedalDown)
        {
            sustainPedalDown = down;
            engine->setSustainPedal (down);
        }

        return;
    }

    // Every other controller, 120 included, goes through the MIDI map, which
    // arrives with its own module.
}
