#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

#include <stdlib.h>

#include <map>
#include <memory>
#include <set>

#include "formats/Lv2HostFixture.h"
#include "host/HostHarness.h"
#include "host/NoteCheck.h"
#include "engine/ParameterInfo.h"
#include "library/BankFile.h"
#include "library/BankTable.h"
#include "support/MessagePump.h"
#include "support/TimedMidi.h"

namespace
{

using namespace korvane::test;

/** A designed factory program: its bank's name (as the bank menu has it, without
    the dash) and its record. */
struct FactoryProgram
{
    juce::String bank;
    korvane::Program record;
};

/** Every program of the factory banks in the bundle that is not an "Init Program", by name. */
std::map<juce::String, FactoryProgram> designedFactoryPrograms()
{
    struct Bank { korvane::BankPrograms programs; };
    auto bank = std::make_unique<Bank>();
    std::map<juce::String, FactoryProgram> found;

    for (int b = 0; b < korvane::userBankIndex; ++b)
    {
        const auto file = lv2Bundle.getChildFile ("FactoryBanks").getChildFile (korvane::bankTable[b].fileName);
        EXPECT_TRUE (korvane::loadBankFile (file, bank->programs)) << file.getFullPathName();

        for (const auto& record : bank->programs)
            if (const auto name = korvane::getProgramName (record); name != "Init Program")
                EXPECT_TRUE (found.emplace (name, FactoryProgram { juce::String (korvane::bankTable[b].menuName).substring (1), record }).second) << name;
    }

    return found;
}

/** The integer values applying record gives: defaults, then its entries. */
std::array<int, korvane::numParameters> valuesOf (const korvane::Program& record)
{
    std::array<int, korvane::numParameters> values {};

    for (int i = 0; i < korvane::numParameters; ++i)
        values[(size_t) i] = korvane::parameterTable[i].defaultValue;

    korvane::ProgramPlan plan;
    korvane::planProgram (record, plan);

    for (int s = 0; s < plan.numSteps; ++s)
        values[(size_t) plan.steps[(size_t) s].parameter] = plan.steps[(size_t) s].midiValue;

    return values;
}

} // namespace

TEST_F (Lv2Host, BundleDescribesAnInstrumentUnderItsUri)
{
    ASSERT_TRUE (lv2Bundle.getChildFile ("manifest.ttl").existsAsFile()) << lv2Bundle.getFullPathName();
    EXPECT_TRUE (lv2Uri.startsWith ("https://")) << lv2Uri;

    auto description = describe();
    ASSERT_NE (description, nullptr) << "no plug-in with URI " << lv2Uri;

    EXPECT_EQ (description->fileOrIdentifier, lv2Uri);
    EXPECT_EQ (description->name, "Korvane-bis");
    EXPECT_EQ (description->manufacturerName, "Brevant");
    EXPECT_EQ (description->pluginFormatName, "LV2");
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 0) << "an instrument takes no audio in";
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST_F (Lv2Host, ExposesEveryParameterUnderItsTableIdAndPrograms)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Korvane-bis");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    // Each parameter is a control port, which hosts address by its symbol: the
    // table id, with the table's name. Hosts show it once (not again as a property).
    // (JUCE's host puts a "sym:" prefix before a port's symbol.)
    std::map<juce::String, juce::String> nameById;

    for (auto* p : plugin->getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        ASSERT_NE (hosted, nullptr);
        const auto id = hosted->getParameterID();

        if (p->getName (128) == "Bypass")
            continue;

        EXPECT_TRUE (p->isAutomatable()) << id;
        EXPECT_TRUE (id.startsWith ("sym:")) << id;
        EXPECT_TRUE (nameById.emplace (id.fromFirstOccurrenceOf ("sym:", false, false), p->getName (128)).second) << id;
    }

    EXPECT_EQ ((int) nameById.size(), korvane::numParameters);

    for (const auto& row : korvane::parameterTable)
        EXPECT_EQ (nameById[row.id], juce::String (row.name)) << row.id;
}

TEST_F (Lv2Host, NoteSoundsOnBothChannelsAtEveryRateAndBlockSize)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    expectNoteSoundsAtEverySetting (*plugin, { 44100.0, 48000.0, 96000.0 }, { 1, 17, 512, 4096 });
}

// Hosts send exact sample offsets: the hosted plug-in keeps them, so a render
// does not depend on the host's buffer size.
TEST_F (Lv2Host, NotesKeepTheirSampleOffsetsAtEveryBlockSize)
{
    expectTheSameSamplesAtEveryBlockSize<juce::AudioPluginInstance> ([this] (int blockSize)
    {
        auto plugin = load (44100.0, blockSize);

        if (plugin != nullptr)
            prepareStereo (*plugin, 44100.0, blockSize);

        return plugin;
    });
}

