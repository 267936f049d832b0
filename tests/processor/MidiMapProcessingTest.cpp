/*
 * Checks how the processor routes incoming MIDI controllers through its MIDI map. It covers the
 * default modulation wheel binding, min and max scaling, the global channel filter, learning and
 * cancelling a binding, loading and saving map files, and writing the map to the data folder at
 * destruction. The fixture's harness processes each message in its own block, and a listener
 * records which parameter indexes are reported to the host. One test edits the map and learns on
 * the message thread while another thread keeps processing blocks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/ProcessorHarness.h"
#include "support/TemporaryDataFolder.h"

using korvane::MidiMapping;
using korvane::test::ProcessorHarness;
using korvane::test::anyVoiceSounding;
using State = korvane::Envelope::State;
namespace param = korvane::param;

namespace
{

/** Records the parameter changes the processor reports to its host. */
struct HostNotifications : juce::AudioProcessorListener
{
    // Only the index is kept, so tests compare which parameters were reported and how many times.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indexes.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<int> indexes;
};

/** A processor in an empty data folder of its own, reporting to `notifications`. */
class MidiMapProcessing : public ::testing::Test
{
protected:
    MidiMapProcessing()  { processor().addListener (&notifications); }
    ~MidiMapProcessing() override { processor().removeListener (&notifications); }

    Korvane_bisAudioProcessor& processor() { return *harness.processor; }

    // Each message is processed in its own 256-sample block before send returns.
    void send (const juce::MidiMessage& m) { harness.process (ProcessorHarness::single (m), 256); }

    void sendController (int channel, int controller, int value)
    {
        send (juce::MidiMessage::controllerEvent (channel, controller, value));
    }

    float valueOf (int index) { return processor().getTableParameter (index).getValue(); }

    std::vector<float> allValues()
    {
        std::vector<float> values;

        for (int i = 0; i < korvane::numParameters; ++i)
            values.push_back (valueOf (i));

        return values;
    }

    // Declared before harness, so the processor is built inside the empty folder; it is destroyed
    // after the harness, so the map the processor writes at destruction lands in this folder.
    korvane::test::TemporaryDataFolder folder;
    ProcessorHarness harness;
    HostNotifications notifications;
};

} // namespace

TEST_F (MidiMapProcessing, ModulationWheelMovesOnlyLfoRateAndTellsTheHost)
{
    auto expected = allValues();

    // The default controller 1 binding acts on each channel tried; e.g. channel 9 sends 99,
    // expected as 99/127 on the LFO rate and 99 in the engine, with no other parameter moved.
    for (const int channel : { 1, 9, 16 })
    {
        const int value = 90 + channel;
        notifications.indexes.clear();
        sendController (channel, 1, value);

        expected[param::lforate] = (float) value / 127.0f;
        EXPECT_EQ (allValues(), expected) << "channel " << channel;
        EXPECT_EQ (processor().getEngine().getLastAppliedValue (param::lforate), value);
        // Exactly one report per message, for the LFO rate.
        EXPECT_EQ (notifications.indexes, std::vector<int> { param::lforate });
    }
}

TEST_F (MidiMapProcessing, MappedValuesReachTheEngineScaledToTheParameter)
{
    // Bindings read as controller, channel, min, max, as the learn and file tests confirm. The
    // test expects controller values 127, 64 and 0 to give 16, 8 and 0 voices, and 0, 75 and 127
    // for the frequency, whose min of 127 is above its max of 20.
    processor().midiMap.setMapping (param::maxvoices, { 10, 0, 0, 127 });
    processor().midiMap.setMapping (param::filterfreq, { 10, 0, 127, 20 });

    struct Case { int value, voices, frequency; };

    for (const auto& c : { Case { 127, 16, 0 }, Case { 64, 8, 75 }, Case { 0, 0, 127 } })
    {
        sendController (1, 10, c.value);
        EXPECT_EQ (processor().getTableParameter (param::maxvoices).getIntValue(), c.voices) << c.value;
        EXPECT_EQ (processor().getEngine().getLastAppliedValue (param::maxvoices), c.voices) << c.value;
        EXPECT_EQ (processor().getEngine().getLastAppliedValue (param::filterfreq), c.frequency) << c.value;
    }
}

