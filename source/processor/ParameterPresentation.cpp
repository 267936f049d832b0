#include "ParameterPresentation.h"

#include "LfoRateText.h"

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

juce::String pulseWidth (int, float n, bool) { return "PW " + juce::String ((int) (n * 40.0f + 10.0f)) + " %"; }

juce::String cents (int, float n, bool)
{
    const int c = (int) (n * 200.0f - 100.0f);
    return (c > 0 ? "+" : "") + juce::String (c) + " cents";
}

// The envelope-2 start delay, c² seconds; 0 switches it off.
juce::String delayTime (int v, float, bool)
{
    const float c = (float) v / 127.0f;
    const float seconds = v >= 1 ? c * c : 0.0f;
    return juce::String ((int) (seconds * 1000.0f + 0.5f)) + " ms";
}

juce::String lfoRate (int v, float, bool synced) { return lfoRateText (v, synced); }

const ParameterPresentation rows[] = {
    { plainNumber }, // volume
    { plainNumber }, // vol1
    { waveName },    // waveform1
    { pulseWidth },  // pw1
    { footage },     // range1
    { plainNumber }, // vol2
    { waveName },    // waveform2
    { plainNumber }, // fine2
    { footage },     // range2
    { cents },       // masterpitch
    { plainNumber }, // noise
    { plainNumber }, // attack1
    { plainNumber }, // sustain1
    { plainNumber }, // decay1
    { plainNumber }, // attack2
    { plainNumber }, // decay2
    { delayTime },   // delay2
    { plainNumber }, // filtermod
    { plainNumber }, // filterfreq
    { plainNumber }, // filterrez
    { plainNumber }, // filtertype
    { lfoRate },     // lforate
    { plainNumber }, // lfowave
    { plainNumber }, // lfopitch
    { plainNumber }, // lfofilter
    { plainNumber }, // glide
    { plainNumber }, // glideauto
    { plainNumber }, // maxvoices
    { plainNumber }, // voltype
    { plainNumber }, // pitchbend
    { plainNumber }, // prsneq
    { plainNumber }, // velocity
    { plainNumber }, // filtervelo
    { plainNumber }, // filtersmooth
    { qualityName }, // quality
    { plainNumber }, // filterkt
    { plainNumber }, // synclfo
    { plainNumber }, // boost
};
static_assert (std::size (rows) == (size_t) numParameters);
} // namespace

const ParameterPresentation& presentationOf (int index) noexcept
{
    return rows[juce::jlimit (0, numParameters - 1, index)];
}

} // namespace korvane
