#include "TableParameter.h"

#include <cmath>

#include "Korvane_bisAudioProcessor.h"
#include "ParameterPresentation.h"
#include "ValueTextReading.h"

TableParameter::TableParameter (Korvane_bisAudioProcessor& ownerIn, const korvane::ParameterInfo& row)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { row.id, 1 }, row.name),
      owner (ownerIn),
      index (korvane::findParameterIndex (row.id)),
      maxValue (row.maxValue),
      // Hosts are told the row's own default, so that their "reset to default"
      // and the defaults LV2 hosts apply give the sound a new instance starts with.
      defaultValue ((float) row.defaultValue / (float) row.maxValue),
      value ((float) row.defaultValue / (float) row.maxValue),
      paramId (row.id),
      displayName (row.name)
{
}

float TableParameter::getValue() const
{
    return value.load (std::memory_order_relaxed);
}

void TableParameter::setValue (float x)
{
    value.store (x, std::memory_order_relaxed);
    intValue.store (integerFor (x), std::memory_order_relaxed);
}

int TableParameter::integerFor (float normalised) const noexcept
{
    const float scaled = (float) maxValue * normalised;

    // Out-of-range values are kept as given, but converting a NaN or a huge float
    // to int is undefined behaviour: such values give 0 or a bounded integer.
    if (! std::isfinite (scaled))
        return 0;

    constexpr float limit = 1.0e6f;
    return (int) std::fmax (-limit, std::fmin (limit, scaled));
}

float TableParameter::normalisedFor (int v) const noexcept
{
    const int whole = juce::jlimit (0, maxValue, v);
    float normalised = (float) whole / (float) maxValue;

    // The parameter truncates maxValue × normalised: v / max may land a hair below v.
    while (integerFor (normalised) < whole)
        normalised = std::nextafter (normalised, 2.0f);

    return normalised;
}

float TableParameter::getDefaultValue() const
{
    return defaultValue;
}

juce::String TableParameter::getName (int) const
{
    return displayName;
}

juce::String TableParameter::getLabel() const
{
    return {};
}

juce::String TableParameter::getText (float normalised, int maximumLength) const
{
    const auto text = korvane::valueTextOf (index, integerFor (normalised), owner.isLfoSynced()).trim();
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float TableParameter::getValueForText (const juce::String& text) const
{
    const auto v = korvane::readValueText (index, text, getIntValue(), owner.isLfoSynced());
    return v.has_value() ? normalisedFor (*v) : getValue();
}

bool TableParameter::isMetaParameter() const
{
    return true;
}

juce::AudioProcessorParameter::Category TableParameter::getCategory() const
{
    return genericParameter;
}
