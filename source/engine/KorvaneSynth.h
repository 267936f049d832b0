#pragma once

#include <cstdint>
#include <memory>

#include "ClassicFilter.h"
#include "CutoffControl.h"
#include "Envelope.h"
#include "KeyTuning.h"
#include "Lfo.h"
#include "NoteExpression.h"
#include "OutputStage.h"
#include "ParameterInfo.h"
#include "RandomSource.h"
#include "VoiceAllocator.h"
#include "VoiceOscillators.h"
#include "WavePlayer.h"
#include "WaveTables.h"
#include "ZdfFilter.h"

namespace korvane
{

/** The synthesis engine: 17 voices of two table oscillators, noise, two envelopes
    and a filter, one shared LFO, and the output stage.

    Built for one sample rate; every buffer is allocated by the constructor, and
    nothing afterwards allocates, locks or throws. Driven a block at a time with
    render() (or a sample at a time with nextSample(), which gives the same samples);
    notes and parameters (as integers, through setParameter()) arrive between calls. */
class KorvaneSynth
{
public:
    static constexpr int numVoiceSlots = 17;

    explicit KorvaneSynth (float sampleRate);
    ~KorvaneSynth();

    /** Applies a parameter (a row of parameterTable, named in param::Index) with its
        integer value; a value equal to the last one applied for it is ignored. */
    void setParameter (int index, int value) noexcept;

    /** Expression channels: 0 for notes without a channel of their own (every note
        while MPE is off), 1..16 for the MIDI channels of MPE. */
    static constexpr int numExpressionChannels = 17;

    /** Plays a note (0..127) with a raw MIDI velocity (1..127) on an expression channel
        (0..16, see numExpressionChannels); the same key on two channels takes two voices. */
    void noteOn (int note, int velocity, int channel = 0) noexcept;

    /** Releases a note (0..127) of its channel; ignored when no voice holds it. */
    void noteOff (int note, int channel = 0) noexcept;

    /** Bend, pressure and slide of an expression channel, followed by every voice that
        plays a note of it (and by later notes of it). Out-of-range channels are ignored. */
    void setChannelExpression (int channel, const ChannelExpression& expression) noexcept;
    const ChannelExpression& getChannelExpression (int channel) const noexcept;

    /** Pressure 0..1 of one key of a channel (polyphonic aftertouch); added to the
        channel's pressure for that key's voice, until the key plays again. */
    void setKeyPressure (int channel, int note, float pressure) noexcept;

    /** Every channel and key back to neutral expression. */
    void resetExpression() noexcept;

    void setExpressionAmounts (const ExpressionAmounts& amounts) noexcept;
    const ExpressionAmounts& getExpressionAmounts() const noexcept { return expressionAmounts; }

    /** Sends both envelopes of every voice into release; the note slots stay as they are. */
    void allNotesOff() noexcept;

    /** Sustain pedal (controller 64) pressed or released. */
    void setSustainPedal (bool down) noexcept;

    /** Pitch bend amount b in -1.00006..+0.99994, given to every oscillator. */
    void setPitchBend (float bend) noexcept;

    /** Replaces the tuning (the standard one: every key at its table frequency).
        Sounding notes move to their new pitch at once. */
    void setKeyTuning (const KeyTuning& tuning) noexcept;
    const KeyTuning& getKeyTuning() const noexcept { return keyTuning; }

    /** Host tempo in beats per minute, used by the tempo-synced LFO. */
    void setTempo (float bpm) noexcept { tempo = bpm; }

    /** Renders and returns one output sample. */
    float nextSample() noexcept;

    /** Renders numSamples output samples: exactly what as many calls of nextSample()
        give, computed a stretch of samples at a time. */
    void render (float* out, int numSamples) noexcept;

    /** Silences and clears the engine when the host releases its resources:
        voices released, allocator cleared, filter, cutoff and echo states zeroed. */
    void releaseResources() noexcept;

    /** Silences at once and clears every state a fault could have filled with
        non-finite values: voices idle, allocator cleared (the pedal stays as it is),
        oscillator glides and decimation, filters, cutoff control, LFO phase and the
        output stage's echo and filters. Parameters and tempo are kept. */
    void silenceAndReset() noexcept;

    /** Puts the output stage's gains at their set values at once instead of ramping
        there (a fresh engine ramps in from silence); for renders that start at a note. */
    void settleOutputGains() noexcept;

