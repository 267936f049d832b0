/*
 * Builds the tables that place the panel print: every labelled control with its kind, area,
 * position count and label, plus section frames, free legends and switch-knob legends. Control
 * areas are not stored here. Each one is looked up by id in the editor's control table or its
 * fixed places, so the print follows the editor's layout. Every table is a function-local static,
 * built on first call and returned by reference. This is why findControl can return pointers into
 * it that stay valid.
 */
#include "PanelLayout.h"

namespace skin
{
namespace
{
    using R = juce::Rectangle<float>;

    // Where the editor puts the thing with this id: its control table, its
    // other places, and the LFO-rate readout below its knob.
    R editorArea (const juce::String& id)
    {
        // Ids in the parameter table win. The special ids below are checked only if no row
        // matches.
        for (const auto& row : korvane::parameterControlTable())
            if (id == row.id)
                return row.area;

        if (id == "led1")
            return korvane::panelPlaces::sustainLamp.toFloat();
        if (id == "led2")
            return korvane::panelPlaces::delayLamp.toFloat();
        if (id == "peak")
            return korvane::panelPlaces::meter.toFloat();
        // The readout's place is worked out from the rate knob's own area, found by a recursive
        // call and rounded out to whole pixels.
        if (id == "lforatereadout")
            return korvane::lfoReadoutPlace (korvane::enclosingPixels (editorArea ("lforate"))).toFloat();

        // An unknown id stops a debug build. A release build gets an empty rectangle, so that
        // control's print collapses to its origin.
        jassertfalse;
        return {};
    }

    // Looks up the area at the time the table is built, so the editor's table must be usable
    // before the first call to labelledControlPlaces.
    ControlPlace place (const char* id, ControlKind kind, int positions, const char* label, LabelPlace labelPlace)
    {
        return { id, kind, editorArea (id), positions, label, labelPlace };
    }
}

const std::vector<ControlPlace>& labelledControlPlaces()
{
    using K = ControlKind;
    using L = LabelPlace;
    // For switch knobs, positions must equal the number of legends switchLegends gives for the id:
    // range 5, waveform 3, filtertype 3, lfowave 6. For large knobs, 10 selects the 10-tick scale
    // and any other value selects 17 ticks.
    static const std::vector<ControlPlace> controls {
        // Pitch
        place ("masterpitch", K::bipolarKnob, 0, "TUNE", L::below),
        place ("glide", K::knob, 0, "GLIDE", L::below),
        place ("glideauto", K::toggle, 0, "AUTO GLIDE", L::below),
        // Oscillators and mixer
        place ("range1", K::switchKnob, 5, "RANGE 1", L::below),
        place ("pw1", K::knob, 0, "PULSE WIDTH", L::below),
        place ("waveform1", K::switchKnob, 3, "WAVE 1", L::below),
        place ("vol1", K::slider, 0, "OSC 1", L::none),
        place ("vol2", K::slider, 0, "OSC 2", L::none),
        place ("range2", K::switchKnob, 5, "RANGE 2", L::below),
        place ("fine2", K::knob, 0, "DETUNE 2", L::below),
        place ("waveform2", K::switchKnob, 3, "WAVE 2", L::below),
        // LFO and noise
        place ("lforate", K::knob, 0, "RATE", L::below),
        place ("lfopitch", K::knob, 0, "PITCH", L::below),
        place ("synclfo", K::toggle, 0, "TEMPO", L::right),
        place ("lforatereadout", K::readout, 0, "", L::none),
        place ("noise", K::knob, 0, "NOISE", L::below),
        place ("lfowave", K::switchKnob, 6, "WAVE", L::below),
        // Filter
        place ("filterfreq", K::knob, 0, "CUTOFF", L::below),
        place ("filterrez", K::knob, 0, "RESONANCE", L::below),
        place ("filtertype", K::switchKnob, 3, "MODE", L::below),
        place ("filterkt", K::toggle, 0, "KEY TRACK", L::below),
        place ("filtersmooth", K::toggle, 0, "SMOOTH", L::below),
        place ("lfofilter", K::bipolarKnob, 0, "LFO MOD", L::below),
        place ("filtermod", K::bipolarKnob, 0, "ENV 2 MOD", L::below),
        // Envelopes
        place ("attack1", K::knob, 0, "ATTACK", L::below),
        place ("decay1", K::knob, 0, "DECAY", L::below),
        place ("sustain1", K::knob, 0, "SUSTAIN", L::below),
        place ("led1", K::lamp, 0, "REPEAT", L::right),
        place ("attack2", K::knob, 0, "ATTACK", L::below),
        place ("decay2", K::knob, 0, "DECAY", L::below),
        place ("delay2", K::knob, 0, "DELAY", L::below),
        place ("led2", K::lamp, 0, "REPEAT", L::right),
        // Output
        place ("volume", K::knob, 0, "VOLUME", L::below),
        place ("peak", K::meter, 0, "LEVEL", L::below),
        place ("voltype", K::knob, 0, "WEIRD ECHO", L::below),
        // Head
        place ("prsneq", K::presence, 0, "", L::none),
        place ("boost", K::slider, 0, "BOOST", L::none),
        place ("quality", K::quality, 3, "", L::none),
        place ("maxvoices", K::largeKnob, 8, "", L::none),
        place ("velocity", K::largeKnob, 10, "AMP", L::below),
        place ("filtervelo", K::largeKnob, 10, "FILTER", L::below),
    };
    return controls;
}

const std::vector<Section>& panelSections()
{
    // The six body sections share this top and bottom, so each is 322 pixels tall. The four head
    // sections below are placed one by one. The untitled one is framed only, with no title band.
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
    // Each legend is centred on its point, with its cap height and whether it is drawn in the dim
    // colour.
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
    // Matched by prefix, so both numbered range knobs and both waveform knobs share one list. An
    // id with no match gets an empty list, and drawSwitchLegends then draws nothing.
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

// Linear search by id through the static table. The returned pointer stays valid because that
// vector is never changed after it is built. Returns nullptr when no control has the id.
const ControlPlace* findControl (const juce::String& id)
{
    for (auto& c : labelledControlPlaces())
        if (id == c.id)
            return &c;
    return nullptr;
}
}
