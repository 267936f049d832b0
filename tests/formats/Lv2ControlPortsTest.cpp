// The parameters as LV2 control ports: what the description promises, how the
// plug-in follows the host's ports, and what a host reads and hears after
// instantiation, a host's change, a program change inside the plug-in and a
// state restore.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "Lv2ControlPorts.h"
#include "engine/ParameterInfo.h"
#include "formats/Lv2HostFixture.h"
#include "host/HostHarness.h"
#include "processor/Korvane_bisAudioProcessor.h"
#include "support/MessagePump.h"

namespace
{

using namespace korvane::test;
using korvane::numParameters;
using korvane::parameterTable;
namespace param = korvane::param;

std::array<TableParameter*, numParameters> parametersOf (Korvane_bisAudioProcessor& processor)
{
    std::array<TableParameter*, numParameters> result {};

    for (int i = 0; i < numParameters; ++i)
        result[(size_t) i] = &processor.getTableParameter (i);

    return result;
}

/** The hosted plug-in's parameter of a table row, found by its port symbol
    (which JUCE's host gives a "sym:" prefix). */
juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& plugin, int row)
{
    for (auto* p : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == "sym:" + juce::String (parameterTable[row].id))
                return p;

    return nullptr;
}

/** The integer value the host shows for a row (its port's value). */
long hostValue (juce::AudioPluginInstance& plugin, int row)
{
    auto* p = hostParameter (plugin, row);
    return p == nullptr ? -1 : std::lround (p->getValue() * (float) parameterTable[row].maxValue);
}

void setHostValue (juce::AudioPluginInstance& plugin, int row, int value)
{
    if (auto* p = hostParameter (plugin, row))
        p->setValueNotifyingHost ((float) value / (float) parameterTable[row].maxValue);
}

/** Renders blocks of 512 samples with events at given blocks; the left channel. */
std::vector<float> render (juce::AudioPluginInstance& plugin, int numBlocks,
                           const std::map<int, juce::MidiMessage>& eventAtBlock = {})
{
    return renderBlocks (plugin, 512, numBlocks, [&] (int block)
    {
        juce::MidiBuffer midi;

        if (const auto it = eventAtBlock.find (block); it != eventAtBlock.end())
            midi.addEvent (it->second, 0);

        return midi;
    });
}

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;

    for (const float s : samples)
        peak = std::max (peak, std::abs (s));

    return peak;
}

const juce::MidiMessage note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
const juce::MidiMessage electricPiano = juce::MidiMessage::programChange (1, 1); // slot 1 of the first bank

/** Prepares a loaded instance, past the moment after its first state restore in
    which the plug-in ignores a host's program selection. */
void prepareForProgramChanges (juce::AudioPluginInstance& plugin)
{
    prepareStereo (plugin, 44100.0, 512);
    render (plugin, 2);
    pumpMessages (300);
}

} // namespace

//==============================================================================
// Port values are the parameters' integers; every integer of every row comes
// back exactly, and values outside a row's range end at its ends.
TEST (Lv2ControlPorts, PortValuesGiveEachIntegerExactly)
{
    Korvane_bisAudioProcessor processor;

    for (int row = 0; row < numParameters; ++row)
    {
        auto& p = processor.getTableParameter (row);
        const int maxValue = parameterTable[row].maxValue;

        for (int v = 0; v <= maxValue; ++v)
        {
            p.setValue (korvane::lv2::normalisedForPortValue (p, (float) v));
            ASSERT_EQ (p.getIntValue(), v) << parameterTable[row].id;
            ASSERT_EQ (korvane::lv2::portValueOf (p), (float) v) << parameterTable[row].id;
        }

        const struct { float port; int expected; } cases[] = {
            { 0.4f, 0 }, { (float) maxValue - 0.4f, maxValue }, { -5.0f, 0 }, { (float) maxValue + 3.0f, maxValue },
            { std::numeric_limits<float>::infinity(), maxValue } };

        for (const auto& c : cases)
        {
            p.setValue (korvane::lv2::normalisedForPortValue (p, c.port));
            EXPECT_EQ (p.getIntValue(), c.expected) << parameterTable[row].id << " port " << c.port;
        }

        const float before = p.getValue();
        EXPECT_EQ (korvane::lv2::normalisedForPortValue (p, std::numeric_limits<float>::quiet_NaN()), before);
    }
}