TEST_F (MidiMapProcessing, GlobalChannelBlocksMappingAndLearning)
{
    // With channel 2 chosen, a controller on channel 5 neither moves the LFO rate nor is learnt
    // for glide.
    processor().changeSetting (korvane::setting::midiChannel, 2);
    const float lfoRate = valueOf (param::lforate);

    processor().beginMidiLearn (param::glide);
    sendController (5, 1, 100);

    EXPECT_EQ (valueOf (param::lforate), lfoRate);
    EXPECT_EQ (processor().midiMap.getMapping (param::glide), korvane::MidiMap::defaultMapping (param::glide));

    // On the chosen channel the message is learnt, and the new binding already acts on it.
    sendController (2, 1, 100);
    // The same message still moves the LFO rate through its default binding and, once learnt, sets
    // glide to 100/127.
    EXPECT_EQ (valueOf (param::lforate), 100.0f / 127.0f);
    EXPECT_EQ (processor().midiMap.getMapping (param::glide), (MidiMapping { 1, 2, 0, 127 }));
    EXPECT_EQ (valueOf (param::glide), 100.0f / 127.0f);
}

TEST_F (MidiMapProcessing, SustainPedalStaysThePedalWhenLearnt)
{
    const float glide = valueOf (param::glide);
    send (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));

    processor().beginMidiLearn (param::glide);
    // Controller 64 on channel 4 is learnt for glide but keeps working as the sustain pedal:
    // glide's value stays, the note outlives its note off, and pedal value 0 releases it.
    sendController (4, 64, 127);
    processor().finishMidiLearn();

    EXPECT_EQ (processor().midiMap.getMapping (param::glide), (MidiMapping { 64, 4, 0, 127 }));
    EXPECT_EQ (valueOf (param::glide), glide);

    send (juce::MidiMessage::noteOff (1, 60));
    EXPECT_TRUE (anyVoiceSounding (processor().getEngine())) << "the pedal holds the note";

    sendController (4, 64, 0);
    EXPECT_FALSE (anyVoiceSounding (processor().getEngine()));
    EXPECT_EQ (valueOf (param::glide), glide);
}

TEST_F (MidiMapProcessing, AllNotesOffAlsoGoesThroughTheMap)
{
    processor().midiMap.setMapping (param::volume, { 120, 0, 0, 127 });
    send (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    ASSERT_TRUE (anyVoiceSounding (processor().getEngine()));

    // Controller 120 both silences the voice and, because it is mapped, sets volume to 30/127.
    sendController (1, 120, 30);
    EXPECT_FALSE (anyVoiceSounding (processor().getEngine()));
    EXPECT_EQ (valueOf (param::volume), 30.0f / 127.0f);
}

TEST_F (MidiMapProcessing, CancelAfterTwoLearntMessagesRestoresTheBinding)
{
    const MidiMapping before { 33, 5, 10, 100 };
    processor().midiMap.setMapping (param::filterfreq, before);

    processor().beginMidiLearn (param::filterfreq);
    // Each learnt message replaces the controller and channel, here 21 and 3, while min 10 and max
    // 100 stay. Cancel must go back to the binding from before the first message and end learning
    // (target -1), so a later message changes nothing.
    sendController (1, 20, 64);
    sendController (3, 21, 64);
    EXPECT_EQ (processor().midiMap.getMapping (param::filterfreq), (MidiMapping { 21, 3, 10, 100 }));

    processor().cancelMidiLearn();
    EXPECT_EQ (processor().midiMap.getLearnTarget(), -1);
    EXPECT_EQ (processor().midiMap.getMapping (param::filterfreq), before);

    sendController (3, 22, 64);
    EXPECT_EQ (processor().midiMap.getMapping (param::filterfreq), before);
}

TEST_F (MidiMapProcessing, MapFilesAtAnyPath)
{
    auto& p = processor();
    // A path under a subfolder of the data folder, with a space in the file name.
    const auto file = folder.root.getChildFile ("exports/My Map.xml");

    p.midiMap.setMapping (param::noise, { 12, 7, 3, 99 });
    ASSERT_TRUE (p.saveMidiMap (file.getFullPathName()));

    p.midiMap.unassignAllMappings();
    ASSERT_TRUE (p.loadMidiMap (file.getFullPathName()));
    EXPECT_EQ (p.midiMap.getMapping (param::noise), (MidiMapping { 12, 7, 3, 99 }));
    // The saved file also holds the default bindings, so the LFO rate's controller 1 is back after
    // loading.
    EXPECT_EQ (p.midiMap.getMapping (param::lforate).controller, 1);

    // Failures are reported and change nothing.
    const auto notAMap = folder.root.getChildFile ("notes.xml");
    ASSERT_TRUE (notAMap.replaceWithText ("<NOTES/>"));
    p.midiMap.unassignAllMappings();

    // An empty path, a relative one, a missing file and an XML file that is not a map each make
    // load return false and leave noise unassigned.
    for (const juce::String& path : { juce::String(), juce::String ("relative/map.xml"),
                                     folder.root.getChildFile ("absent.xml").getFullPathName(),
                                     notAMap.getFullPathName() })
    {
        EXPECT_FALSE (p.loadMidiMap (path)) << path;
        EXPECT_EQ (p.midiMap.getMapping (param::noise), korvane::MidiMap::unassigned) << path;
    }

    EXPECT_FALSE (p.saveMidiMap ({}));
    // Saving under a path whose parent is a file fails, and that file is left as it was.
    EXPECT_FALSE (p.saveMidiMap (notAMap.getChildFile ("map.xml").getFullPathName()));
    EXPECT_EQ (notAMap.loadFileAsString(), "<NOTES/>");
}

TEST_F (MidiMapProcessing, CancelRestoresExactlyWhileBlocksLearnOnAnotherThread)
{
    // The audio thread learns from every block while the message thread edits the
    // map and begins and cancels learns: each cancel must give back exactly the
    // binding set just before, never one a block learnt in between.
    std::atomic<bool> running { true };

    // The audio thread varies channel and controller per block, so a learn would pick up a
    // different binding each time; it also sends controller 1 to keep the default binding in use.
    std::thread audio ([this, &running]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        int n = 0;

        while (running.load())
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + n % 16, 20 + n % 50, n % 128), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (n * 7) % 128), 1);
            processor().processBlock (buffer, midi);
            ++n;
        }
    });

    for (int i = 0; i < 500; ++i)
    {
        // A different binding on each iteration, so a restore of a stale one would show.
        const MidiMapping before { 100 + i % 20, i % 17, i % 128, 127 - i % 128 };
        processor().midiMap.setMapping (param::glide, before);
        processor().beginMidiLearn (param::glide);
        std::this_thread::yield();
        processor().cancelMidiLearn();
        ASSERT_EQ (processor().midiMap.getMapping (param::glide), before) << i;

        // Reset to the defaults so each iteration starts from the same map.
        processor().midiMap.unassignAllMappings();
        processor().midiMap.assignAllDefaultMappings();
    }

    // Stops the audio thread and waits for it before the fixture and its processor are destroyed.
    running = false;
    audio.join();
}

