/*
 * Converts between the setting values and an "ALLSETTINGS" XML document, and reads and writes that
 * document as a file. Reading always starts from the defaults and lays over them whatever
 * recognised settings the document holds, so a missing or malformed file yields the defaults
 * rather than an error.
 */
#include "SettingsFile.h"

#include "AtoiText.h"
#include "XmlFiles.h"

namespace korvane
{

namespace
{
    // Tags are compared exactly (JUCE's hasTagName ignores case).
    constexpr const char* rootTag = "ALLSETTINGS";
    constexpr const char* settingTag = "SETTING";

    // Linear search of settingTable by exact tag, returning -1 for an unknown tag.
    int findSettingIndex (const juce::String& tag) noexcept
    {
        for (int i = 0; i < numSettings; ++i)
            if (tag == settingTable[i].tag)
                return i;

        return -1;
    }
}

std::unique_ptr<juce::XmlElement> createSettingsXml (const SettingValues& values)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);

    for (int i = 0; i < numSettings; ++i)
    {
        auto* element = root->createNewChildElement (settingTag);
        element->setAttribute ("ID", settingTable[i].tag);
        element->setAttribute ("Value", values[(size_t) i]);
        element->addTextElement (settingTable[i].name);
    }

    return root;
}

SettingValues applySettingsXml (SettingValues values, const juce::XmlElement& xml)
{
    if (xml.getTagName() != rootTag)
        return values;

    // A tag that appears twice is applied twice, so its last occurrence wins.
    for (auto* element : xml.getChildIterator())
    {
        if (element->getTagName() != settingTag)
            continue;

        const int index = findSettingIndex (element->getStringAttribute ("ID"));

        if (index >= 0)
            values[(size_t) index] = clampSettingValue (index, atoiText (element->getStringAttribute ("Value")));
    }

    return values;
}

SettingValues readSettingsText (const juce::String& text)
{
    const auto defaults = defaultSettingValues();
    const auto xml = parseBoundedXml (text);
    // Text that parseBoundedXml refuses or cannot parse gives the defaults.
    return xml != nullptr ? applySettingsXml (defaults, *xml) : defaults;
}

SettingValues readSettingsFile (const juce::File& file)
{
    juce::String text;
    return readSmallTextFile (file, text) ? readSettingsText (text) : defaultSettingValues();
}

bool saveSettingsFile (const SettingValues& values, const juce::File& file)
{
    return writeXmlFile (*createSettingsXml (values), file);
}

} // namespace korvane