// The host owns the ports, but a port is applied only when it changes: a value
// the plug-in set itself stays until the host writes that port again, and after
// a state restore the ports' old values are not applied.
TEST (Lv2ControlPorts, PortsApplyOnlyWhenTheyChange)
{
    Korvane_bisAudioProcessor processor;
    korvane::lv2::PortFollower follower (parametersOf (processor));
    std::array<float, numParameters> ports {};

    for (int row = 0; row < numParameters; ++row)
    {
        ports[(size_t) row] = (float) parameterTable[row].defaultValue;
        follower.connect (row, &ports[(size_t) row]);
    }

    auto& volume = processor.getTableParameter (param::volume);
    auto& filter = processor.getTableParameter (param::filterfreq);

    ports[param::volume] = 100.0f;
    follower.follow();
    EXPECT_EQ (volume.getIntValue(), 100) << "the host's values reach the parameters at the first block";

    volume.setValue (20.0f / 127.0f); // a program, a controller or the editor
    follower.follow();
    EXPECT_EQ (volume.getIntValue(), 20) << "an unchanged port must not undo the plug-in's own change";

    ports[param::volume] = 90.0f;
    EXPECT_EQ (follower.seenValue (param::volume), 100.0f);
    follower.follow();
    EXPECT_EQ (volume.getIntValue(), 90) << "a port the host changes is applied";
    EXPECT_EQ (follower.seenValue (param::volume), 90.0f);

    // A state restore: the parameters take the state's values, while the ports
    // still hold whatever the host had put there before.
    ports[param::filterfreq] = 10.0f;
    volume.setValue (30.0f / 127.0f);
    filter.setValue (70.0f / 127.0f);
    follower.takePortsAsSeen();
    follower.follow();
    EXPECT_EQ (volume.getIntValue(), 30);
    EXPECT_EQ (filter.getIntValue(), 70);

    ports[param::filterfreq] = 11.0f;
    follower.follow();
    EXPECT_EQ (filter.getIntValue(), 11) << "after the restore the host's changes are applied again";
    EXPECT_EQ (volume.getIntValue(), 30);
}

