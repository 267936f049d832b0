#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <memory>

#include "engine/KorvaneSynth.h"
#include "QarnParameter.h"

/** The object the host creates: owns the parameters, the engine, the keyboard
    state shared with the on-screen keyboard and the oscilloscope copy, and turns
    host MIDI and parameter changes into engine calls block by block. */
class Korvane_bisAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numPrograms = 128;

    Korvane_bisAudioProcessor();
    ~Korvane_bisAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The label the editor shows for parameter index's current value. */
    juce::String parameterValueText (int index) const;

    QarnParameter& getQarnParameter (int index) const { return *parameters[(size_t) index]; }

    /** The engine; replaced only by prepareToPlay with a new rate. Callers on the
        message thread hold processLock while they use it. */
    korvane::KorvaneSynth& getEngine() const noexcept { return *engine; }

    float getEngineSampleRate() const noexcept { return engineSampleRate.load(); }
    bool isEngineRebuilding() const noexcept { return engineRebuilding.load(); }

    juce::MidiKeyboardState keyboardState;

    /** Held for the whole of every block; the editor takes it to read scopeBuffer. */
    juce::CriticalSection processLock;

    /** The last block's left output, for the oscilloscope (read under processLock). */
    juce::AudioBuffer<float> scopeBuffer;

    /** Tooltips, window size and MIDI channel (0 omni, 1..16), read by the audio thread. */
    std::array<std::atomic<int>, 3> globalSettings {};

private:
    void handleControlEvent (const juce::MidiMessage& message);
    void handleController (int controller, int value, int channel);
    void applyPendingParameterChanges();
    void passHostTempo();
    void renderNotes (const juce::MidiBuffer& midi, int numSamples);
    void copyToScope (const juce::AudioBuffer<float>& buffer, int numSamples, bool silent);
    void applyDefaultsToSlot (int index);

    std::array<QarnParameter*, korvane::numParameters> parameters {};

    // Touched only under processLock.
    int midiValueCache[korvane::numParameters] {};

    std::unique_ptr<korvane::KorvaneSynth> engine;
    std::atomic<float> engineSampleRate { 44100.0f };
    std::atomic<bool> engineRebuilding { false };

    bool sustainPedalDown = false; // audio thread only
    int scopeCapacity = 0;

    std::atomic<int> currentProgram { -1 };
    std::atomic<juce::int64> lastStateRestoreTime { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvane_bisAudioProcessor)
};
