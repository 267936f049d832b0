/*
 * Drives the processor block by block through ProcessorHarness and checks the output and the
 * engine. It covers exact silence before any note, identical channels, MIDI events acting at their
 * sample offsets, block-size independence, and how note, controller, bend and program messages are
 * handled. prepareToPlay keeps the engine at the same rate, and at a new rate builds a fresh one
 * that carries the current parameters and pedal state. releaseResources lets voices fade, and the
 * scope buffer mirrors the left output under processLock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ProcessorHarness.h"
#include "support/TimedMidi.h"

using korvane::test::ProcessorHarness;
using korvane::test::anyVoiceSounding;
using State = korvane::Envelope::State;

namespace
{

// True if the amplitude envelope of any of the numVoiceSlots slots is in state.
bool anyVoiceHolds (const korvane::KorvaneSynth& engine, State state)
{
    for (int v = 0; v < korvane::KorvaneSynth::numVoiceSlots; ++v)
        if (engine.getAmpEnvelope (v).getState() == state)
            return true;

    return false;
}

// Peak of channel 0, the left, over the whole block.
float peakOf (const juce::AudioBuffer<float>& b)
{
    return b.getMagnitude (0, 0, b.getNumSamples());
}

} // namespace

TEST (BlockProcessing, ExactSilenceBeforeTheFirstNote)
{
    ProcessorHarness h;

    // Twenty blocks of 512 samples with no MIDI must be exactly 0.0f on both channels, not merely
    // quiet.
    for (int i = 0; i < 20; ++i)
    {
        const auto& out = h.process (512);

        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 512; ++s)
                ASSERT_EQ (out.getSample (ch, s), 0.0f);
    }
}

TEST (BlockProcessing, LeftAndRightAreIdentical)
{
    ProcessorHarness h;
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110)), 512);

    // Eight blocks after the note must be audible and identical sample for sample on both
    // channels.
    for (int b = 0; b < 8; ++b)
    {
        const auto& out = h.process (512);
        EXPECT_GT (peakOf (out), 0.001f);

        for (int s = 0; s < 512; ++s)
            ASSERT_EQ (out.getSample (0, s), out.getSample (1, s));
    }
}

TEST (BlockProcessing, NoteEventsTakeEffectAtTheirSamples)
{
    {
        // On at 10, off at 100: silence up to sample 10, the note from there on,
        // and its release only from sample 100.
        ProcessorHarness h;
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        const auto& out = h.process (midi, 100);
        // Silence is exact before the note-on at sample 10, and the note sounds in the 90 samples
        // from there.
        EXPECT_EQ (out.getMagnitude (0, 0, 10), 0.0f);
        EXPECT_GT (out.getMagnitude (0, 10, 90), 0.0f);
        EXPECT_TRUE (anyVoiceSounding (h.processor->getEngine())) << "not released before sample 100";
    }
    {
        // Off at 10, on at 100: the off finds nothing, and the note keeps sounding.
        ProcessorHarness h;
        juce::MidiBuffer midi;
        // The off at sample 10 comes before any note is on, so it must not affect the on at sample
        // 100 in the same block.
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
        const auto& out = h.process (midi, 512);
        EXPECT_EQ (out.getMagnitude (0, 0, 100), 0.0f);
        // One more block passes with the note still held and audible.
        h.process (512);
        EXPECT_TRUE (anyVoiceSounding (h.processor->getEngine()));
        EXPECT_GT (peakOf (h.process (512)), 0.001f);
    }
}

// Events act at their sample positions, so how a host cuts the time into blocks
// changes nothing: the same MIDI gives the same samples at every block size.
TEST (BlockProcessing, BlockSizeChangesNoSample)
{
    // Each processor is prepared with no inputs, two outputs and 44.1 kHz at the block size under
    // test.
    korvane::test::expectTheSameSamplesAtEveryBlockSize<Korvane_bisAudioProcessor> ([] (int blockSize)
    {
        auto p = std::make_unique<Korvane_bisAudioProcessor>();
        p->setPlayConfigDetails (0, 2, 44100.0, blockSize);
        p->prepareToPlay (44100.0, blockSize);
        return p;
    });
}

TEST (BlockProcessing, NoteOnWithVelocityZeroIsANoteOff)
{
    ProcessorHarness h;
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 64);
    ASSERT_TRUE (anyVoiceSounding (h.processor->getEngine()));
    // A raw note-on, status 0x90, with velocity 0 must end the note within the 64-sample block.
    h.process (ProcessorHarness::single (juce::MidiMessage (0x90, 60, 0)), 64);
    EXPECT_FALSE (anyVoiceSounding (h.processor->getEngine()));
}

TEST (BlockProcessing, ChannelSettingFiltersControlsButNeverNotes)
{
    ProcessorHarness h;
    // Setting 2 is the channel filter, here set to channel 2; the note on channel 1 still plays.
    h.processor->globalSettings[2] = 2;

    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100)), 64);
    ASSERT_TRUE (anyVoiceSounding (h.processor->getEngine()));

    // A reference, so later reads see the oscillator's frequency as it stands after each block.
    const auto& osc = h.processor->getEngine().getOscillator (0, 1);
    const float before = osc.getFrequency();

    // Full bend up on channel 1 must leave the frequency unchanged.
    h.process (ProcessorHarness::single (juce::MidiMessage::pitchWheel (1, 0x3FFF)), 64);
    EXPECT_FLOAT_EQ (osc.getFrequency(), before) << "bend on channel 1 passed a channel 2 filter";

    h.process (ProcessorHarness::single (juce::MidiMessage::pitchWheel (2, 0x3FFF)), 64);
    // The same bend on channel 2 raises it by more than 10%.
    EXPECT_GT (osc.getFrequency(), before * 1.1f);

    // Controller 120 on the wrong channel is dropped too; on the right one it silences.
    h.process (ProcessorHarness::single (juce::MidiMessage::controllerEvent (1, 120, 0)), 64);
    EXPECT_TRUE (anyVoiceSounding (h.processor->getEngine()));
    h.process (ProcessorHarness::single (juce::MidiMessage::controllerEvent (2, 120, 0)), 64);
    EXPECT_FALSE (anyVoiceSounding (h.processor->getEngine()));
}

TEST (BlockProcessing, Controller120SilencesEveryVoice)
{
    ProcessorHarness h;
    juce::MidiBuffer chord;

    for (int note : { 60, 64 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    h.process (chord, 256);
    ASSERT_TRUE (anyVoiceSounding (h.processor->getEngine()));

    h.process (ProcessorHarness::single (juce::MidiMessage::allSoundOff (1)), 256);
    EXPECT_FALSE (anyVoiceSounding (h.processor->getEngine()));
}

TEST (BlockProcessing, PitchBendValuesMapToBendAmounts)
{
    // Measured as the frequency offset of a sounding oscillator: the bend adds
    // b × (t[k + 2] − t[k]) hertz, so the offset ratio between two bends is the ratio of b.
    struct Case { int wheel; float bend; };
    // The expected amounts fit (wheel − 8192) / 8191.5: 0x3FFF gives 8191 / 8191.5 ≈ 0.99994, and
    // 0x0000 gives −8192 / 8191.5 ≈ −1.00006. Full down therefore goes slightly further than full
    // up.
    const Case cases[] = { { 0x2000, 0.0f }, { 0x3FFF, 0.99994f }, { 0x0000, -1.00006f } };

    ProcessorHarness h;
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100)), 64);
    const auto& osc = h.processor->getEngine().getOscillator (0, 1);
    const float unbent = osc.getFrequency();

    h.process (ProcessorHarness::single (juce::MidiMessage::pitchWheel (1, 0x3FFF)), 64);
    // The offset at full bend up is the unit the other bends are measured in.
    const float fullUp = osc.getFrequency() - unbent;
    ASSERT_GT (fullUp, 0.0f);

    for (const auto& c : cases)
    {
        h.process (ProcessorHarness::single (juce::MidiMessage::pitchWheel (1, c.wheel)), 64);
        // Dividing by 0.99994 scales the expected amount to that unit; the 0x2000 case also checks
        // that the bend returns to centre.
        EXPECT_NEAR ((osc.getFrequency() - unbent) / fullUp, c.bend / 0.99994f, 1.0e-4f) << c.wheel;
    }
}

TEST (BlockProcessing, ProgramChangeSelectsThatProgram)
{
    ProcessorHarness h;
    EXPECT_EQ (h.processor->getCurrentProgram(), 0);
    // Program change 42 on channel 1, under the default channel setting, selects program 42.
    h.process (ProcessorHarness::single (juce::MidiMessage::programChange (1, 42)), 64);
    EXPECT_EQ (h.processor->getCurrentProgram(), 42);
}

TEST (BlockProcessing, PrepareAtTheSameRateKeepsSoundingVoices)
{
    ProcessorHarness h;
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 512);
    // Compared by address: the same engine object must survive a prepare at the same rate.
    const auto* engineBefore = &h.processor->getEngine();

    h.processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (&h.processor->getEngine(), engineBefore);
    EXPECT_TRUE (anyVoiceSounding (h.processor->getEngine()));
    EXPECT_GT (peakOf (h.process (512)), 0.001f);

    // A new rate builds a new engine for that rate, which starts silent.
    h.processor->prepareToPlay (48000.0, 512);
    // The new engine reports the new rate.
    EXPECT_EQ (h.processor->getEngine().getSampleRate(), 48000.0f);
    EXPECT_FALSE (anyVoiceSounding (h.processor->getEngine()));
}

// The pedal held across a rate change (a new engine) keeps holding released
// notes, and lifting it still releases them.
TEST (BlockProcessing, SustainPedalSurvivesANewEngine)
{
    for (const bool downAgain : { false, true })
    {
        SCOPED_TRACE (downAgain ? "pedal pressed again after the change" : "pedal held through the change");
        ProcessorHarness h;
        // The pedal (controller 64) goes down before the rate change, so its state must carry over
        // to the new engine.
        h.process (ProcessorHarness::single (juce::MidiMessage::controllerEvent (1, 64, 127)), 64);
        h.processor->prepareToPlay (48000.0, 512);

        if (downAgain)
            h.process (ProcessorHarness::single (juce::MidiMessage::controllerEvent (1, 64, 100)), 64);

        h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 64);
        h.process (ProcessorHarness::single (juce::MidiMessage::noteOff (1, 60)), 64);
        // 4096 samples later, the released note is still held.
        h.process (4096);
        EXPECT_TRUE (anyVoiceSounding (h.processor->getEngine())) << "the pedal holds the note";

        // Value 0 lifts the pedal and releases the note within the same block.
        h.process (ProcessorHarness::single (juce::MidiMessage::controllerEvent (1, 64, 0)), 64);
        EXPECT_FALSE (anyVoiceSounding (h.processor->getEngine())) << "lifting the pedal releases it";
    }
}

TEST (BlockProcessing, NewEngineReceivesTheCurrentParameters)
{
    ProcessorHarness h;
    auto& glide = h.processor->getTableParameter (korvane::param::glide);
    // The normalised value 40/127 should reach the engine as 40 on its 0 to 127 scale; one block
    // is processed before the rate change.
    glide.setValue (40.0f / 127.0f);
    h.process (64);
    EXPECT_EQ (h.processor->getEngine().getActiveVoiceCount(), 1);

    h.processor->prepareToPlay (96000.0, 512);
    // At 96 kHz the new engine must hold the current glide value 40.
    EXPECT_EQ (h.processor->getEngine().getLastAppliedValue (korvane::param::glide), 40);
    EXPECT_EQ (h.processor->getEngine().getActiveVoiceCount(), 1);
}

TEST (BlockProcessing, ReleaseResourcesLetsVoicesFadeWithTheirRelease)
{
    ProcessorHarness h;
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 512);
    // releaseResources moves held voices into their release instead of cutting them.
    h.processor->releaseResources();

    EXPECT_TRUE (anyVoiceHolds (h.processor->getEngine(), State::release));
    // anyVoiceSounding does not count voices in their release: it reports false here while the
    // next block still has output.
    EXPECT_FALSE (anyVoiceSounding (h.processor->getEngine()));
    EXPECT_GT (peakOf (h.process (512)), 0.0f);
}

TEST (BlockProcessing, ScopeBufferCopiesTheLeftOutput)
{
    ProcessorHarness h;
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 300);
    const auto& out = h.process (300);

    // processLock guards scopeBuffer, so it is held while the scope is read.
    const juce::ScopedLock sl (h.processor->processLock);
    ASSERT_EQ (h.processor->scopeBuffer.getNumChannels(), 1);
    // The scope has one channel, as long as the last block.
    ASSERT_EQ (h.processor->scopeBuffer.getNumSamples(), 300);

    for (int s = 0; s < 300; ++s)
        ASSERT_EQ (h.processor->scopeBuffer.getSample (0, s), out.getSample (0, s));
}

// VST3 hosts must stay within the prepared block size, but other wrappers and
// careless hosts may not: the processor renders any block size without growing
// anything on the audio thread, and the scope shows the most recent samples.
TEST (BlockProcessing, BlocksLargerThanPreparedStillRender)
{
    // Prepared for 64-sample blocks, then given a single 20000-sample block with a note-on.
    ProcessorHarness h (44100.0, 64);
    const auto& out = h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)), 20000);
    EXPECT_GT (out.getMagnitude (0, 0, 20000), 0.001f);

    const juce::ScopedLock sl (h.processor->processLock);
    const auto& scope = h.processor->scopeBuffer;
    ASSERT_GT (scope.getNumSamples(), 0);
    // The scope may hold fewer samples than the block, but never more.
    ASSERT_LE (scope.getNumSamples(), 20000);

    // The scope holds the end of the block: if it held 512 samples, scope sample 0 would be output
    // sample 19488.
    const int offset = 20000 - scope.getNumSamples();

    for (int i = 0; i < scope.getNumSamples(); ++i)
        ASSERT_EQ (scope.getSample (0, i), out.getSample (0, offset + i));
}
