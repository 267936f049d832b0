#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace korvane
{

/** Largest settings or map file read; the files this program writes are a few kilobytes. */
constexpr juce::int64 maxXmlFileBytes = 1 << 20;

/** Most '<' characters a document may carry. JUCE's parser descends one level of
    recursion per nested element, so this bounds its stack use on any input. */
constexpr int maxXmlMarkupCount = 1024;

/** Decodes bytes as JUCE decodes a text file (a byte-order mark picks UTF-16,
    otherwise UTF-8, or Windows-1252 when the bytes are not valid UTF-8). Safe for
    any bytes: JUCE's decoder reads one byte past a lone UTF-8 byte-order mark, so
    it is given a terminated copy. */
juce::String textFromBytes (const void* data, size_t size);

/** Reads file as text as JUCE reads text files (a byte-order mark picks UTF-16,
    otherwise UTF-8, or Windows-1252 when the bytes are not valid UTF-8). Gives
    false, and leaves text alone, for a missing, unreadable or oversized file. */
bool readSmallTextFile (const juce::File& file, juce::String& text);

/** Parses text as an XML document with JUCE's XmlDocument. Refused, as JUCE's
    parser cannot take them safely: a DTD (entities that could expand without end),
    references other than the five named characters and numeric ones (looked up
    as entities, some parsed past their end), more markup than maxXmlMarkupCount
    (recursion depth), and processing instructions after the root element's start
    (an endless loop). The text ends at its first NUL character. Refused or
    malformed text gives nullptr. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text);

/** Writes xml to file in JUCE's standard text format (UTF-8 header, CR LF line
    ends, indented children), creating missing folders. The document goes to a
    temporary file beside the target that then replaces it, so the target is either
    rewritten whole or left as it was. Gives false when it could not be written. */
bool writeXmlFile (const juce::XmlElement& xml, const juce::File& file);

} // namespace korvane
