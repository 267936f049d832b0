/*
 * Drives the plug-in through JUCE's VST3 hosting the way hosts do: different start-up orders,
 * several instances side by side, re-preparing at new rates while a note sounds, offline against
 * realtime rendering, a saved state restored, parameter changes from another thread, and the
 * editor opening while audio runs. Each test loads fresh instances with loadVst3Plugin and
 * prepares them with prepareStereo. Output is the left channel that renderBlocks collects. It is
 * then compared sample for sample between instances, or checked for a nonzero or finite peak.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "HostHarness.h"

using namespace korvane::test;

namespace
{

// Because ASSERT_TRUE sits in a void helper, the first non-finite sample fails the test but
// returns only from this helper.
void expectFinite (const std::vector<float>& samples)
{
    for (float s : samples)
        ASSERT_TRUE (std::isfinite (s));
}

// Largest absolute sample, 0 for an empty or silent run; {0.2, -0.5} gives 0.5.
float peakOf (const std::vector<float>& samples)
{
    float p = 0.0f;

    for (float s : samples)
        p = std::max (p, std::abs (s));

    return p;
}

// A MIDI source that gives an empty buffer for every block.
auto silence() { return [] (int) { return juce::MidiBuffer(); }; }

} // namespace

// A host may deactivate and activate a new instance before it first plays (as
// Ardour does while it sets up a new track), prepare it once, or restore a saved
// state into it first: each must render the same samples, the first from the
// note's first sample to the silence after its release.
TEST (HostLifecycle, ANewInstancePlaysTheSameHoweverTheHostStartsIt)
{
    constexpr double rate = 48000.0; // not the rate an instance is built for
    constexpr int block = 1024, blocks = 100;

    // The note-on lands at sample 10240 and the note-off at sample 40960. That leaves 60 blocks,
    // 61440 samples or 1.28 s at 48 kHz, for the release to reach silence.
    const auto note = [] (int b)
    {
        juce::MidiBuffer m;
        if (b == 10) m.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        if (b == 40) m.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
        return m;
    };

    auto once = loadVst3Plugin (rate, block);
    auto cycled = loadVst3Plugin (rate, block);
    auto restored = loadVst3Plugin (rate, block);
    ASSERT_TRUE (once != nullptr && cycled != nullptr && restored != nullptr);

    prepareStereo (*once, rate, block);

    prepareStereo (*cycled, rate, block);
    cycled->releaseResources();
    prepareStereo (*cycled, rate, block);

    // The state is taken before once renders anything, so restored starts from the same untouched
    // state.
    juce::MemoryBlock state;
    once->getStateInformation (state);
    prepareStereo (*restored, rate, block);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto expected = renderBlocks (*once, block, blocks, note);
    // Guards against the comparison passing merely because every instance is silent.
    EXPECT_GT (peakOf (expected), 0.0f);

    for (auto* other : { cycled.get(), restored.get() })
    {
        const auto samples = renderBlocks (*other, block, blocks, note);

        // Exact float equality: the first differing sample stops the test and names the start-up
        // path that diverged.
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ (samples[i], expected[i]) << "sample " << i << (other == cycled.get() ? " after a deactivation" : " after a state restore");
    }
}

// A strict host drives the plug-in through every lifecycle step it is allowed to take.
TEST (HostLifecycle, InstancesAreIndependent)
{
    auto a = loadVst3Plugin(), b = loadVst3Plugin(), c = loadVst3Plugin();
    ASSERT_TRUE (a != nullptr && b != nullptr && c != nullptr);

    for (auto* p : { a.get(), b.get(), c.get() })
        prepareStereo (*p, 44100.0, 256);

    // The three instances take turns, one 256-sample block each per round. Only a gets a note, so
    // any output from b or c means state leaked between instances.
    for (int round = 0; round < 20; ++round)
    {
        const auto outA = renderBlocks (*a, 256, 1, [round] (int) {
            juce::MidiBuffer m;
            if (round == 0)
                m.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
            return m; });
        const auto outB = renderBlocks (*b, 256, 1, silence());
        const auto outC = renderBlocks (*c, 256, 1, silence());

        if (round > 0)
            EXPECT_GT (peakOf (outA), 0.0f);

        EXPECT_EQ (peakOf (outB), 0.0f);
        EXPECT_EQ (peakOf (outC), 0.0f);
    }
}

TEST (HostLifecycle, RepreparedWithoutReleaseAndNewRatesWhileNotesSound)
{
    auto p = loadVst3Plugin();
    ASSERT_NE (p, nullptr);

    prepareStereo (*p, 44100.0, 512);
    prepareStereo (*p, 44100.0, 512); // twice, without releaseResources
    EXPECT_GT (peakOf (renderBlocks (*p, 512, 10, noteAtStart())), 0.001f);

    for (double rate : { 48000.0, 96000.0, 22050.0, 192000.0, 44100.0 })
    {
        prepareStereo (*p, rate, 512);
        // Each rate plays a different key (48000 gives 62, 96000 gives 64, 22050 gives 61, 192000
        // gives 69), and nothing sends a note-off. Each re-prepare therefore happens while the
        // previous note still sounds.
        const auto out = renderBlocks (*p, 512, 10, noteAtStart (60 + (int) (rate / 20000.0)));
        expectFinite (out);
        EXPECT_GT (peakOf (out), 0.001f) << rate;
    }

    p->releaseResources();
}

TEST (HostLifecycle, OfflineRenderingMatchesRealtimeRendering)
{
    auto realtime = loadVst3Plugin(), offline = loadVst3Plugin();
    ASSERT_TRUE (realtime != nullptr && offline != nullptr);

    // Non-realtime is set before preparing. The note-on at offset 17 and the note-off at offset
    // 200 fall inside blocks, so timing within a block must match too.
    offline->setNonRealtime (true);
    prepareStereo (*realtime, 48000.0, 480);
    prepareStereo (*offline, 48000.0, 480);

    auto midi = [] (int block)
    {
        juce::MidiBuffer m;
        if (block == 0)
            m.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 90), 17);
        if (block == 40)
            m.addEvent (juce::MidiMessage::noteOff (1, 57), 200);
        return m;
    };

    const auto a = renderBlocks (*realtime, 480, 100, midi);
    const auto b = renderBlocks (*offline, 480, 100, midi);
    ASSERT_EQ (a.size(), b.size());
    EXPECT_GT (peakOf (a), 0.001f);

    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << "sample " << i;
}

TEST (HostLifecycle, SavedStateRestoresToIdenticalBytes)
{
    auto first = loadVst3Plugin(), second = loadVst3Plugin();
    ASSERT_TRUE (first != nullptr && second != nullptr);

    // Values of the form n/127 sit on integer steps, so they survive the round trip exactly.
    first->getParameters()[18]->setValueNotifyingHost (100.0f / 127.0f);
    first->getParameters()[25]->setValueNotifyingHost (30.0f / 127.0f);

    juce::MemoryBlock saved, restored;
    first->getStateInformation (saved);
    second->setStateInformation (saved.getData(), (int) saved.getSize());
    second->getStateInformation (restored);

    EXPECT_EQ (saved, restored);
}

TEST (HostLifecycle, ParametersChangeFromAnotherThreadWhileProcessing)
{
    auto p = loadVst3Plugin();
    ASSERT_NE (p, nullptr);
    prepareStereo (*p, 44100.0, 128);

    std::atomic<bool> done { false };
    std::thread automation ([&]
    {
        auto& params = p->getParameters();

        // Cycles through 38 parameters until done is set. Values are (i·37 mod 101)/100, e.g. i=1
        // gives 0.37 and i=3 gives 0.10, spreading over 0..1.
        for (int i = 0; ! done.load(); ++i)
            params[i % 38]->setValueNotifyingHost ((float) ((i * 37) % 101) / 100.0f);
    });

    // A new note every 20 blocks, key 48 plus block mod 24: block 0 plays 48, block 20 plays 68,
    // block 40 plays 64.
    const auto out = renderBlocks (*p, 128, 400, [] (int block) {
        juce::MidiBuffer m;
        if (block % 20 == 0)
            m.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 0);
        return m; });

    done = true;
    // The thread is joined before any check, so it stops calling into p before p is destroyed.
    automation.join();
    expectFinite (out);
}

TEST (HostLifecycle, EditorOpensAndClosesWhileProcessing)
{
    auto p = loadVst3Plugin();
    ASSERT_NE (p, nullptr);
    prepareStereo (*p, 44100.0, 256);

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        while (! done.load())
            renderBlocks (*p, 256, 1, noteAtStart());
    });

    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        // Lets the message loop handle the editor's pending work before it is destroyed.
        pumpMessages (100);
        editor.reset();
    }

    done = true;
    audio.join();
}
