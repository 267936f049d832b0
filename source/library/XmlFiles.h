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

/** Reads file as text as JUCE reads text files (a byte-order mark picks UTF-16,
    otherwise UTF-8, or Windows-1252 when the bytes are not valid UTF-8). Gives
    false, and leaves text alone, for a missing, unreadable or oversized file. */
bool readSmallTextFile (const juce::File& file, juce::String& text);

/** Parses text as an XML document with JUCE's XmlDocument. Documents that declare
    a DTD (entities that could expand without end) or carry more markup than
    maxXmlMarkupCount are refused; refused or malformed text gives nullptr. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text);

/** Writes xml to file in JUCE's standard text format (UTF-8 header, CR LF line
    ends, indented children), creating missing folders. The document goes to a
    temporary file beside the target that then replaces it, so the target is either
    rewritten whole or left as it was. Gives false when it could not be written. */
bool writeXmlFile (const juce::XmlElement& xml, const juce::File& file);

} // namespace korvane
