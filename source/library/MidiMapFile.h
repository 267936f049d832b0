#pragma once

#include <juce_core/juce_core.h>

#include <memory>

#include "MidiMap.h"

namespace korvane
{

/** The "MIDIMAP" document of map: one "PARAM" per parameter in table order, with
    attributes ID, CC, Channel, Min and Max and the display name as its text. */
std::unique_ptr<juce::XmlElement> createMidiMapXml (const MidiMap& map);

/** Applies a "MIDIMAP" document: each "PARAM" child whose ID is a parameter id
    rebinds that parameter from CC, Channel, Min and Max, each read as atoi reads
    text (a missing attribute gives 0) and kept as read. Unknown ids and other
    children are skipped; parameters the document does not mention keep their
    binding. Gives false, changing nothing, when the root is not "MIDIMAP". */
bool applyMidiMapXml (MidiMap& map, const juce::XmlElement& xml);

/** Parses text and applies it as applyMidiMapXml does; false for text that is not
    a "MIDIMAP" document. */
bool loadMidiMapText (MidiMap& map, const juce::String& text);

/** Reads a map file into map; false, changing nothing, when the file is missing,
    unreadable or not a "MIDIMAP" document. */
bool loadMidiMapFile (MidiMap& map, const juce::File& file);

/** Writes map to file, whole or not at all; false when it could not be written. */
bool saveMidiMapFile (const MidiMap& map, const juce::File& file);

} // namespace korvane