//==============================================================================
// A host builds its controls from the description: each parameter an input
// control port named and ranged as the table has it, with the table's default;
// choices with named values as lists, switches as toggles; and no parameter
// offered a second time as a property.
TEST (Lv2Description, EveryParameterIsAControlPortWithItsRange)
{
    Lv2World lv2;
    const LilvPlugin* plugin = lv2.plugin;
    ASSERT_NE (plugin, nullptr);

    const LilvNode* input = lv2.uri (LV2_CORE__InputPort);
    const LilvNode* control = lv2.uri (LV2_CORE__ControlPort);
    const LilvNode* integer = lv2.uri (LV2_CORE__integer);
    const LilvNode* toggled = lv2.uri (LV2_CORE__toggled);
    const LilvNode* enumeration = lv2.uri (LV2_CORE__enumeration);

    LilvNodes* properties = lilv_plugin_get_value (plugin, lv2.uri ("http://lv2plug.in/ns/ext/patch#writable"));
    EXPECT_EQ (properties == nullptr ? 0u : lilv_nodes_size (properties), 0u);
    lilv_nodes_free (properties);

    // Rows whose values have names: both waveforms, both ranges and the filter quality.
    const std::map<int, std::vector<const char*>> named {
        { param::waveform1, { "off", "sawtooth", "square" } },
        { param::range2, { "32'", "16'", "8'", "4'", "2'" } },
        { param::quality, { "good old filter", "crunchy filter", "high reso ZDF" } } };

    for (int row = 0; row < numParameters; ++row)
    {
        const auto& info = parameterTable[row];
        LilvNode* symbol = lilv_new_string (lv2.world, info.id);
        const LilvPort* port = lilv_plugin_get_port_by_symbol (plugin, symbol);
        lilv_node_free (symbol);
        ASSERT_NE (port, nullptr) << info.id;

        EXPECT_TRUE (lilv_port_is_a (plugin, port, input) && lilv_port_is_a (plugin, port, control)) << info.id;

        LilvNode* name = lilv_port_get_name (plugin, port);
        EXPECT_STREQ (lilv_node_as_string (name), info.name);
        lilv_node_free (name);

        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range (plugin, port, &def, &min, &max);
        ASSERT_TRUE (def != nullptr && min != nullptr && max != nullptr) << info.id;
        EXPECT_EQ (lilv_node_as_float (def), (float) info.defaultValue) << info.id;
        EXPECT_EQ (lilv_node_as_float (min), 0.0f) << info.id;
        EXPECT_EQ (lilv_node_as_float (max), (float) info.maxValue) << info.id;

        for (auto* node : { def, min, max })
            lilv_node_free (node);

        EXPECT_TRUE (lilv_port_has_property (plugin, port, integer)) << info.id;
        EXPECT_EQ (lilv_port_has_property (plugin, port, toggled), info.maxValue == 1) << info.id;

        const bool isList = row == param::waveform1 || row == param::waveform2 || row == param::range1
                            || row == param::range2 || row == param::quality;
        EXPECT_EQ (lilv_port_has_property (plugin, port, enumeration), isList) << info.id;

        LilvScalePoints* points = lilv_port_get_scale_points (plugin, port);
        EXPECT_EQ (points == nullptr ? 0 : (int) lilv_scale_points_size (points), isList ? info.maxValue + 1 : 0) << info.id;

        if (const auto it = named.find (row); it != named.end() && points != nullptr)
        {
            LILV_FOREACH (scale_points, i, points)
            {
                const LilvScalePoint* point = lilv_scale_points_get (points, i);
                const int value = (int) lilv_node_as_float (lilv_scale_point_get_value (point));
                ASSERT_TRUE (value >= 0 && value < (int) it->second.size()) << info.id;
                EXPECT_STREQ (lilv_node_as_string (lilv_scale_point_get_label (point)), it->second[(size_t) value]) << info.id;
            }
        }

        lilv_scale_points_free (points);
    }
}

// What an LV2 host shows for a port's value is its scale point's label, else
// the number: the labels are the plug-in's own texts of those values, and what
// the host shows reads back to the same port value, which the plug-in takes
// exactly. Ports of longer ranges show their steps: a label for each of 128
// values makes hosts offer a 128-entry list, and a unit would misname the step.
TEST_F (Lv2Host, EveryValueShowsAndReadsBackAsTheHostShowsIt)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    Korvane_bisAudioProcessor reference;

    for (int row = 0; row < numParameters; ++row)
    {
        auto* hosted = hostParameter (*plugin, row);
        ASSERT_NE (hosted, nullptr) << parameterTable[row].id;
        auto& p = reference.getTableParameter (row);
        const int maxValue = parameterTable[row].maxValue;
        const bool labelled = ! hosted->getAllValueStrings().isEmpty();

        for (int v = 0; v <= maxValue; ++v)
        {
            SCOPED_TRACE (juce::String (parameterTable[row].id) + " = " + juce::String (v));
            const float hostValue = (float) v / (float) maxValue;
            const auto text = hosted->getText (hostValue, 128);

            if (labelled)
                EXPECT_EQ (text, p.getText (hostValue, 128));
            else if (maxValue > 1)
                EXPECT_EQ (text, juce::String (v));
            else
                continue; // a switch: the host shows its own on and off

            const float portValue = hosted->getValueForText (text) * (float) maxValue;
            p.setValue (korvane::lv2::normalisedForPortValue (p, portValue));
            EXPECT_EQ (p.getIntValue(), v) << "port " << portValue;
        }
    }
}

//==============================================================================
// A new instance: the host's controls show the values the plug-in starts with.
TEST_F (Lv2Host, HostReadsTheRealValuesOfANewInstance)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 44100.0, 512);
    render (*plugin, 4);

    Korvane_bisAudioProcessor fresh;

    for (int row = 0; row < numParameters; ++row)
        EXPECT_EQ (hostValue (*plugin, row), fresh.getTableParameter (row).getIntValue()) << parameterTable[row].id;
}

