#include <gtest/gtest.h>

#include <memory>

#include "HostHarness.h"
#include "library/BankFile.h"
#include "library/BankTable.h"
#include "library/PluginState.h"
#include "engine/ParameterInfo.h"
#include "support/TemporaryDataFolder.h"

using namespace korvane::test;
namespace param = korvane::param;

namespace
{

struct NamedBank
{
    korvane::BankPrograms programs;
};

/** Bank 0 of the data folder with slot i named "Host <i>" and volume 10 + i / 2. */
void writeNamedBankZero()
{
    auto bank = std::make_unique<NamedBank>();

    for (int i = 0; i < korvane::programsPerBank; ++i)
    {
        auto& p = bank->programs[i];
        p = korvane::makeInitProgram (i);
        korvane::setNameField (p.name, "Host " + juce::String (i));
        p.entries[param::volume].setMidiValue (10 + i / 2);
    }

    const auto file = korvane::userDataFolder().getChildFile (korvane::bankTable[0].fileName);
    ASSERT_EQ (korvane::writeBankFile (file, true, bank->programs), korvane::BankWriteResult::Written);
}

int hostIntValue (juce::AudioPluginInstance& plugin, int index)
{
    const auto& row = korvane::parameterTable[index];
    return (int) ((float) row.maxValue * plugin.getParameters()[index]->getValue());
}

/** What the plug-in itself says in its state: its program, bank and values. */
std::optional<korvane::PluginStateContent> pluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock block;
    block.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    return korvane::readPluginState (block.getData(), (int) block.getSize());
}

/** Runs silent blocks, as a host keeps doing: values the plug-in changed reach
    the host with them. */
void runSilently (juce::AudioPluginInstance& plugin, int numBlocks)
{
    renderBlocks (plugin, 256, numBlocks, [] (int) { return juce::MidiBuffer(); });
}

} // namespace

// Each test has a data folder of its own, since it writes banks into it.
class ProgramHost : public ::testing::Test
{
protected:
    TemporaryDataFolder folder;
};

TEST_F (ProgramHost, SeesTheBankProgramsAndSelectsOne)
{
    writeNamedBankZero();
    auto plugin = loadVst3Plugin();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 44100.0, 256);

    ASSERT_EQ (plugin->getNumPrograms(), 128);

    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (plugin->getProgramName (i), "Host " + juce::String (i));

    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    EXPECT_EQ (hostIntValue (*plugin, param::volume), 10);

    // JUCE's VST3 host updates its own parameter view only from edits the plug-in
    // makes on its message thread; the plug-in's state shows what it did.
    plugin->setCurrentProgram (41);
    runSilently (*plugin, 2);
    EXPECT_EQ (plugin->getCurrentProgram(), 41);

    const auto inside = pluginState (*plugin);
    ASSERT_TRUE (inside.has_value());
    EXPECT_EQ (inside->programNumber, 41);
    EXPECT_EQ (inside->programName, "Host 41");
    EXPECT_EQ (inside->values[param::volume], 30);

    // The other banks came from the bundle into the data folder.
    for (int b = 1; b < korvane::numBanks; ++b)
        EXPECT_TRUE (folder.file (korvane::bankTable[b].fileName).existsAsFile()) << korvane::bankTable[b].fileName;
}

// A state saved by one instance gives a new instance the same program, values
// and sound: the restored instance plays exactly like a fresh one given the
// same values directly.
TEST_F (ProgramHost, StateRestoresTheSameSoundInANewInstance)
{
    auto a = loadVst3Plugin();
    ASSERT_NE (a, nullptr);
    prepareStereo (*a, 44100.0, 256);
    a->setCurrentProgram (6);
    runSilently (*a, 2);

    const int changes[][2] = { { param::waveform1, 2 }, { param::filterfreq, 90 }, { param::filterrez, 70 },
                               { param::lfowave, 3 }, { param::lfopitch, 25 }, { param::voltype, 50 },
                               { param::maxvoices, 4 }, { param::noise, 10 } };

    for (const auto& c : changes)
        a->getParameters()[c[0]]->setValueNotifyingHost ((float) c[1] / (float) korvane::parameterTable[c[0]].maxValue);

    juce::MemoryBlock state;
    a->getStateInformation (state);
    const auto saved = pluginState (*a);
    ASSERT_TRUE (saved.has_value());

    auto b = loadVst3Plugin();
    ASSERT_NE (b, nullptr);
    prepareStereo (*b, 44100.0, 256);
    b->setStateInformation (state.getData(), (int) state.getSize());

    const auto restored = pluginState (*b);
    ASSERT_TRUE (restored.has_value());
    EXPECT_EQ (b->getCurrentProgram(), 6);
    EXPECT_EQ (restored->programNumber, 6);
    EXPECT_EQ (restored->bank, saved->bank);
    EXPECT_EQ (restored->programName, saved->programName);
    EXPECT_TRUE (restored->values == saved->values);

    for (const auto& c : changes)
        EXPECT_EQ (restored->values[(size_t) c[0]], c[1]) << korvane::parameterTable[c[0]].id;

    auto reference = loadVst3Plugin();
    ASSERT_NE (reference, nullptr);
    prepareStereo (*reference, 44100.0, 256);

    for (int i = 0; i < korvane::numParameters; ++i)
        reference->getParameters()[i]->setValueNotifyingHost ((float) *saved->values[(size_t) i]
                                                              / (float) korvane::parameterTable[i].maxValue);

    const auto soundB = renderBlocks (*b, 256, 60, noteAtStart (57));
    const auto soundR = renderBlocks (*reference, 256, 60, noteAtStart (57));

    ASSERT_EQ (soundB.size(), soundR.size());
    EXPECT_GT (*std::max_element (soundB.begin(), soundB.end()), 0.01f);

    for (size_t i = 0; i < soundB.size(); ++i)
        ASSERT_EQ (soundB[i], soundR[i]) << "sample " << i;
}

