// Per-note expression: a note's own bend, pressure and slide (MPE member channels,
// polyphonic aftertouch). A voice whose note has neutral expression is marked not
// expressive and renders exactly as it would without any of this.

#include "KorvaneSynth.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    bool validChannel (int channel) noexcept
    {
        return channel >= 0 && channel < KorvaneSynth::numExpressionChannels;
    }

    // Finite and within limits, so that no message can put a NaN into a voice.
    float limited (float value, float low, float high) noexcept
    {
        // A NaN fails the >= test and returns low; +infinity returns high. For 0..1, NaN gives 0
        // and 1.5 gives 1.
        return value >= low ? std::min (value, high) : low;
    }
}

void KorvaneSynth::setChannelExpression (int channel, const ChannelExpression& expression) noexcept
{
    // An out-of-range channel changes nothing.
    if (! validChannel (channel))
        return;

    auto& e = channelExpression[channel];
    e.bendSemitones = limited (expression.bendSemitones, -96.0f, 96.0f);
    e.pressure = limited (expression.pressure, 0.0f, 1.0f);
    e.slide = limited (expression.slide, 0.0f, 1.0f);
    applyExpressionToChannel (channel);
}

const ChannelExpression& KorvaneSynth::getChannelExpression (int channel) const noexcept
{
    // An invalid channel reads channel 0 instead of indexing out of range.
    return channelExpression[validChannel (channel) ? channel : 0];
}

void KorvaneSynth::setKeyPressure (int channel, int note, float pressure) noexcept
{
    if (! validChannel (channel) || note < 0 || note > 127)
        return;

    const float p = limited (pressure, 0.0f, 1.0f);
    const auto& a = allocator;

    // The voice of that key: its slot when polyphonic, voice 0 when the key is on top
    // of the monophonic stack.
    if (a.voiceCount > 1)
    {
        const int slot = a.findSlot (note, channel);

        if (slot >= 0)
        {
            voices[slot].keyPressure = p;
            applyExpression (voices[slot]);
        }
    }
    else if (a.noteCounter >= 0 && a.note[a.noteCounter] == note && a.channel[a.noteCounter] == channel)
    {
        voices[0].keyPressure = p;
        applyExpression (voices[0]);
    }
}

void KorvaneSynth::resetExpression() noexcept
{
    for (auto& e : channelExpression)
        e = ChannelExpression();

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        voices[i].keyPressure = 0.0f;
        applyExpression (voices[i]);
    }
}

void KorvaneSynth::setExpressionAmounts (const ExpressionAmounts& amounts) noexcept
{
    expressionAmounts.pressureToLevel = limited (amounts.pressureToLevel, -1.0f, 4.0f);
    expressionAmounts.pressureToCutoff = limited (amounts.pressureToCutoff, -2.0f, 2.0f);
    expressionAmounts.slideToCutoff = limited (amounts.slideToCutoff, -2.0f, 2.0f);

    for (int i = 0; i < numVoiceSlots; ++i)
        applyExpression (voices[i]);
}

void KorvaneSynth::applyExpressionToChannel (int channel) noexcept
{
    for (int i = 0; i < numVoiceSlots; ++i)
        if (voices[i].channel == channel)
            applyExpression (voices[i]);
}

void KorvaneSynth::applyExpression (Voice& v) noexcept
{
    const auto& e = channelExpression[v.channel];
    // Channel and key pressure add and are capped: 0.7 plus 0.6 gives 1.
    const float pressure = std::min (1.0f, e.pressure + v.keyPressure);
    const auto& amounts = expressionAmounts;

    // A bend of exactly 0 yields exactly 1 without exp2; 12 semitones gives 2.
    const float factor = e.bendSemitones == 0.0f ? 1.0f : (float) std::exp2 ((double) e.bendSemitones / 12.0);

    // Both oscillators are always set together, so checking osc1 alone decides for both.
    if (v.oscillators.osc1.getNoteFactor() != factor)
    {
        v.oscillators.osc1.setNoteFactor (factor);
        v.oscillators.osc2.setNoteFactor (factor);
    }

    v.levelGain = 1.0f + amounts.pressureToLevel * pressure;
    // Slide is centred at 0.5: slide 0.5 adds nothing, while slide 1 with slideToCutoff 2 adds 2.
    v.cutoffOffset = amounts.pressureToCutoff * pressure + amounts.slideToCutoff * (e.slide - 0.5f) * 2.0f;
    // Exact comparisons: only neutral expression gives gain 1 and offset 0, letting the render
    // skip the voice.
    v.expressive = v.levelGain != 1.0f || v.cutoffOffset != 0.0f;

    // Rebuilt over all slots each call, so the flag clears once the last expressive voice turns
    // neutral.
    anyExpressiveVoice = false;

    for (int i = 0; i < numVoiceSlots; ++i)
        anyExpressiveVoice = anyExpressiveVoice || voices[i].expressive;
}

void KorvaneSynth::applyExpressionLevels (int length) noexcept
{
    auto& c = *chunk;

    for (int slot = 0; slot < c.slotsInUse; ++slot)
    {
        const auto& v = voices[c.voiceOfSlot[slot]];

        // Other voices keep gain 1, so skipping them changes no sample.
        if (v.expressive)
            for (int k = 0; k < length; ++k)
                c.amplitude[k][slot] *= v.levelGain;
    }
}

} // namespace korvane