// A value the host sets reaches the sound; the plug-in's own program change is
// not undone by the host's port, which still holds the value set before.
TEST_F (Lv2Host, HostValuesReachTheSoundAndAProgramChangeIsNotUndone)
{
    auto silenced = load();
    auto reference = load();
    ASSERT_TRUE (silenced != nullptr && reference != nullptr);

    for (auto* plugin : { silenced.get(), reference.get() })
        prepareForProgramChanges (*plugin);

    setHostValue (*silenced, param::volume, 0);
    EXPECT_EQ (hostValue (*silenced, param::volume), 0);
    // The note after the volume's 10 ms glide.
    EXPECT_LT (peakOf (render (*silenced, 20, { { 4, note } })), 1.0e-5f) << "volume 0 from the host is silent";
    EXPECT_GT (peakOf (render (*reference, 20, { { 4, note } })), 0.01f);

    // The same program change in both, then the same note: the same samples, and
    // the first instance's port still says 0.
    for (auto* plugin : { silenced.get(), reference.get() })
    {
        render (*plugin, 80, { { 0, juce::MidiMessage::allNotesOff (1) }, { 1, electricPiano } });
        pumpMessages (50);
    }

    const auto afterChange = render (*silenced, 40, { { 0, note } });
    EXPECT_GT (peakOf (afterChange), 0.01f) << "the stale port must not silence the program";
    EXPECT_EQ (afterChange, render (*reference, 40, { { 0, note } }));
}

// A state saved and restored: the new instance plays what the first played, and
// its host shows the values the host had set; a stale port in the saved state
// (a program changed inside the plug-in) does not overwrite the program.
TEST_F (Lv2Host, RestoredStatePlaysAndShowsWhatWasSaved)
{
    auto original = load();
    ASSERT_NE (original, nullptr);
    prepareForProgramChanges (*original);

    render (*original, 4, { { 1, electricPiano } });
    pumpMessages (50);
    setHostValue (*original, param::volume, 100);
    setHostValue (*original, param::waveform1, 0);
    render (*original, 4);

    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    prepareStereo (*restored, 44100.0, 512);
    render (*restored, 4);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    render (*restored, 4);

    EXPECT_EQ (hostValue (*restored, param::volume), 100);
    EXPECT_EQ (hostValue (*restored, param::waveform1), 0);

    for (int row = 0; row < numParameters; ++row)
        EXPECT_EQ (hostValue (*restored, row), hostValue (*original, row)) << parameterTable[row].id;

    const auto played = render (*original, 40, { { 0, note } });
    EXPECT_GT (peakOf (played), 0.01f);
    EXPECT_EQ (render (*restored, 40, { { 0, note } }), played);
}

// With the editor open, the host's controls follow a program the plug-in changes
// itself (the editor writes the changed values to the ports), and a value the
// host sets afterwards is neither written back nor undone.
TEST_F (Lv2Host, OpenEditorTellsTheHostOfAProgramChange)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    prepareForProgramChanges (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    pumpMessages (200);

    Korvane_bisAudioProcessor expected;
    expected.setCurrentProgram (electricPiano.getProgramChangeNumber());
    ASSERT_NE (expected.getTableParameter (param::volume).getIntValue(), parameterTable[param::volume].defaultValue);

    render (*plugin, 4, { { 1, electricPiano } });

    for (int round = 0; round < 10; ++round)
    {
        pumpMessages (30);
        render (*plugin, 1);
    }

    for (int row = 0; row < numParameters; ++row)
        EXPECT_EQ (hostValue (*plugin, row), expected.getTableParameter (row).getIntValue()) << parameterTable[row].id;

    setHostValue (*plugin, param::volume, 50);

    for (int round = 0; round < 10; ++round)
    {
        pumpMessages (30);
        render (*plugin, 1);
    }

    EXPECT_EQ (hostValue (*plugin, param::volume), 50);

    editor.reset();
    pumpMessages (50);
}
