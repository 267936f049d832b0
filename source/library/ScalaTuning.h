#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

#include "engine/KeyTuning.h"

namespace korvane
{

/** A scale file (".scl"): its description line and its pitches in cents above the
    1/1. The last pitch is the period the scale repeats at (the octave, 2/1, in most
    scales). */
struct Scale
{
    juce::String description;
    std::vector<double> cents;   // degrees 1..n, never empty; the last above 0
};

/** A keyboard mapping file (".kbm"): which scale degree each key plays and which
    key sounds at which frequency. */
struct KeyboardMapping
{
    static constexpr int unmapped = -1;    // a degree written "x": the key plays nothing

    int size = 0;                    // keys in one repeat of the pattern; 0: keys follow degrees one by one
    int firstKey = 0, lastKey = 127; // keys outside keep their standard pitch
    int middleKey = 60;              // the key that plays degree 0
    int referenceKey = 69;
    double referenceFrequency = 440.0;
    int octaveDegree = 0;            // the degree one repeat of the pattern spans; 0: the scale's period

    /** The pattern's degrees from the middle key on, or unmapped; entries the file
        does not give (fewer than size) are unmapped. */
    std::vector<int> degrees;
};

/** A file read: the value, or a message that names the line and what was expected there. */
template <typename Value>
struct TuningReading
{
    std::optional<Value> value;
    juce::String error;
};

/** Reads a scale file's text. Lines starting with "!" are comments; the first other
    line is the description, the next the number of pitches, then one pitch per line:
    cents when it has a dot ("701.955", "-3."), else a ratio ("3/2") or a whole
    number ("2", meaning 2/1). What follows a pitch on its line is ignored, and so
    are blank lines. */
TuningReading<Scale> readScale (const juce::String& text);

/** Reads a keyboard mapping file's text: the map size, the first and last keys to
    retune, the middle key, the reference key, its frequency, the degree of the
    formal octave, then one degree (or "x") per key of the pattern. Comments and
    blank lines as in a scale file. */
TuningReading<KeyboardMapping> readKeyboardMapping (const juce::String& text);

/** The mapping used without a mapping file: keys follow degrees one by one from key
    60 (degree 0), and key 69 sounds at 440 Hz. */
KeyboardMapping standardMapping();

/** Every key's pitch under scale and mapping, as factors on the standard note table.
    Keys the mapping leaves unmapped, and keys whose pitch falls outside the note
    table's range (key 0's to key 127's frequency), play nothing. Fails when the
    reference key itself is unmapped. A scale of twelve 100-cent steps with key 69
    at 440 Hz gives exactly the standard tuning. */
TuningReading<KeyTuning> makeKeyTuning (const Scale& scale, const KeyboardMapping& mapping);

/** The scale of twelve equal steps of 100 cents. */
Scale twelveEqualSteps();

/** The texts a tuning is made from, as the plug-in state keeps them. */
struct TuningFiles
{
    juce::String scale;     // a scale file's text; empty: twelve equal steps
    juce::String mapping;   // a keyboard mapping file's text; empty: the standard mapping

    bool isEmpty() const    { return scale.isEmpty() && mapping.isEmpty(); }

    bool operator== (const TuningFiles& other) const { return scale == other.scale && mapping == other.mapping; }
};

/** A tuning ready to play: the keys' pitches and the scale's description. */
struct Tuning
{
    KeyTuning keys;
    juce::String description;
};

/** Reads both texts and combines them. An error in one file names it ("scale
    file, line 3: ..." or "keyboard mapping file, line 6: ..."). */
TuningReading<Tuning> readTuning (const TuningFiles& files);

} // namespace korvane
