#pragma once

namespace korvane
{

/** What one MIDI channel says about the notes it plays (MPE member channels give
    each note a channel of its own). Neutral values leave a voice exactly as it was. */
struct ChannelExpression
{
    float bendSemitones = 0.0f;     // equal-tempered semitones around the note's pitch
    float pressure = 0.0f;          // 0..1
    float slide = 0.5f;             // 0..1, 0.5 is neutral

    bool isNeutral() const noexcept
    {
        return bendSemitones == 0.0f && pressure == 0.0f && slide == 0.5f;
    }
};

/** How far pressure and slide move a voice; 0 switches a destination off. */
struct ExpressionAmounts
{
    float pressureToLevel = 0.0f;   // gain 1 + amount x pressure
    float pressureToCutoff = 0.0f;  // cutoff control units (the "Frequency" knob's 0..1) at full pressure
    float slideToCutoff = 0.0f;     // cutoff control units at slide 0 (down) and 1 (up)
};

} // namespace korvane