// A host with nothing but the plug-in's own bundle (none of LV2's own
// bundles, as on a stock install of some hosts) must still see an instrument:
// its class from the manifest, no audio input, two audio outputs. A small lilv
// host, from the lilv that JUCE's hosting carries.
TEST (Lv2Description, AloneItDescribesAnInstrumentWithoutAudioInput)
{
    Lv2World lv2;
    ASSERT_NE (lv2.plugin, nullptr);

    const LilvPluginClass* pluginClass = lilv_plugin_get_class (lv2.plugin);
    ASSERT_NE (pluginClass, nullptr);
    EXPECT_STREQ (lilv_node_as_uri (lilv_plugin_class_get_uri (pluginClass)), LV2_CORE__InstrumentPlugin);

    const LilvNode* audio = lv2.uri (LV2_CORE__AudioPort);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (lv2.plugin, lv2.uri (LV2_CORE__InputPort), audio, nullptr), 0u);
    EXPECT_EQ (lilv_plugin_get_num_ports_of_class (lv2.plugin, lv2.uri (LV2_CORE__OutputPort), audio, nullptr), 2u);
}

// A host lists the bundle's presets as programs: the designed programs of the
// factory banks, each once under its own name; choosing one gives its sound, and
// the host sees the program's values.
TEST_F (Lv2Host, PresetsAreTheDesignedFactoryProgramsAndApplyTheirValues)
{
    const auto expected = designedFactoryPrograms();
    ASSERT_FALSE (expected.empty());

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 44100.0, 512);
    ASSERT_EQ (plugin->getNumPrograms(), (int) expected.size());

    std::set<juce::String> listed;

    for (int i = 0; i < plugin->getNumPrograms(); ++i)
    {
        const auto name = plugin->getProgramName (i);
        EXPECT_EQ (expected.count (name), 1u) << name;
        EXPECT_TRUE (listed.insert (name).second) << name << " is listed twice";
    }

    // Two programs of different banks, one after the other.
    for (const juce::String name : { "Electric Piano", "Warm Analog Pad" })
    {
        ASSERT_EQ (expected.count (name), 1u) << name;
        int index = -1;

        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            if (plugin->getProgramName (i) == name)
                index = i;

        ASSERT_GE (index, 0) << name;
        plugin->setCurrentProgram (index);

        // The values reach the host with the blocks that follow.
        for (int round = 0; round < 10; ++round)
        {
            renderBlocks (*plugin, 512, 1, [] (int) { return juce::MidiBuffer(); });
            pumpMessages (20);
        }

        const auto values = valuesOf (expected.at (name).record);
        int checked = 0;

        for (auto* p : plugin->getParameters())
        {
            const auto id = dynamic_cast<juce::HostedAudioProcessorParameter*> (p)->getParameterID().fromLastOccurrenceOf (":", false, false);

            for (int i = 0; i < korvane::numParameters; ++i)
            {
                if (id != korvane::parameterTable[i].id)
                    continue;

                EXPECT_EQ ((int) ((float) korvane::parameterTable[i].maxValue * p->getValue()), values[(size_t) i]) << name << ": " << id;
                ++checked;
            }
        }

        EXPECT_EQ (checked, korvane::numParameters);
    }
}

// Hosts that know LV2's banks show each preset under its factory bank.
TEST (Lv2Description, PresetsAreFiledUnderTheirFactoryBanks)
{
    const auto expected = designedFactoryPrograms();

    Lv2World lv2;
    ASSERT_NE (lv2.plugin, nullptr);
    const LilvNode* bankProperty = lv2.uri ("http://lv2plug.in/ns/ext/presets#bank");
    const LilvNode* label = lv2.uri ("http://www.w3.org/2000/01/rdf-schema#label");

    LilvNodes* presets = lilv_plugin_get_related (lv2.plugin, lv2.uri ("http://lv2plug.in/ns/ext/presets#Preset"));
    std::map<juce::String, juce::String> bankByName;

    LILV_FOREACH (nodes, i, presets)
    {
        const LilvNode* preset = lilv_nodes_get (presets, i);
        LilvNode* name = lilv_world_get (lv2.world, preset, label, nullptr);
        LilvNode* bank = lilv_world_get (lv2.world, preset, bankProperty, nullptr);
        LilvNode* bankName = bank != nullptr ? lilv_world_get (lv2.world, bank, label, nullptr) : nullptr;

        EXPECT_NE (name, nullptr) << lilv_node_as_uri (preset);
        EXPECT_NE (bankName, nullptr) << lilv_node_as_uri (preset);

        if (name != nullptr && bankName != nullptr)
            bankByName[lilv_node_as_string (name)] = lilv_node_as_string (bankName);

        for (auto* node : { name, bank, bankName })
            lilv_node_free (node);
    }

    lilv_nodes_free (presets);
    EXPECT_EQ (bankByName.size(), expected.size());

    for (const auto& [name, program] : expected)
        EXPECT_EQ (bankByName[name], program.bank) << name;
}

// The LV2 editor follows the host's content scale as the VST3 editor does.
TEST_F (Lv2Host, TheEditorFollowsTheHostsContentScale)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    expectEditorFollowsContentScale (*plugin);
}
