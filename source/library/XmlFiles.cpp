#include "XmlFiles.h"

namespace korvane
{

bool readSmallTextFile (const juce::File& file, juce::String& text)
{
    if (! file.existsAsFile() || file.getSize() > maxXmlFileBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    // Read at most one byte more than allowed, in case the file grew meanwhile.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) maxXmlFileBytes + 1);

    if ((juce::int64) bytes.getSize() > maxXmlFileBytes)
        return false;

    text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    return true;
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text)
{
    int markupCount = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;

        if (++markupCount > maxXmlMarkupCount)
            return nullptr;

        // "<!" opens a comment, a CDATA section or a declaration; declarations
        // (DOCTYPE, ENTITY) are refused.
        if (p[1] == '!' && ! (p[2] == '-' && p[3] == '-'))
        {
            auto rest = p + 2;

            if (! (rest.compareUpTo (juce::CharPointer_ASCII ("[CDATA["), 7) == 0))
                return nullptr;
        }
    }

    return juce::parseXML (text);
}

bool writeXmlFile (const juce::XmlElement& xml, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    if (! file.getParentDirectory().createDirectory())
        return false;

    return xml.writeTo (file);
}

} // namespace korvane
