#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

#include "support/MessagePump.h"

namespace korvane::test
{

/** The built VST3 bundle, as the build passes it to the host tests. */
inline juce::File vst3Bundle()
{
    return juce::File (KORVANE_VST3_BUNDLE);
}

/** The one plug-in the format finds in fileOrIdentifier (a bundle path, or an LV2
    URI for a format that has scanned its bundles), as a host scans it; null unless
    there is exactly one. */
inline std::unique_ptr<juce::PluginDescription> describeOnlyPlugin (juce::AudioPluginFormat& format,
                                                                    const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, fileOrIdentifier);

    if (found.size() != 1)
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*found[0]);
}

/** A new instance of that one plug-in, loaded through the format's hosting; null on
    failure, with the format's reason in error. */
inline std::unique_ptr<juce::AudioPluginInstance> loadOnlyPlugin (juce::AudioPluginFormat& format,
                                                                  const juce::String& fileOrIdentifier,
                                                                  double rate, int block, juce::String& error)
{
    auto description = describeOnlyPlugin (format, fileOrIdentifier);

    if (description == nullptr)
        return nullptr;

    return format.createInstanceFromDescription (*description, rate, block, error);
}

/** The bundle's one plug-in description, scanned as a host scans it; null on failure. */
inline std::unique_ptr<juce::PluginDescription> describeVst3Plugin()
{
    juce::VST3PluginFormat format;
    return describeOnlyPlugin (format, vst3Bundle().getFullPathName());
}

/** A new instance of the plug-in, loaded through JUCE's VST3 hosting; null on failure. */
inline std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (double rate = 44100.0, int block = 512)
{
    juce::VST3PluginFormat format;
    juce::String error;
    return loadOnlyPlugin (format, vst3Bundle().getFullPathName(), rate, block, error);
}

/** Prepares a stereo instance as a host does. */
inline void prepareStereo (juce::AudioPluginInstance& plugin, double rate, int block)
{
    plugin.setPlayConfigDetails (0, 2, rate, block);
    plugin.prepareToPlay (rate, block);
}

/** Processes blocks of blockSize samples; the MIDI of block b comes from midiFor (b).
    Returns the left channel of every block, one after the other. */
template <typename MidiFor>
std::vector<float> renderBlocks (juce::AudioPluginInstance& plugin, int blockSize, int numBlocks, MidiFor&& midiFor)
{
    std::vector<float> left;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int b = 0; b < numBlocks; ++b)
    {
        juce::MidiBuffer midi = midiFor (b);
        buffer.clear();
        plugin.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    return left;
}

/** MIDI for renderBlocks: one note-on at the start of the first block. */
inline auto noteAtStart (int note = 60, int velocity = 100)
{
    return [note, velocity] (int block)
    {
        juce::MidiBuffer midi;

        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);

        return midi;
    };
}

/** Opens the plug-in's editor as a host does and gives it content scales of 2
    and back to 1: its window must follow in pixels each time. */
inline void expectEditorFollowsContentScale (juce::AudioPluginInstance& plugin)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    pumpMessages (300);

    const auto plain = editor->getBounds();
    ASSERT_GT (plain.getWidth(), 0);

    for (const float scale : { 2.0f, 1.0f })
    {
        editor->setScaleFactor (scale);
        pumpMessages (300);

        EXPECT_NEAR (editor->getWidth(), plain.getWidth() * scale, 1.0) << "at scale " << scale;
        EXPECT_NEAR (editor->getHeight(), plain.getHeight() * scale, 1.0) << "at scale " << scale;
    }

    editor.reset();
}

} // namespace korvane::test
