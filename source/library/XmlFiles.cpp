#include "XmlFiles.h"

#include <cstring>
#include <limits>

namespace korvane
{

namespace
{
    /** True when the reference starting at p (just after its '&') is one that
        JUCE's parser reads safely and this program's writer produces: a named
        character (amp, quot, apos, lt, gt) or a numeric one within Unicode. Other
        names are looked up as DTD entities, and a name starting with '<' is even
        parsed as markup from a temporary string, past whose end the parser reads. */
    bool isSafeReference (juce::CharPointer_UTF8 p) noexcept
    {
        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) std::strlen (name)) == 0)
                return true;

        if (*p != '#')
            return false;

        ++p;
        const bool hex = (*p == 'x' || *p == 'X');

        if (hex)
            ++p;

        juce::int64 code = 0;
        int digits = 0;

        for (; *p != ';'; ++p)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                  : (*p >= '0' && *p <= '9' ? (int) (*p - '0') : -1);

            if (digit < 0 || ++digits > 8)
                return false;

            code = code * (hex ? 16 : 10) + digit;
        }

        return digits > 0 && code > 0 && code <= 0x10ffff;
    }
}

juce::String textFromBytes (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || size > (size_t) std::numeric_limits<int>::max() - 1)
        return {};

    juce::MemoryBlock terminated (size + 1, true);
    terminated.copyFrom (data, 0, size);
    return juce::String::createStringFromData (terminated.getData(), (int) size);
}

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

    text = textFromBytes (bytes.getData(), bytes.getSize());
    return true;
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text)
{
    // JUCE's parser steps one character past a hexadecimal character reference
    // that is not closed by ';'; at the end of the text that is past the buffer.
    // The text therefore ends at its first NUL, followed by one harmless line end.
    const auto start = text.getCharPointer();
    const auto safeText = juce::String (start, start.findTerminatingNull()) + "\n";

    int markupCount = 0;
    bool insideDocument = false;

    for (auto p = safeText.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p == '&' && ! isSafeReference (p + 1))
            return nullptr;

        if (*p != '<')
            continue;

        if (++markupCount > maxXmlMarkupCount)
            return nullptr;

        if (p[1] == '!')
        {
            // A comment, a CDATA section or a declaration; declarations (DOCTYPE,
            // ENTITY) are refused.
            if (! (p[2] == '-' && p[3] == '-') && (p + 2).compareUpTo (juce::CharPointer_ASCII ("[CDATA["), 7) != 0)
                return nullptr;
        }
        else if (p[1] == '?')
        {
            // JUCE's parser loops for ever on a processing instruction followed by
            // text inside an element; only those before the root element are kept.
            if (insideDocument)
                return nullptr;
        }
        else
        {
            insideDocument = true;
        }
    }

    return juce::parseXML (safeText);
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
