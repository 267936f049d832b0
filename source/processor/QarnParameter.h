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
class QarnParameter : public juce::AudioProcessorParameterWithID
{
public:
    QarnParameter (Korvane_bisAudioProcessor& owner, const korvane::ParameterInfo& row);

    float getValue() const override;

    /** Stores x as given (no clamping); the engine learns of the change at the next block. */
    void setValue (float x) override;

    float getDefaultValue() const override;
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override;

    /** Parses a decimal number and returns it unchanged; text that is not a number gives 0. */
    float getValueForText (const juce::String& text) const override;

    bool isMetaParameter() const override;
    Category getCategory() const override;

    /** The integer value, trunc(maxValue × value), computed from the current value. */
    int getIntValue() const noexcept { return integerFor (value.load (std::memory_order_relaxed)); }

    /** The integer value a normalised value gives for this parameter. */
    int integerFor (float normalised) const noexcept;

    /** The integer stored by the last setValue (0 before the first). */
    int getLastSetIntValue() const noexcept { return intValue.load (std::memory_order_relaxed); }

    int getMaxValue() const noexcept { return maxValue; }
    const juce::String& getParamId() const noexcept { return paramId; }

    Korvane_bisAudioProcessor& owner;

private:
    const int maxValue;
    std::atomic<int> intValue { 0 };
    const float defaultValue;
    std::atomic<float> value;
    const juce::String paramId;
    const juce::String displayName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QarnParameter)
};
