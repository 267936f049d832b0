#include "ParameterPresentation.h"

#include <cmath>

#include "engine/NoteTable.h"
#include "LfoRateText.h"
#include "SignificantDigits.h"

namespace korvane
{

namespace
{
juce::String plainNumber (int v, float, bool) { return juce::String (v) + " "; }

juce::String waveName (int v, float, bool)
{
    static const char* const names[] = { "off", "sawtooth", "square" };
    return v >= 0 && v < 3 ? names[v] : "";
}

juce::String footage (int v, float, bool)
{
    static const char* const names[] = { "32'", "16'", "8'", "4'", "2'" };
    return v >= 0 && v < 5 ? names[v] : "";
}

juce::String qualityName (int v, float, bool)
{
    static const char* const names[] = { "good old filter", "crunchy filter", "high reso ZDF" };
    return v >= 0 && v < 3 ? names[v] : "";
}

// Neighbouring values lie 0.31 % apart: one decimal tells them apart.
juce::String pulseWidth (int, float n, bool) { return "PW " + juce::String (n * 40.0f + 10.0f, 1) + " %"; }

// The cents the oscillators play: the engine's master factor 1 + (2c - 1) / t[12],
// which spans about -109 to +103 cents. Neighbouring values lie 1.6 to 1.8 cents
// apart, so the rounded cents tell every value apart.
juce::String cents (int v, float, bool)
{
    const float factor = 1.0f + (2.0f * ((float) v / 127.0f) - 1.0f) / NoteTable::get()[12];
    const int c = juce::roundToInt (1200.0 * std::log2 ((double) factor));
    return (c > 0 ? "+" : "") + juce::String (c) + " cents";
}

// The envelope-2 start delay, c² seconds; 0 switches it off. Neighbouring values
// lie from 0.19 ms to 16 ms apart.
juce::String delayTime (int v, float n, bool)
{
    return v >= 1 ? withSignificantDigits (n * n * 1000.0f, 3) + " ms" : juce::String ("0 ms");
}

juce::String lfoRate (int v, float, bool synced) { return lfoRateText (v, synced); }

const ParameterPresentation rows[] = {
    { plainNumber, "Master gain" }, // volume
    { plainNumber, "Oscillator 1 Gain" }, // vol1
    { waveName, "Choose waveshape or set Off" }, // waveform1
    { pulseWidth, "Pulse Width of Square Wave Osc1" }, // pw1
    { footage, "Octave Osc1" }, // range1
    { plainNumber, "Oscillator 2 Gain" }, // vol2
    { waveName, "Choose waveshape or set Off" }, // waveform2
    { plainNumber, "Oscillator 2 Detune" }, // fine2
    { footage, "Octave Osc2" }, // range2
    { cents, "Master Tuning" }, // masterpitch
    { plainNumber, "Noise Gain" }, // noise
    { plainNumber, "Attack time for Envelope 1, max 10 seconds" }, // attack1
    { plainNumber, "Sustain level for Envelope 1" }, // sustain1
    { plainNumber, "Decay and Release time for Envelope 1, max 10 seconds" }, // decay1
    { plainNumber, "Attack time for Envelope 2, max 10 seconds" }, // attack2
    { plainNumber, "Decay and Release time for Envelope 2, max 10 seconds" }, // decay2
    // delay2
    { delayTime,
      "Delay time for Envelope 2, when at absolute zero the envelope is in repeat mode. "
      "You can click the the small led button to turn repeat off, still keeping almost "
      "zero delay." },
    { plainNumber, "Depth of Filter Modulation by Envelope 2" }, // filtermod
    { plainNumber, "Cutoff Freq. of Filter" }, // filterfreq
    { plainNumber, "Resonance of Filter" }, // filterrez
    { plainNumber, "Select the Filter Mode: LP/BP/HP" }, // filtertype
    { lfoRate, "Set LFO rate" }, // lforate
    { plainNumber, "Select LFO waveshape : \"SYNC\" is the Sample&Hold mode" }, // lfowave
    { plainNumber, "Depth of Pitch Modulation by LFO" }, // lfopitch
    { plainNumber, "Depth of Filter Modulation by LFO" }, // lfofilter
    { plainNumber, "Glide Time: also it turns voices to 1 (monophonic)" }, // glide
    { plainNumber, "Keyboard Glide Mode" }, // glideauto
    { plainNumber, "Maximum voices, only when Glide knob is at zero" }, // maxvoices
    { plainNumber, "\"Weird Echo\" Amount" }, // voltype
    { plainNumber, nullptr }, // pitchbend
    { plainNumber, "Presence EQ, cleans lows and boosts highs" }, // prsneq
    { plainNumber, "MIDI Velocity: Sensivity for Volume" }, // velocity
    { plainNumber, "MIDI Velocity: Sensivity for Filter Frequency" }, // filtervelo
    { plainNumber, "Smooth the Filter Modulations, lagging the FREQ. parameter" }, // filtersmooth
    { qualityName, "Select Filter Type" }, // quality
    { plainNumber, "Filter Keytracking by MIDI note number" }, // filterkt
    { plainNumber, "Set LFO rate to fractions of host BPM, LFO resets on note on" }, // synclfo
    { plainNumber, "Turn on the speaker equalization/saturation" }, // boost
};
static_assert (std::size (rows) == (size_t) numParameters);
} // namespace

const ParameterPresentation& presentationOf (int index) noexcept
{
    return rows[juce::jlimit (0, numParameters - 1, index)];
}

juce::String valueTextOf (int index, int v, bool lfoSynced)
{
    if (index < 0 || index >= numParameters)
        return {};

    return rows[index].valueText (v, (float) v / (float) parameterTable[index].maxValue, lfoSynced);
}

} // namespace korvane
