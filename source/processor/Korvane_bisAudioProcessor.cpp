#include "Korvane_bisAudioProcessor.h"

#include <cstdio>
#include <limits>

#include "library/DataFolder.h"
#include "library/FactoryBanks.h"
#include "FiniteSamples.h"
#include "ParameterPresentation.h"

using korvane::numParameters;
using korvane::parameterTable;

namespace
{
    constexpr float defaultEngineRate = 44100.0f;
    constexpr double defaultTempo = 120.0;

    // The scope copy never grows on the audio thread: blocks larger than this
    // show their most recent part.
    constexpr int minimumScopeCapacity = 8192;
}

Korvane_bisAudioProcessor::Korvane_bisAudioProcessor (EditorFactory factory)
    // An instrument: no audio input (hosts route it as one, and JUCE's VST3
    // wrapper copies an input bus's channel map on the heap in every call).
    : juce::AudioProcessor (BusesProperties()
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      midiMapFile (korvane::userDataFolder().getChildFile ("MidiMap.xml")),
      settingsFile (korvane::userDataFolder().getChildFile ("Settings.xml")),
      editorFactory (factory)
{
    // The bank paths; no file is touched before the engine exists.
    korvane::ProgramLibrary::Sound& sound = *this;
    library = std::make_unique<korvane::ProgramLibrary> (sound, processLock, userMessages,
                                                         korvane::userDataFolder(),
                                                         korvane::findFactoryBankFolder());

    for (int i = 0; i < numParameters; ++i)
    {
        auto* p = new TableParameter (*this, parameterTable[i]);
        addParameter (p); // host index = table index
        parameters[(size_t) i] = p;
    }

    for (int i = 0; i < numParameters; ++i)
        midiValueCache[i] = parameters[(size_t) i]->getIntValue();

    engineRebuilding = true;

    // The map starts at its defaults; a missing or broken file keeps them.
    loadMidiMap (midiMapFile.getFullPathName());

    engineSampleRate = defaultEngineRate;
    engine = std::make_unique<korvane::KorvaneSynth> (defaultEngineRate);

    loadSettings();

    scopeCapacity = minimumScopeCapacity;
    scopeBuffer.setSize (1, scopeCapacity);
    scopeBuffer.clear();

    // Initial programs, user bank, factory copies, bank 0; then slot 0 applies.
    library->initialise();
    setCurrentProgram (0);

    // From here on, the host has seen the parameters and must hear of program changes again.
    constructed = true;
    engineRebuilding = false;
}

Korvane_bisAudioProcessor::~Korvane_bisAudioProcessor()
{
    saveSettings();
    saveMidiMap (midiMapFile.getFullPathName());

    engineRebuilding = true;

    const juce::ScopedLock sl (processLock);
    engine.reset();
}

const juce::String Korvane_bisAudioProcessor::getName() const
{
    return "Korvane-bis";
}

bool Korvane_bisAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.inputBuses.isEmpty();
}

//==============================================================================
void Korvane_bisAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto rate = (float) sampleRate;

    if (rate != engineSampleRate.load())
    {
        // Build the new engine outside the lock (it allocates and warms up), swap it
        // in under the lock, and free the old one after the audio thread let go.
        engineRebuilding = true;
        auto fresh = std::make_unique<korvane::KorvaneSynth> (rate);

        {
            const juce::ScopedLock sl (processLock);
            std::swap (engine, fresh);

            for (int i = 0; i < numParameters; ++i)
            {
                const int v = parameters[(size_t) i]->getIntValue();

                if (v >= 0 && v <= 127)
                    engine->setParameter (i, v);
            }

            // The pedal is still where the last controller 64 left it; the new
            // engine starts with it up, and the processor only passes changes on.
            engine->setSustainPedal (sustainPedalDown);

            if (! keyTuning.isStandard())
                engine->setKeyTuning (keyTuning);
        }

        fresh.reset();
    }

    engineSampleRate = rate;
    engineRebuilding = false;

    {
        const juce::ScopedLock sl (processLock);
        scopeCapacity = juce::jmax (minimumScopeCapacity, maximumBlockSize);
        scopeBuffer.setSize (1, scopeCapacity, false, true, true);
    }

    keyboardState.reset();
}

void Korvane_bisAudioProcessor::releaseResources()
{
    if (engine == nullptr)
        return;

    engineRebuilding = true;

    {
        const juce::ScopedLock sl (processLock);
        engine->releaseResources();
    }

    engineRebuilding = false;
}

//==============================================================================
void Korvane_bisAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl (processLock);
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();

    applyPendingParameterChanges();
    passHostTempo();

    if (engine != nullptr && ! engineRebuilding.load())
        mpeInput.beginBlock (*engine, mpeSettings);

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    bool silent = engineRebuilding.load() || engine == nullptr;

    if (silent)
    {
        renderWithEvents (nullptr, numSamples, midi);
        buffer.clear();
    }
    else
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

        renderWithEvents (left, numSamples, midi);

        if (! korvane::allSamplesFinite (left, numSamples))
        {
            silenceFaultyBlock (buffer, numSamples);
            silent = true;
        }
        else if (right != nullptr)
            std::copy (left, left + numSamples, right);

        for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, numSamples);
    }

    midi.clear();
    copyToScope (buffer, numSamples, silent);
}

