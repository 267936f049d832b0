#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include "engine/ParameterInfo.h"

class Korvane_bisAudioProcessor;

/** The host-visible parameter of one row of the parameter table.

    The normalised value is the only truth; the integer value the rest of the
    system uses is always derived from it (truncation of maxValue × value). The
    value is written by the host, the editor and the MIDI map on different
    threads, so it is an atomic.

    The parameter carries the table id as its parameter id: LV2 hosts address
    parameters by it, while VST3 hosts keep addressing them by index
    (JUCE_FORCE_USE_LEGACY_PARAM_IDS). */
class TableParameter : public juce::AudioProcessorParameterWithID
{
public:
    TableParameter (Korvane_bisAudioProcessor& owner, const korvane::ParameterInfo& row);

    float getValue() const override;

    /** Stores x as given (no clamping); the engine learns of the change at the next block. */
    void setValue (float x) override;

    float getDefaultValue() const override;
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override;

    /** The window's text of the whole value the engine plays for normalised (its
        integerFor), without the blank the window's plain numbers end with. */
    juce::String getText (float normalised, int maximumLength) const override;

    /** The normalised value of a text read back (see readValueText): exactly that
        of the whole value read. A text that cannot be read gives the current
        value, so a host that applies the result changes nothing. */
    float getValueForText (const juce::String& text) const override;

    bool isMetaParameter() const override;
    Category getCategory() const override;

    /** The integer value, trunc(maxValue × value), computed from the current value. */
    int getIntValue() const noexcept { return integerFor (value.load (std::memory_order_relaxed)); }

    /** The integer value a normalised value gives for this parameter. */
    int integerFor (float normalised) const noexcept;

    /** The normalised value whose integer is exactly v, limited to 0..maxValue
        (v / maxValue, or the next float up where that lands a hair below v). */
    float normalisedFor (int v) const noexcept;

    /** The integer stored by the last setValue (0 before the first). */
    int getLastSetIntValue() const noexcept { return intValue.load (std::memory_order_relaxed); }

    int getMaxValue() const noexcept { return maxValue; }
    const juce::String& getParamId() const noexcept { return paramId; }

    Korvane_bisAudioProcessor& owner;

private:
    const int index;
    const int maxValue;
    std::atomic<int> intValue { 0 };
    const float defaultValue;
    std::atomic<float> value;
    const juce::String paramId;
    const juce::String displayName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableParameter)
};
