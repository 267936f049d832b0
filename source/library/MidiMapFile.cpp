/*
 * Converts a MidiMap to and from a "MIDIMAP" XML document and moves that document through text and
 * files. The writer walks the parameter table in order and emits one "PARAM" per parameter. The
 * reader finds each "PARAM" again by its ID, so the order of children in the document does not
 * matter. Loading goes from file to text (readSmallTextFile), from text to a tree
 * (parseBoundedXml), and from the tree to the map.
 */
#include "MidiMapFile.h"

#include "AtoiText.h"
#include "XmlFiles.h"

namespace korvane
{

namespace
{
    // Tags are compared exactly (JUCE's hasTagName ignores case).
    constexpr const char* rootTag = "MIDIMAP";
    constexpr const char* paramTag = "PARAM";
}

std::unique_ptr<juce::XmlElement> createMidiMapXml (const MidiMap& map)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);

    // Every parameter is written, including unbound ones, so a saved file always names the whole
    // table.
    for (int i = 0; i < numParameters; ++i)
    {
        const auto m = map.getMapping (i);
        auto* param = root->createNewChildElement (paramTag);
        param->setAttribute ("ID", parameterTable[i].id);
        param->setAttribute ("CC", m.controller);
        param->setAttribute ("Channel", m.channel);
        param->setAttribute ("Min", m.min);
        param->setAttribute ("Max", m.max);
        param->addTextElement (parameterTable[i].name);
    }

    return root;
}

bool applyMidiMapXml (MidiMap& map, const juce::XmlElement& xml)
{
    // This is a case-sensitive String comparison, so a root spelled "midimap" is refused.
    if (xml.getTagName() != rootTag)
        return false;

    for (auto* param : xml.getChildIterator())
    {
        if (param->getTagName() != paramTag)
            continue;

        // A negative index means the ID names no parameter in the table.
        const int index = findParameterIndex (param->getStringAttribute ("ID").toRawUTF8());

        if (index < 0)
            continue;

        map.setMapping (index, { atoiText (param->getStringAttribute ("CC")),
                                 atoiText (param->getStringAttribute ("Channel")),
                                 atoiText (param->getStringAttribute ("Min")),
                                 atoiText (param->getStringAttribute ("Max")) });
    }

    return true;
}

bool loadMidiMapText (MidiMap& map, const juce::String& text)
{
    const auto xml = parseBoundedXml (text);
    // When parsing fails, the map is never touched.
    return xml != nullptr && applyMidiMapXml (map, *xml);
}

bool loadMidiMapFile (MidiMap& map, const juce::File& file)
{
    juce::String text;
    return readSmallTextFile (file, text) && loadMidiMapText (map, text);
}

bool saveMidiMapFile (const MidiMap& map, const juce::File& file)
{
    // createMidiMapXml always returns a tree, so the dereference has something to write.
    return writeXmlFile (*createMidiMapXml (map), file);
}

} // namespace korvane