    //==============================================================================
    float getSampleRate() const noexcept { return sampleRate; }
    float getTempo() const noexcept { return tempo; }
    float getLfoIncrement() const noexcept { return lfo.getIncrement(); }
    float getEnvelope2DelaySeconds() const noexcept { return delay2Seconds; }
    int getActiveVoiceCount() const noexcept { return activeVoiceCount; }
    int getLastAppliedValue (int index) const noexcept;

    /** Envelope 1 of a voice slot; used to show repeat lamps and by tests. */
    const Envelope& getAmpEnvelope (int voice) const noexcept { return voices[voice].env1; }
    const Envelope& getFilterEnvelope (int voice) const noexcept { return voices[voice].env2; }
    const WavePlayer& getOscillator (int voice, int which) const noexcept;

    /** The cutoff control shared by every voice's filter. */
    const CutoffControl& getCutoffControl() const noexcept    { return cutoff; }
    const VoiceAllocator& getAllocator() const noexcept { return allocator; }

    /** The expression channel of the note a voice slot plays (0 when it has none). */
    int getVoiceChannel (int voice) const noexcept { return voices[voice].channel; }
    const Lfo& getLfo() const noexcept { return lfo; }

private:
    struct Voice
    {
        VoiceOscillators oscillators;
        WavePlayer noise;
        Envelope env1 { Envelope::Role::amplitude };
        Envelope env2 { Envelope::Role::filter };
        ClassicFilter filter;
        ZdfFilter zdf;
        int filterUpdateCounter = 0;
        int delayCounter = 0;

        // Expression of the note the voice plays; while 'expressive' is false the gain
        // is 1 and the offset 0, and the render passes leave them out.
        int channel = 0;
        float keyPressure = 0.0f;
        float levelGain = 1.0f;
        float cutoffOffset = 0.0f;
        bool expressive = false;
    };

    /** Longest stretch of samples rendered in one go. Every stretch pays for setting up
        its passes (states into registers and back, the kernels' entries), which 64
        samples share better than 32: 6 % faster alone and at sixteen voices where measured. */
    static constexpr int maxChunkLength = 64;

    /** Sounding voices take the slots 0, 1, 2 ... in voice order, padded to whole
        groups of eight so that the lane kernels can read and write whole groups. */
    static constexpr int slotCount = 24;

    /** Per-voice signals of one stretch between the passes of renderChunk(), a row per
        sample and a slot per sounding voice, so that the voices of a group sit side by side. */
    struct ChunkBuffers
    {
        alignas (32) float sources[maxChunkLength][slotCount] {};      // oscillators and noise
        alignas (32) float envelope2[maxChunkLength][slotCount] {};    // envelope 2 signal, x 1.4
        alignas (32) float amplitude[maxChunkLength][slotCount] {};    // envelope 1
        alignas (32) float control[maxChunkLength][slotCount] {};      // s, at the voice's filter updates
        alignas (32) double integrator[maxChunkLength][slotCount] {};  // classic filter coefficient in use
        alignas (32) double zdfA1[maxChunkLength][slotCount] {};       // high-resolution filter coefficients in use
        alignas (32) double zdfA2[maxChunkLength][slotCount] {};
        alignas (32) double zdfA3[maxChunkLength][slotCount] {};
        alignas (32) double zdfDamping[maxChunkLength][slotCount] {};
        alignas (32) float voiceOutput[maxChunkLength][slotCount] {};  // filtered, times envelope 1
        float lfoOutput[maxChunkLength] {};                            // at samples with a filter update
        float lfoFactor[maxChunkLength] {};
        int voiceOfSlot[numVoiceSlots] {};
        int slotsInUse = 0;
    };

    /** Renders up to length samples (at most maxChunkLength) and returns how many it
        rendered: fewer when a voice falls silent or the LFO and the echo would draw
        random numbers in a different order otherwise. */
    int renderChunk (float* out, int length) noexcept;

    void updateSoundingVoices() noexcept;
    void stepLfo() noexcept;
    int samplesWhileVoicesSound (int length) const noexcept;
    int runLfo (int length) noexcept;

    template <int Shape>
    void stepLfoStretch (int length, unsigned updateResidues) noexcept;

