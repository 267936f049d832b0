#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

#include "editor/SynthPanelControls.h"

// Where things sit on the 1065 x 752 main panel. The controls' places are the
// editor's control table; the print (sections, labels, scales) is placed around
// them from the tables in PanelLayout.cpp.
namespace skin
{
enum class ControlKind
{
    knob,          // continuous, 91 frames
    bipolarKnob,   // continuous with a centre detent mark
    switchKnob,    // 3, 5 or 6 positions, legends around it
    largeKnob,     // voices or velocity, 46 x 46 with the value dot
    quality,
    slider,        // horizontal fader, thumb 10 x 20
    toggle,        // slide switch 53 x 10
    presence,
    lamp,
    meter,
    readout
};

enum class LabelPlace { below, right, none };

struct ControlPlace
{
    const char* id;
    ControlKind kind;
    juce::Rectangle<float> area;   // as the editor places it (knobs: their float area)
    int positions;                 // frames of a switch knob or large knob, else 0
    const char* label;
    LabelPlace labelPlace;
};

struct Section
{
    const char* title;
    juce::Rectangle<float> area;
};

// A legend placed freely: row tags, scale ends, sub-titles.
struct Legend
{
    const char* text;
    juce::Point<float> centre;
    float height;
    bool dim;
};

// Every control, lamp, meter and readout the editor places, with the label printed by it.
const std::vector<ControlPlace>& labelledControlPlaces();
const std::vector<Section>& panelSections();
const std::vector<Legend>& panelLegends();

// Legends around a switch knob, one per position ("~saw", "~square"... name icons).
std::vector<juce::String> switchLegends (const juce::String& id);

const ControlPlace* findControl (const juce::String& id);

// Fixed areas of the panel.
namespace areas
{
    const juce::Rectangle<float> logo { 415.0f, 31.0f, 400.0f, 100.0f };
    const juce::Rectangle<float> scope = korvane::panelPlaces::oscilloscope.toFloat();
    const juce::Rectangle<float> keyboard = korvane::panelPlaces::keyboard.toFloat();
    const juce::Rectangle<float> topBar { 0.0f, 704.0f, 1065.0f, 48.0f };
}
}
