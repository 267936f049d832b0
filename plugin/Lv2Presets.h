#pragma once

#include <juce_core/juce_core.h>

/** Lists the designed programs of every factory bank as the LV2 bundle's presets.

    JUCE's description offers one preset per slot of the bank the describing
    instance happened to load, most of them "Init Program", and such a preset
    only selects a slot of whatever bank the instance has loaded when it is
    applied. Instead each program that is not an "Init Program" becomes a preset
    under a unique label, filed under its bank (pset:Bank), whose state is the
    state an instance holds right after selecting that program: its bank, slot,
    name and values, with the values of the parameters' control ports beside
    it, so a host's controls show the program. The manifest names the presets; each preset's state is in
    a file of its own under presets/, read only when a host loads it.

    bundle is the .lv2 folder with JUCE's manifest.ttl in it; factoryFolder holds
    the bank files. Returns false with a message in error on failure. */
bool writeFactoryPresets (const juce::File& bundle, const juce::File& factoryFolder,
                          const juce::String& pluginUri, juce::String& error);

/** The URI of the preset of slot in bank (0-based numbers, as the state uses them). */
juce::String factoryPresetUri (const juce::String& pluginUri, int bank, int slot);