    /** Records what the stretch needs of the LFO after its step at sample i: the
        pitch factor (for lfoPitchDepth, passed in), and the output when a filter
        update reads it. */
    inline void recordLfoStep (Lfo& stepped, float pitchDepth, int i, bool outputRead) noexcept;
    void renderSources (int length) noexcept;
    void renderOscillators (int length) noexcept;
    bool anyOscillatorGlides() const noexcept;

    /** Gives every sounding voice's oscillators the LFO pitch factor; returns whether
        the lanes can then run them all. */
    bool applyPitchForLanes (float factor) noexcept;

    /** Samples firstSample.. of every sounding voice's oscillators, the voices side by side. */
    void renderOscillatorsInLanes (int firstSample, int length) noexcept;
    void runCutoffControl (int length) noexcept;
    void filterAndSum (float* sum, int length) noexcept;
    void filterClassicLanes (int length) noexcept;
    void filterZdfLanes (int length) noexcept;
    void filterOneByOne (float* sum, int length) noexcept;

    /** Whether the classic filters run in lanes (the engine sets every voice's filter alike). */
    bool classicLanes() const noexcept
    {
        return chunk->slotsInUse >= 2 && filterQuality < 2 && voices[0].filter.canProcessLanes();
    }

    /** Whether the high-resolution filters run in lanes. */
    bool zdfLanes() const noexcept    { return chunk->slotsInUse >= 2 && filterQuality >= 2; }

    void noteOnPoly (int note, int channel, int mappedVelocity) noexcept;
    void noteOnMono (int note, int channel, int mappedVelocity) noexcept;
    void noteOffPoly (int note, int channel) noexcept;
    void noteOffMono (int note, int channel) noexcept;
    void releasePedalHeldNotes() noexcept;
    void startVoiceNote (Voice& voice, int note) noexcept;
    void applyExpression (Voice& voice) noexcept;
    void applyExpressionToChannel (int channel) noexcept;

    /** Multiplies envelope 1 by the level gain of expressive voices. */
    void applyExpressionLevels (int length) noexcept;
    float keyFactor (int note) const noexcept;
    void triggerEnvelopes (Voice& voice, int note, int mappedVelocity) noexcept;
    void evaluateVoiceMode() noexcept;
    void zeroVoice0Glide() noexcept;

    void selectWave (int oscillator, int value) noexcept;
    void setOctave (int oscillator, int value) noexcept;
    void setSustain1 (int value) noexcept;
    void setDelay2 (int value) noexcept;
    void updateLfoRate() noexcept;
    void setLfoSync (bool on) noexcept;

    template <typename Fn>
    void forEachOscillator (int which, Fn&& fn) noexcept;

    float sampleRate;
    float tempo = 120.0f;

    WaveTables waveTables;
    RandomSource random;

    OscillatorMix oscillatorMix { true, true, 0.5f, 0.5f };
    float noiseLevel = 0.0f;
    float pulsePosition1 = 1.0f;
    int wave1 = 1, wave2 = 1;           // 0 off, 1 sawtooth, 2 square
    int octave1 = 0, octave2 = 0;       // semitone offsets

    std::unique_ptr<Voice[]> voices;
    VoiceAllocator allocator;
    KeyTuning keyTuning;

    float glideValue = 0.0f;
    bool glideAuto = false;
    int maxVoicesValue = 16;
    int activeVoiceCount = 16;
    bool lastModeWasPoly = true;

    // Voices whose envelope 1 was not idle when last looked at (bit i: voice i). Only
    // their own envelope ticks can make them idle, and only the calls that set
    // rescanVoices can wake a voice, so the next sample then looks at every voice.
    std::uint32_t soundingVoices = 0;
    bool rescanVoices = true;

    float delay2Seconds = 0.0f;
    float delay2Samples = 0.0f;
    bool delay2On = false;

    Lfo lfo;
    float lfoRate = 0.0f;
    bool lfoSynced = false;
    float lfoPitchDepth = 0.0f;

    ChannelExpression channelExpression[numExpressionChannels];
    ExpressionAmounts expressionAmounts;
    bool anyExpressiveVoice = false;

    CutoffControl cutoff;
    float resonance = 0.0f;
    int filterMode = 0;
    int filterQuality = 0;

    std::unique_ptr<OutputStage> output;
    std::unique_ptr<ChunkBuffers> chunk;

    int lastApplied[numParameters];
};

} // namespace korvane