//==============================================================================
TEST (MidiMapPersistence, ChangesReachTheDataFolderWhenTheProcessorIsDestroyed)
{
    korvane::test::TemporaryDataFolder folder;
    const auto mapFile = folder.file ("MidiMap.xml");

    {
        Korvane_bisAudioProcessor first;
        // The map file lives in the data folder under the name MidiMap.xml.
        EXPECT_EQ (first.getMidiMapFile(), mapFile);
        first.midiMap.setMapping (param::boost, { 5, 2, 127, 0 });
        first.midiMap.unassignMapping (param::lforate);
        EXPECT_FALSE (mapFile.exists()) << "written only at destruction";
    }

    ASSERT_TRUE (mapFile.existsAsFile());
    // A binding is written with the parameter ID, controller, channel, min and max as attributes
    // and the parameter's name as text.
    EXPECT_TRUE (mapFile.loadFileAsString().contains ("<PARAM ID=\"boost\" CC=\"5\" Channel=\"2\" Min=\"127\" Max=\"0\">Boost Spkr</PARAM>"));

    Korvane_bisAudioProcessor second;
    EXPECT_EQ (second.midiMap.getMapping (param::boost), (MidiMapping { 5, 2, 127, 0 }));
    EXPECT_EQ (second.midiMap.getMapping (param::lforate), korvane::MidiMap::unassigned);
    EXPECT_EQ (second.midiMap.getLearnTarget(), -1);
}

TEST (MidiMapPersistence, BrokenFilesGiveTheDefaults)
{
    // An empty file, truncated XML, the wrong root element and raw bytes; each must give every
    // default binding and the settings 1, 2 and 0.
    const char* texts[] = { "", "<MIDIMAP><PARAM ID=\"volume\" CC=", "<SOMETHING/>", "\x01\x02\x03" };

    for (const auto* text : texts)
    {
        korvane::test::TemporaryDataFolder folder;
        folder.write ("MidiMap.xml", text);
        folder.write ("Settings.xml", text);

        Korvane_bisAudioProcessor processor;

        for (int i = 0; i < korvane::numParameters; ++i)
            EXPECT_EQ (processor.midiMap.getMapping (i), korvane::MidiMap::defaultMapping (i)) << text;

        EXPECT_EQ (processor.globalSettings[0].load(), 1);
        EXPECT_EQ (processor.globalSettings[1].load(), 2);
        EXPECT_EQ (processor.globalSettings[2].load(), 0);
    }
}