void Korvane_bisAudioProcessor::renderWithEvents (float* out, int numSamples, const juce::MidiBuffer& midi)
{
    // Each event takes effect at its sample position: the engine renders up to
    // it, then takes the events there (controllers, program changes and pitch
    // bend first, then notes, each in buffer order), then renders on. Events
    // stamped before the block act at its start; control events stamped past its
    // end act at its last sample, and such note events not at all. Without out
    // (nothing is rendered) the events are applied all the same.
    const int last = juce::jmax (0, numSamples - 1);
    const auto positionOf = [last] (const juce::MidiMessageMetadata& m) { return juce::jlimit (0, last, m.samplePosition); };
    int rendered = 0;

    for (auto group = midi.begin(); group != midi.end();)
    {
        const int at = positionOf (*group);
        auto groupEnd = group;

        while (groupEnd != midi.end() && positionOf (*groupEnd) == at)
            ++groupEnd;

        if (out != nullptr && at > rendered)
        {
            engine->render (out + rendered, at - rendered);
            rendered = at;
        }

        if (engine != nullptr && ! engineRebuilding.load())
            for (auto e = group; e != groupEnd; ++e)
                handleControlEvent ((*e).getMessage());

        for (auto e = group; e != groupEnd; ++e)
            if ((*e).samplePosition >= 0 && (*e).samplePosition < numSamples)
                handleNoteEvent ((*e).getMessage());

        group = groupEnd;
    }

    if (out != nullptr && numSamples > rendered)
        engine->render (out + rendered, numSamples - rendered);
}

void Korvane_bisAudioProcessor::silenceFaultyBlock (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The last line of defence: a host must never receive NaN or infinity, and
    // states holding them would keep producing them.
    buffer.clear (0, numSamples);
    engine->silenceAndReset();
    silencedFaultyBlocks.fetch_add (1, std::memory_order_relaxed);
}

void Korvane_bisAudioProcessor::settleOutputGains()
{
    const juce::ScopedLock sl (processLock);

    if (engine == nullptr)
        return;

    applyPendingParameterChanges();
    engine->settleOutputGains();
}

void Korvane_bisAudioProcessor::applyPendingParameterChanges()
{
    if (engine == nullptr)
        return;

    for (int i = 0; i < numParameters; ++i)
    {
        const int v = parameters[(size_t) i]->getIntValue();

        if (v != midiValueCache[i])
        {
            engine->setParameter (i, v);
            midiValueCache[i] = v;
        }
    }
}

void Korvane_bisAudioProcessor::passHostTempo()
{
    if (engine == nullptr)
        return;

    double bpm = defaultTempo;

    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto hostBpm = position->getBpm())
                bpm = *hostBpm;

    // A NaN, infinite, zero or negative tempo (or one a float cannot hold) would
    // make the synced LFO's step non-finite or run its phase backwards without
    // bound: such a report keeps the last good tempo.
    if (bpm > 0.0 && bpm <= (double) std::numeric_limits<float>::max())
        lastGoodTempo = (float) bpm;

    engine->setTempo (lastGoodTempo);
}

void Korvane_bisAudioProcessor::handleControlEvent (const juce::MidiMessage& message)
{
    const int channelSetting = globalSettings[2].load (std::memory_order_relaxed);

    // The zone's channels belong to the MPE controller whatever the channel setting;
    // a member channel's messages move its own notes only.
    const auto route = mpeInput.route (message, *engine, mpeSettings);

    if (route == korvane::MpeInput::Route::member)
    {
        mpeInput.handleMemberMessage (message, *engine);
        return;
    }

    // System messages report channel 0, so a channel setting skips them too.
    if (route == korvane::MpeInput::Route::ordinary && channelSetting >= 1 && channelSetting <= 16
        && message.getChannel() != channelSetting)
        return;

    if (message.isChannelPressure() || message.isAftertouch())
    {
        mpeInput.handlePressure (message, *engine);
    }
    else if (message.isController())
    {
        handleController (message.getControllerNumber(), message.getControllerValue(), message.getChannel());
    }
    else if (message.isProgramChange())
    {
        setCurrentProgram (message.getProgramChangeNumber());
    }
    else if (message.isPitchWheel())
    {
        const float bend = 2.0f * (float) (message.getPitchWheelValue() - 8192) / 16383.0f;
        engine->setPitchBend (bend);
    }
}

void Korvane_bisAudioProcessor::handleNoteEvent (const juce::MidiMessage& message)
{
    if (engine == nullptr)
        return;

    const int note = message.getNoteNumber();

    if (message.isNoteOn())
        engine->noteOn (note, message.getVelocity(), mpeInput.noteOnChannel (message.getChannel(), note));
    else if (message.isNoteOff())
        engine->noteOff (note, mpeInput.noteOffChannel (message.getChannel(), note));
}

void Korvane_bisAudioProcessor::copyToScope (const juce::AudioBuffer<float>& buffer, int numSamples, bool silent)
{
    const int count = juce::jmin (numSamples, scopeCapacity);

    if (scopeBuffer.getNumSamples() != count)
        scopeBuffer.setSize (1, count, false, false, true); // within capacity: never reallocates

    if (silent)
        scopeBuffer.clear();
    else
        scopeBuffer.copyFrom (0, 0, buffer, 0, numSamples - count, count);
}

//==============================================================================
double Korvane_bisAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool Korvane_bisAudioProcessor::acceptsMidi() const { return true; }
bool Korvane_bisAudioProcessor::producesMidi() const { return false; }
bool Korvane_bisAudioProcessor::isMidiEffect() const { return false; }
bool Korvane_bisAudioProcessor::hasEditor() const { return editorFactory != nullptr; }

juce::AudioProcessorEditor* Korvane_bisAudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

//==============================================================================
juce::String Korvane_bisAudioProcessor::parameterValueText (int index) const
{
    if (index < 0 || index >= numParameters)
        return {};

    // From the parameters alone: the window asks without waiting for a block.
    return korvane::valueTextOf (index, parameters[(size_t) index]->getIntValue(), isLfoSynced());
}

bool Korvane_bisAudioProcessor::isLfoSynced() const noexcept
{
    return parameters[(size_t) korvane::param::synclfo]->getIntValue() > 0;
}
