// How the engine turns integer parameter values into its state.

#include "KorvaneSynth.h"

#include "NoteTable.h"
#include "ParameterInfo.h"

namespace korvane
{

namespace
{
    // Shapes the 0..1 control value into a gentler curve at low settings; for example, value 64
    // gives c ≈ 0.504, which squares to about 0.254.
    float square (float x) noexcept { return x * x; }
}

// Calls fn on oscillator 1 of every voice slot when which is 1; any other value of which selects
// oscillator 2.
template <typename Fn>
void KorvaneSynth::forEachOscillator (int which, Fn&& fn) noexcept
{
    for (int i = 0; i < numVoiceSlots; ++i)
        fn (which == 1 ? voices[i].oscillators.osc1 : voices[i].oscillators.osc2);
}

void KorvaneSynth::setParameter (int index, int value) noexcept
{
    // Out-of-range indices are ignored, and repeating the last applied value returns before any
    // state changes, so rescanVoices stays untouched.
    if (index < 0 || index >= numParameters || lastApplied[index] == value)
        return;

    lastApplied[index] = value;
    // Every accepted change makes the next rendered stretch rebuild its set of sounding voices.
    rescanVoices = true;

    // c127 maps 0..127 onto 0..1 and c9 maps 0..9 onto 0..1; neither is clamped, so values beyond
    // those ranges pass through scaled.
    const float c127 = (float) value / 127.0f;
    const float c9 = (float) value / 9.0f;

    switch (index)
    {
        case param::volume: output->setVolume (c127); break;
        case param::vol1: oscillatorMix.level1 = c127; break;
        case param::waveform1: selectWave (1, value); break;

        case param::pw1:
            // Stored inverted (value 0 gives 1.0, value 127 gives 0.0) so that selectWave can
            // reapply it later. It reaches the oscillators now only when oscillator 1 plays the
            // square (wave 2).
            pulsePosition1 = 1.0f - c127;

            if (wave1 == 2)
                forEachOscillator (1, [this] (WavePlayer& o) { o.setPulsePosition (pulsePosition1); });
            break;

        case param::range1: setOctave (1, value); break;
        case param::vol2: oscillatorMix.level2 = c127; break;
        case param::waveform2: selectWave (2, value); break;

        case param::fine2:
            forEachOscillator (2, [c127] (WavePlayer& o) { o.setDetuneAmount (c127); });
            break;

        case param::range2: setOctave (2, value); break;

        case param::masterpitch:
        {
            // A centred control: value 0 gives 1 - 1/N, value 127 gives 1 + 1/N, and 63.5 would
            // give exactly 1. N is entry 12 of the note table.
            const float factor = 1.0f + (2.0f * c127 - 1.0f) / NoteTable::get()[12];
            auto apply = [factor] (WavePlayer& o) { o.setMasterFactor (factor); };
            forEachOscillator (1, apply);
            forEachOscillator (2, apply);
            break;
        }

        case param::noise: noiseLevel = square (c127); break;

        case param::attack1:
        {
            // The 0.009 offset keeps a nonzero floor. Value 0 gives 10 · 0.009⁴, about 6.6e-8
            // seconds; value 127 gives 10 · 1.009⁴, about 10.36 seconds.
            const float seconds = 10.0f * square (square (c127) + 0.009f);

            for (int i = 0; i < numVoiceSlots; ++i)
                voices[i].env1.setAttack (seconds);
            break;
        }

        case param::sustain1: setSustain1 (value); break;

        case param::decay1:
        {
            // Decay and release share one curve, with release 1.4 times longer. The 0.006 offset
            // keeps both above zero at value 0.
            const float base = square (square (c127) + 0.006f);

            for (int i = 0; i < numVoiceSlots; ++i)
            {
                voices[i].env1.setDecay (10.0f * base);
                voices[i].env1.setRelease (14.0f * base);
            }
            break;
        }

        case param::attack2:
        {
            // Unlike envelope 1 there is no offset, so value 0 gives an attack of exactly 0.
            const float seconds = 10.0f * square (square (c127));

            for (int i = 0; i < numVoiceSlots; ++i)
                voices[i].env2.setAttack (seconds);
            break;
        }

        case param::decay2:
        {
            const float base = square (square (c127));

            for (int i = 0; i < numVoiceSlots; ++i)
            {
                voices[i].env2.setDecay (10.0f * base);
                voices[i].env2.setRelease (14.0f * base);
            }
            break;
        }

        case param::delay2: setDelay2 (value); break;
        case param::filtermod: cutoff.setEnvelopeDepth (CutoffControl::depthFromValue (value)); break;
        case param::filterfreq: cutoff.setCutoff (c127); break;

        case param::filterrez:
            // Resonance is also stored because the ZDF filter paths in rendering are passed this
            // field rather than reading it from the voices.
            resonance = c127;

            for (int i = 0; i < numVoiceSlots; ++i)
                voices[i].filter.setResonance (c127);
            break;

        case param::filtertype:
            // Stored because the ZDF lane and one-by-one render paths pass filterMode on each
            // call.
            filterMode = value;

            for (int i = 0; i < numVoiceSlots; ++i)
                voices[i].filter.setMode (value);
            break;

        case param::lforate:
            lfoRate = c127;
            updateLfoRate();
            break;

        case param::lfowave:
        {
            const int shape = Lfo::shapeForWaveValue (value);

            // A negative result from shapeForWaveValue leaves the current LFO shape in place.
            if (shape >= 0)
                lfo.setShape (shape);
            break;
        }

        // A cubic curve that reaches 2 at value 127; value 64 gives about 0.256.
        case param::lfopitch: lfoPitchDepth = 2.0f * c127 * c127 * c127; break;
        case param::lfofilter: cutoff.setLfoDepth (CutoffControl::depthFromValue (value)); break;

        case param::glide:
            glideValue = c127;
            // Glide, the auto flag and the voice cap all feed evaluateVoiceMode, so each of these
            // cases stores its value first and then re-evaluates.
            evaluateVoiceMode();
            break;

        case param::glideauto:
            glideAuto = value != 0;
            evaluateVoiceMode();
            break;

        case param::maxvoices:
            maxVoicesValue = value;
            evaluateVoiceMode();
            break;

        case param::voltype: output->setEcho (c127); break;
        case param::pitchbend: break; // the bend span is fixed; the value is only kept
        case param::prsneq: output->setPresence (value > 0); break;

        case param::velocity:
            for (int i = 0; i < numVoiceSlots; ++i)
                voices[i].env1.setVelocitySensitivity (0.998f * c9 + 0.001f);
            break;

        case param::filtervelo:
            for (int i = 0; i < numVoiceSlots; ++i)
                voices[i].env2.setVelocitySensitivity (0.998f * c9 + 0.001f);
            break;

        case param::filtersmooth: cutoff.setSmoothing (value != 0); break;

        case param::quality:
            // Negative values are ignored and values above 2 clamp to 2. Quality 2 makes rendering
            // use the ZDF filters, so the classic filters are told the quality only for 0 and 1.
            if (value >= 0)
            {
                filterQuality = value > 2 ? 2 : value;

                if (filterQuality < 2)
                    for (int i = 0; i < numVoiceSlots; ++i)
                        voices[i].filter.setQuality (filterQuality);
            }
            break;

        case param::filterkt:
            for (int i = 0; i < numVoiceSlots; ++i)
            {
                voices[i].filter.setKeyTracking (value != 0);
                voices[i].zdf.setKeyTracking (value != 0);
            }
            break;

        case param::synclfo: setLfoSync (value != 0); break;
        case param::boost: output->setBoost (c127); break;
        default: break;
    }
}

void KorvaneSynth::selectWave (int oscillator, int value) noexcept
{
    // Values outside 0..2 are ignored. Value 0 switches the oscillator off but keeps its stored
    // wave and table.
    if (value < 0 || value > 2)
        return;

    bool& on = oscillator == 1 ? oscillatorMix.osc1On : oscillatorMix.osc2On;
    int& wave = oscillator == 1 ? wave1 : wave2;

    if (value == 0)
    {
        on = false;
        return;
    }

    on = true;
    wave = value;

    // Value 1 selects the sawtooth table and value 2 the square, each with its own used length and
    // tuning and a shared loop length.
    const bool isSquare = value == 2;
    const float* table = isSquare ? waveTables.square() : waveTables.sawtooth();
    const int length = isSquare ? waveLayout::squareUsedLength : waveLayout::sawtoothUsedLength;
    const float tuning = isSquare ? waveLayout::squareTuning : waveLayout::sawtoothTuning;

    forEachOscillator (oscillator, [&] (WavePlayer& o)
    {
        o.selectTable (table, length, waveLayout::oscillatorLoopLength, tuning);

        // Oscillator 2's square is always the symmetric one at the start of the table.
        if (isSquare && oscillator == 1)
            o.setPulsePosition (pulsePosition1);
    });
}

void KorvaneSynth::setOctave (int oscillator, int value) noexcept
{
    int& offset = oscillator == 1 ? octave1 : octave2;

    // Values outside 0..4 keep the previous octave but still re-tune.
    if (value >= 0 && value <= 4)
        offset = 12 * value - 24;

    // For example, value 3 gives 12 · 3 - 24 = 12 semitones and value 0 gives -24.
    const int semitones = offset;
    forEachOscillator (oscillator, [semitones] (WavePlayer& o) { o.setOctave (semitones); });
}

void KorvaneSynth::setSustain1 (int value) noexcept
{
    const float c = (float) value / 127.0f;
    // The level is squared: value 3 gives about 0.00056, which is below 0.001, and value 10 gives
    // about 0.0062.
    const float level = c * c;

    for (int i = 0; i < numVoiceSlots; ++i)
    {
        auto& env = voices[i].env1;

        // Levels too small to hear only survive in repeat mode.
        env.setSustain (level < 0.001f ? (env.isRepeat() ? level : 0.0f) : level);
        // The sustain choice above reads isRepeat() before this call, so it follows the previous
        // mode. Value 0 switches envelope 1 to repeat mode.
        env.setRepeat (value == 0);
    }
}

void KorvaneSynth::setDelay2 (int value) noexcept
{
    const float c = (float) value / 127.0f;

    // Value 0 disables the delay; value 127 gives 1 second. The sample count comes from sampleRate
    // at the time of this call.
    delay2On = value >= 1;
    delay2Seconds = delay2On ? c * c : 0.0f;
    delay2Samples = sampleRate * delay2Seconds;

    // Value 0 also puts every envelope 2 into repeat mode.
    for (int i = 0; i < numVoiceSlots; ++i)
        voices[i].env2.setRepeat (value == 0);
}

void KorvaneSynth::updateLfoRate() noexcept
{
    // The synced increment depends on tempo as well as rate and sample rate; the free increment
    // uses only rate and sample rate.
    lfo.setIncrement (lfoSynced ? Lfo::syncedIncrement (lfoRate, tempo, sampleRate)
                                : Lfo::freeIncrement (lfoRate, sampleRate));
}

void KorvaneSynth::setLfoSync (bool on) noexcept
{
    lfoSynced = on;

    // The LFO is reset only when sync turns on; turning it off just recomputes the increment.
    if (on)
        lfo.syncReset();

    updateLfoRate();
}

} // namespace korvane