namespace
{

/** Bank 0 of the data folder with programs whose values differ in many parameters. */
void writeVariedBankZero()
{
    auto bank = std::make_unique<NamedBank>();

    for (int i = 0; i < korvane::programsPerBank; ++i)
    {
        auto& p = bank->programs[i];
        p = korvane::makeInitProgram (i);
        p.entries[param::volume].setMidiValue (20 + i / 2);
        p.entries[param::filterfreq].setMidiValue ((i * 5) % 128);
        p.entries[param::lforate].setMidiValue ((i * 3 + 7) % 128);
        p.entries[param::waveform1].setMidiValue (i % 3);
        p.entries[param::maxvoices].setMidiValue (1 + i % 16);
        p.entries[param::voltype].setMidiValue ((i * 11) % 128);
    }

    const auto file = korvane::userDataFolder().getChildFile (korvane::bankTable[0].fileName);
    ASSERT_EQ (korvane::writeBankFile (file, true, bank->programs), korvane::BankWriteResult::Written);
}

/** Expects the host's view of every parameter to be the plug-in's own value. */
void expectHostViewIsThePluginsValues (juce::AudioPluginInstance& plugin)
{
    const auto inside = pluginState (plugin);
    ASSERT_TRUE (inside.has_value());

    for (int i = 0; i < korvane::numParameters; ++i)
        EXPECT_EQ (hostIntValue (plugin, i), inside->values[(size_t) i]) << korvane::parameterTable[i].id;
}

/** What a host does while it runs: blocks on the audio side, its message loop. */
void letTheHostRun (juce::AudioPluginInstance& plugin)
{
    for (int round = 0; round < 4; ++round)
    {
        runSilently (plugin, 2);
        pumpMessages (30);
    }
}

} // namespace

// Whatever the plug-in changes itself (a program the host selects, a state the
// host restores) reaches the host's view of every parameter, so a host that
// writes its view back (as one does at its next parameter read) restores
// nothing stale.
TEST_F (ProgramHost, HostViewFollowsProgramChangesAndStateRestores)
{
    writeVariedBankZero();
    auto plugin = loadVst3Plugin();
    ASSERT_NE (plugin, nullptr);
    prepareStereo (*plugin, 44100.0, 256);
    letTheHostRun (*plugin);

    for (const int program : { 41, 6, 127 })
    {
        SCOPED_TRACE (testing::Message() << "program " << program);
        plugin->setCurrentProgram (program);
        letTheHostRun (*plugin);
        expectHostViewIsThePluginsValues (*plugin);

        // The host writes back what it holds: the program's values must stay.
        for (auto* p : plugin->getParameters())
            p->setValueNotifyingHost (p->getValue());

        letTheHostRun (*plugin);
        const auto inside = pluginState (*plugin);
        ASSERT_TRUE (inside.has_value());
        EXPECT_EQ (inside->values[param::volume], 20 + program / 2);
        EXPECT_EQ (inside->values[param::filterfreq], (program * 5) % 128);
        EXPECT_EQ (inside->values[param::voltype], (program * 11) % 128);
    }

    // A state with values of its own, restored into an instance at another program.
    plugin->getParameters()[param::filterrez]->setValueNotifyingHost (99.0f / 127.0f);
    letTheHostRun (*plugin);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    auto restored = loadVst3Plugin();
    ASSERT_NE (restored, nullptr);
    prepareStereo (*restored, 44100.0, 256);
    restored->setCurrentProgram (3);
    letTheHostRun (*restored);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    letTheHostRun (*restored);

    SCOPED_TRACE ("state restore");
    expectHostViewIsThePluginsValues (*restored);
    EXPECT_EQ (hostIntValue (*restored, param::filterrez), 99);
    EXPECT_EQ (hostIntValue (*restored, param::volume), 20 + 127 / 2);
}
