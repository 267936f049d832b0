/*
 * Builds the bundle's LV2 presets from the factory bank files. The preset blocks of the manifest
 * JUCE wrote are removed first. Each bank before the user bank then gets a pset:Bank entry, and
 * each designed program in it gets a preset file under presets/ and a manifest entry that points
 * to that file. A preset file holds the control-port values and the whole plug-in state as base64
 * under the state property. The manifest is written last, so an error partway through leaves it
 * untouched, although the presets folder may already be partly filled.
 */
#include "Lv2Presets.h"

#include <memory>
#include <set>

#include "engine/ParameterInfo.h"
#include "library/BankFile.h"
#include "library/BankTable.h"
#include "library/PluginState.h"
#include "Lv2ValidDescription.h"

namespace
{
    constexpr const char* presetType = "a pset:Preset";

    juce::String turtleString (const juce::String& text)
    {
        // Backslashes are escaped first, so the backslashes added for quotes and line breaks are
        // not doubled again; a"b becomes "a\"b".
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n").replace ("\r", "\\r") + "\"";
    }

    juce::String bankUri (const juce::String& pluginUri, int bank)
    {
        return pluginUri + ":bank:" + juce::String (bank);
    }

    // The bank's menu name without the menu's leading dash.
    juce::String bankLabel (int bank)
    {
        // trimCharactersAtStart removes every leading dash, so "--Pads" gives "Pads".
        return juce::String (korvane::bankTable[bank].menuName).trimCharactersAtStart ("-");
    }

    bool isDesigned (const korvane::Program& record)
    {
        const auto name = korvane::getProgramName (record).trim();
        // A program is skipped unless its trimmed name is neither empty nor the default "Init
        // Program".
        return name.isNotEmpty() && name != "Init Program";
    }

    // JUCE's manifest, without the statements of its own presets.
    juce::String manifestWithoutPresets (const juce::String& manifest)
    {
        // The manifest is cut into blocks that each end at a blank line and keep both line breaks;
        // the last block may have none. Any block containing "a pset:Preset" is dropped, so this
        // depends on each statement standing in a block of its own.
        juce::String rest = manifest, result;

        while (rest.isNotEmpty())
        {
            const int end = rest.indexOf ("\n\n");
            const auto block = end < 0 ? rest : rest.substring (0, end + 2);
            rest = end < 0 ? juce::String() : rest.substring (end + 2);

            if (! block.contains (presetType))
                result << block;
        }

        return result;
    }

    // The values of the parameters' control ports, which hosts set with the preset.
    juce::String portValues (const korvane::PluginStateSnapshot& snapshot)
    {
        juce::String text = "\tlv2:port ";

        // Each port is named by its table id as lv2:symbol, and each value is followed by ".0", so
        // an integer value of 64 appears as the decimal 64.0.
        for (int i = 0; i < korvane::numParameters; ++i)
            text << (i == 0 ? "[\n" : " , [\n")
                 << "\t\tlv2:symbol \"" << korvane::parameterTable[i].id << "\" ;\n"
                 << "\t\tpset:value " << snapshot.values[(size_t) i] << ".0\n"
                 << "\t]";

        return text + " ;\n";
    }

    bool writeWhole (const juce::File& file, const juce::String& text, juce::String& error)
    {
        // Written without a byte order mark and with "\n" line endings.
        if (! file.replaceWithText (text, false, false, "\n"))
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }

        return true;
    }
}

juce::String factoryPresetUri (const juce::String& pluginUri, int bank, int slot)
{
    return pluginUri + ":preset:" + juce::String (bank) + ":" + juce::String (slot);
}

