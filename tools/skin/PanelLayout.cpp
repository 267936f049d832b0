#include "PanelLayout.h"

namespace skin
{
namespace
{
    using R = juce::Rectangle<float>;
    constexpr float row1 = 247.08f;
    constexpr float row2 = 414.12f;
    constexpr float knob = 38.0f;
}

const std::vector<ControlPlace>& panelControls()
{
    using K = ControlKind;
    using L = LabelPlace;
    static const std::vector<ControlPlace> controls {
        // Pitch
        { "masterpitch", K::bipolarKnob, R (45.24f, row1, knob, knob), 0, "TUNE", L::below },
        { "glide", K::knob, R (45.24f, row2, knob, knob), 0, "GLIDE", L::below },
        { "glideauto", K::toggle, R (38, 478, 53, 10), 0, "AUTO GLIDE", L::below },
        // Oscillators and mixer
        { "range1", K::switchKnob, R (135.72f, row1, knob, knob), 5, "RANGE 1", L::below },
        { "pw1", K::knob, R (217.5f, row1, knob, knob), 0, "PULSE WIDTH", L::below },
        { "waveform1", K::switchKnob, R (299.28f, row1, knob, knob), 3, "WAVE 1", L::below },
        { "vol1", K::slider, R (153, 328, 174, 20), 0, "OSC 1", L::none },
        { "vol2", K::slider, R (153, 360, 174, 20), 0, "OSC 2", L::none },
        { "range2", K::switchKnob, R (135.72f, row2, knob, knob), 5, "RANGE 2", L::below },
        { "fine2", K::knob, R (217.5f, row2, knob, knob), 0, "DETUNE 2", L::below },
        { "waveform2", K::switchKnob, R (299.28f, row2, knob, knob), 3, "WAVE 2", L::below },
        // LFO and noise
        { "lforate", K::knob, R (386.28f, row1, knob, knob), 0, "RATE", L::below },
        { "lfopitch", K::knob, R (468.06f, row1, knob, knob), 0, "PITCH", L::below },
        { "synclfo", K::toggle, R (379, 313, 53, 10), 0, "TEMPO", L::right },
        { "lforatereadout", K::readout, R (381, 331, 49, 16), 0, "", L::none },
        { "noise", K::knob, R (386.28f, row2, knob, knob), 0, "NOISE", L::below },
        { "lfowave", K::switchKnob, R (468.06f, row2, knob, knob), 6, "WAVE", L::below },
        // Filter
        { "filterfreq", K::knob, R (553.32f, row1, knob, knob), 0, "CUTOFF", L::below },
        { "filterrez", K::knob, R (633.36f, row1, knob, knob), 0, "RESONANCE", L::below },
        { "filtertype", K::switchKnob, R (593.34f, 332.34f, knob, knob), 3, "MODE", L::below },
        { "filterkt", K::toggle, R (535, 348, 53, 10), 0, "KEY TRACK", L::below },
        { "filtersmooth", K::toggle, R (640, 348, 53, 10), 0, "SMOOTH", L::below },
        { "lfofilter", K::bipolarKnob, R (555.06f, row2, knob, knob), 0, "LFO MOD", L::below },
        { "filtermod", K::bipolarKnob, R (635.1f, row2, knob, knob), 0, "ENV 2 MOD", L::below },
        // Envelopes
        { "attack1", K::knob, R (725.58f, row1, knob, knob), 0, "ATTACK", L::below },
        { "decay1", K::knob, R (803.88f, row1, knob, knob), 0, "DECAY", L::below },
        { "sustain1", K::knob, R (885.66f, row1, knob, knob), 0, "SUSTAIN", L::below },
        { "led1", K::lamp, R (831, 316, 10, 10), 0, "REPEAT", L::right },
        { "attack2", K::knob, R (725.58f, row2, knob, knob), 0, "ATTACK", L::below },
        { "decay2", K::knob, R (803.88f, row2, knob, knob), 0, "DECAY", L::below },
        { "delay2", K::knob, R (885.66f, row2, knob, knob), 0, "DELAY", L::below },
        { "led2", K::lamp, R (831, 478, 10, 10), 0, "REPEAT", L::right },
        // Output
        { "volume", K::knob, R (977.88f, row1, knob, knob), 0, "VOLUME", L::below },
        { "peak", K::meter, R (978, 349, 38, 9), 0, "LEVEL", L::below },
        { "voltype", K::knob, R (977.88f, row2, knob, knob), 0, "WEIRD ECHO", L::below },
        // Head
        { "prsneq", K::presence, R (24, 74, 22, 46), 0, "", L::none },
        { "boost", K::slider, R (159, 156, 174, 20), 0, "BOOST", L::none },
        { "quality", K::quality, R (753.42f, 83.52f, 56, 38), 3, "", L::none },
        { "maxvoices", K::largeKnob, R (826.5f, 78.3f, 46, 46), 8, "", L::none },
        { "velocity", K::largeKnob, R (899.58f, 78.3f, 46, 46), 10, "AMP", L::below },
        { "filtervelo", K::largeKnob, R (972.66f, 78.3f, 46, 46), 10, "FILTER", L::below },
    };
    return controls;
}

const std::vector<Section>& panelSections()
{
    constexpr float top = 188.0f, bottom = 510.0f;
    static const std::vector<Section> sections {
        { "PITCH", R (14, top, 96, bottom - top) },
        { "OSCILLATORS", R (114, top, 244, bottom - top) },
        { "LFO", R (362, top, 164, bottom - top) },
        { "FILTER", R (530, top, 168, bottom - top) },
        { "ENVELOPES", R (702, top, 252, bottom - top) },
        { "OUTPUT", R (958, top, 93, bottom - top) },
        { "", R (8, 36, 338, 144) },
        { "QUALITY", R (745, 40, 71, 106) },
        { "VOICES", R (819, 40, 62, 106) },
        { "VELOCITY", R (884, 40, 167, 106) },
    };
    return sections;
}

const std::vector<Legend>& panelLegends()
{
    static const std::vector<Legend> legends {
        // Presence switch: name and the two lever positions.
        { "PRESENCE", { 36, 60 }, 10.0f, false },
        { "ON", { 64, 81 }, 9.0f, true },
        { "OFF", { 64, 113 }, 9.0f, true },
        // Mixer
        { "MIXER", { 236, 317 }, 10.0f, true },
        // Rows of the oscillator and envelope sections
        { "OSC 1", { 236, 224 }, 10.0f, true },
        { "OSC 2", { 236, 393 }, 10.0f, true },
        { "ENV 1  AMPLIFIER", { 828, 224 }, 10.0f, true },
        { "ENV 2  FILTER", { 828, 393 }, 10.0f, true },
        // Large knob scales
        { "1", { 829, 130 }, 8.5f, true },
        { "16", { 871, 130 }, 8.5f, true },
        { "0", { 901, 129 }, 8.5f, true },
        { "9", { 944, 129 }, 8.5f, true },
        { "0", { 974, 129 }, 8.5f, true },
        { "9", { 1017, 129 }, 8.5f, true },
    };
    return legends;
}

std::vector<juce::String> switchLegends (const juce::String& id)
{
    if (id.startsWith ("range"))
        return { "32'", "16'", "8'", "4'", "2'" };
    if (id.startsWith ("waveform"))
        return { "OFF", "~saw", "~square" };
    if (id == "filtertype")
        return { "LP", "BP", "HP" };
    if (id == "lfowave")
        return { "~sine", "~rampup", "~rampdown", "~square", "~noise", "~samplehold" };
    return {};
}

const ControlPlace* findControl (const juce::String& id)
{
    for (auto& c : panelControls())
        if (id == c.id)
            return &c;
    return nullptr;
}
}