bool writeFactoryPresets (const juce::File& bundle, const juce::File& factoryFolder,
                          const juce::String& pluginUri, juce::String& error)
{
    const auto manifestFile = bundle.getChildFile ("manifest.ttl");
    const auto presetFolder = bundle.getChildFile ("presets");

    if (! manifestFile.existsAsFile())
    {
        error = "no manifest in " + bundle.getFullPathName();
        return false;
    }

    // The folder is deleted and created again, so no files remain from programs that are no longer
    // designed.
    presetFolder.deleteRecursively();

    if (! presetFolder.createDirectory())
    {
        error = "cannot create " + presetFolder.getFullPathName();
        return false;
    }

    const auto stateKey = korvane::lv2::statePropertyUri (pluginUri);
    juce::String manifest = manifestWithoutPresets (manifestFile.loadFileAsString());
    std::set<juce::String> labels;
    // One heap buffer of programs is reused, with each bank loaded over the previous one.
    struct Bank { korvane::BankPrograms programs; };
    auto bankInMemory = std::make_unique<Bank>();
    auto& programs = bankInMemory->programs;

    // Only the banks below userBankIndex are read. An unreadable bank file stops the run before
    // the manifest is written.
    for (int bank = 0; bank < korvane::userBankIndex; ++bank)
    {
        const auto bankFile = factoryFolder.getChildFile (korvane::bankTable[bank].fileName);

        if (! korvane::loadBankFile (bankFile, programs))
        {
            error = "cannot read the factory bank " + bankFile.getFullPathName();
            return false;
        }

        manifest << "<" << bankUri (pluginUri, bank) << ">\n"
                 << "\ta pset:Bank ;\n"
                 << "\trdfs:label " << turtleString (bankLabel (bank)) << " .\n\n";

        for (int slot = 0; slot < korvane::programsPerBank; ++slot)
        {
            const auto& record = programs[slot];

            if (! isDesigned (record))
                continue;

            // Hosts list presets by label alone: a name another bank used already
            // gets its bank's name too.
            auto label = korvane::getProgramName (record).trim();

            // A second "Strings" in bank "Pads" becomes "Strings (Pads)". If that label is also
            // taken, n counts up from 2, giving "Strings (Pads 2)", then "Strings (Pads 3)", and
            // so on.
            if (labels.count (label) != 0)
                label << " (" << bankLabel (bank) << ")";

            for (int n = 2; labels.count (label) != 0; ++n)
                label = korvane::getProgramName (record).trim() + " (" + bankLabel (bank) + " " + juce::String (n) + ")";

            labels.insert (label);

            const auto uri = factoryPresetUri (pluginUri, bank, slot);
            // The slot is padded to three digits, so bank 2, slot 7 gives "2-007.ttl".
            const auto fileName = juce::String (bank) + "-" + juce::String (slot).paddedLeft ('0', 3) + ".ttl";

            juce::MemoryBlock state;
            // One snapshot feeds both the port values and the base64 state, so the host's controls
            // and the restored state always agree.
            const auto snapshot = korvane::snapshotOfProgram (bank, slot, record);
            korvane::writePluginState (snapshot, state);

            const juce::String presetText = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                            "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                                            "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                            "\n"
                                            "<" + uri + ">\n"
                                            "\ta pset:Preset ;\n"
                                            "\tlv2:appliesTo <" + pluginUri + "> ;\n"
                                            + portValues (snapshot) +
                                            "\tstate:state [\n"
                                            "\t\t<" + stateKey + "> " + turtleString (state.toBase64Encoding()) + "\n"
                                            "\t] .\n";

            if (! writeWhole (presetFolder.getChildFile (fileName), presetText, error))
                return false;

            // rdfs:seeAlso points to the preset file by a path relative to the bundle, so hosts
            // read that file only when they load the preset.
            manifest << "<" << uri << ">\n"
                     << "\t" << presetType << " ;\n"
                     << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
                     << "\trdfs:label " << turtleString (label) << " ;\n"
                     << "\tpset:bank <" << bankUri (pluginUri, bank) << "> ;\n"
                     << "\trdfs:seeAlso <presets/" << fileName << "> .\n\n";
        }
    }

    // Reached only after every preset file has been written.
    return writeWhole (manifestFile, manifest, error);
}
