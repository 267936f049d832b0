// Rendering of the engine, a stretch of samples at a time.
//
// Per sample the engine steps the LFO, runs every sounding voice (oscillators and
// noise, envelope 2, the shared cutoff control, envelope 1 and the filter), sums the
// voices in voice order and passes the sum through the output stage. A stretch does
// the same work in passes over all its samples, one voice at a time where the work
// belongs to a voice alone, so each voice's state stays in registers for the whole
// stretch. The passes keep every operation and the order of everything shared (the
// cutoff control, the voice sum, the random source), so the samples are exactly
// those of the sample-by-sample order.

#include "KorvaneSynth.h"

#include <algorithm>
#include <cmath>

#include "NoteTable.h"
#include "VoiceLanes.h"

namespace korvane
{

float KorvaneSynth::nextSample() noexcept
{
    float out = 0.0f;
    render (&out, 1);
    return out;
}

void KorvaneSynth::render (float* out, int numSamples) noexcept
{
    while (numSamples > 0)
    {
        const int done = renderChunk (out, std::min (numSamples, maxChunkLength));
        out += done;
        numSamples -= done;
    }
}

void KorvaneSynth::stepLfo() noexcept
{
    if (lfoSynced)
        lfo.setIncrement (Lfo::syncedIncrement (lfoRate, tempo, sampleRate));

    lfo.advance (random);
}

void KorvaneSynth::updateSoundingVoices() noexcept
{
    if (rescanVoices)
    {
        rescanVoices = false;
        soundingVoices = 0;

        for (int i = 0; i < activeVoiceCount; ++i)
            if (voices[i].env1.getState() != Envelope::State::idle)
                soundingVoices |= 1u << i;
            else
                voices[i].env2.forceIdle();
    }

    // A voice whose envelope 1 ran out in its last tick leaves the set here, with its
    // envelope 2 forced idle too.
    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const int i = __builtin_ctz (bits);

        if (voices[i].env1.getState() == Envelope::State::idle)
        {
            voices[i].env2.forceIdle();
            soundingVoices &= ~(1u << i);
        }
    }
}

int KorvaneSynth::renderChunk (float* out, int length) noexcept
{
    updateSoundingVoices();

    // Nothing can start sounding before the next call that sets rescanVoices.
    if (soundingVoices == 0)
    {
        for (int i = 0; i < length; ++i)
        {
            stepLfo();
            out[i] = output->process (0.0f, random);
        }

        return length;
    }

    length = samplesWhileVoicesSound (length);
    length = runLfo (length);
    renderSources (length);
    runCutoffControl (length);
    filterAndSum (length);

    for (int i = 0; i < length; ++i)
        out[i] = output->process (chunk->sum[i], random);

    return length;
}

int KorvaneSynth::samplesWhileVoicesSound (int length) const noexcept
{
    // Only a release ends a voice; a copy of its envelope 1 shows when. The stretch
    // ends with that voice's last sample, so the set of voices stays the same in it.
    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const auto& envelope = voices[__builtin_ctz (bits)].env1;

        if (envelope.getState() != Envelope::State::release)
            continue;

        Envelope ahead = envelope;

        for (int i = 0; i < length; ++i)
        {
            ahead.tick();

            if (ahead.getState() == Envelope::State::idle)
            {
                length = i + 1;
                break;
            }
        }
    }

    return length;
}

int KorvaneSynth::runLfo (int length) noexcept
{
    // A voice's filter updates fall on the samples where its counter is 0; the LFO
    // output is read at those only (bit r: samples i with i % 3 == r).
    unsigned updateResidues = 0;

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
        updateResidues |= 1u << ((3 - voices[__builtin_ctz (bits)].filterUpdateCounter) % 3);

    // The output stage draws from the same random source after the LFO of each
    // sample. Here the LFO steps of the whole stretch come first, so the stretch ends
    // before an LFO draw that would follow a draw of the echo.
    const int echoDraw = output->callsBeforeRandomDraw (length);

    for (int i = 0, residue = 0; i < length; ++i)
    {
        if (i > echoDraw)
        {
            const Lfo lfoBefore = lfo;
            const RandomSource randomBefore = random;
            stepLfo();

            if (! random.sameState (randomBefore))
            {
                lfo = lfoBefore;
                random = randomBefore;
                return i;
            }
        }
        else
        {
            stepLfo();
        }

        // With no pitch depth the factor is exactly 1 for any finite LFO output, which
        // the phase tells without working a sine out.
        float factor = 1.0f;

        if (lfoPitchDepth != 0.0f || ! std::isfinite (lfo.getPhase()))
            factor = 1.0f + lfoPitchDepth * lfo.currentOutput() / NoteTable::get()[12];

        chunk->lfoFactor[i] = factor;

        if ((updateResidues >> residue) & 1)
            chunk->lfoOutput[i] = lfo.currentOutput();

        if (++residue == 3)
            residue = 0;
    }

    return length;
}

bool KorvaneSynth::renderOscillatorLanes (int length) noexcept
{
    // While the LFO factor keeps its bits and no oscillator glides, the first sample's
    // pitch update is the only one that changes anything; after it four voices run
    // side by side.
    const float factor = chunk->lfoFactor[0];

    for (int k = 1; k < length; ++k)
        if (! sameBits (chunk->lfoFactor[k], factor))
            return false;

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const auto& o = voices[__builtin_ctz (bits)].oscillators;

        if (o.osc1.getGlideTime() > 0.0f || o.osc2.getGlideTime() > 0.0f)
            return false;
    }

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        auto& o = voices[__builtin_ctz (bits)].oscillators;
        o.osc1.applyLfoFactor (factor);
        o.osc2.applyLfoFactor (factor);
    }

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
        if (! voices[__builtin_ctz (bits)].oscillators.canRenderLanes (oscillatorMix))
            return false;

    VoiceOscillators* sections[lanes::width];
    float* out[lanes::width];
    int count = 0;

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const int i = __builtin_ctz (bits);
        sections[count] = &voices[i].oscillators;
        out[count] = chunk->sources[i];

        if (++count == lanes::width || (bits & (bits - 1)) == 0)
        {
            VoiceOscillators::renderLanes (sections, count, oscillatorMix, length, out);
            count = 0;
        }
    }

    return true;
}

void KorvaneSynth::renderOscillatorsOneByOne (int length) noexcept
{
    auto& c = *chunk;

    // Two voices at a time, so that their decimation chains run side by side.
    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const int i = __builtin_ctz (bits);
        bits &= bits - 1;

        if (bits == 0)
        {
            for (int k = 0; k < length; ++k)
                c.sources[i][k] = voices[i].oscillators.nextSample (c.lfoFactor[k], oscillatorMix);

            break;
        }

        const int j = __builtin_ctz (bits);

        for (int k = 0; k < length; ++k)
            VoiceOscillators::nextSampleTwo (voices[i].oscillators, voices[j].oscillators, c.lfoFactor[k],
                                             oscillatorMix, c.sources[i][k], c.sources[j][k]);
    }
}

void KorvaneSynth::renderSources (int length) noexcept
{
    auto& c = *chunk;

    if (! renderOscillatorLanes (length))
        renderOscillatorsOneByOne (length);

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const int i = __builtin_ctz (bits);
        auto& v = voices[i];

        if (noiseLevel > 0.0f)
            for (int k = 0; k < length; ++k)
                c.sources[i][k] += v.noise.nextSample() * noiseLevel;

        auto* envelope2 = c.envelope2[i];
        int k = 0;

        if (delay2On)
        {
            // Until the delay has passed the counter counts and envelope 2 waits at 0;
            // the counter then stops, so it can never overflow.
            for (; k < length && (float) v.delayCounter <= delay2Samples; ++k)
            {
                ++v.delayCounter;
                envelope2[k] = (float) v.delayCounter > delay2Samples ? v.env2.tick() * 1.4f : 0.0f;
            }
        }

        v.env2.tickBlock (envelope2 + k, length - k);

        for (; k < length; ++k)
            envelope2[k] *= 1.4f;

        v.env1.tickBlock (c.amplitude[i], length);
    }
}

void KorvaneSynth::runCutoffControl (int length) noexcept
{
    // The control is one value for all voices, moved by each voice's update in voice
    // order within a sample: this pass keeps that order.
    auto& c = *chunk;
    int counters[numVoiceSlots];

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
        counters[__builtin_ctz (bits)] = voices[__builtin_ctz (bits)].filterUpdateCounter;

    for (int k = 0; k < length; ++k)
    {
        for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
        {
            const int i = __builtin_ctz (bits);

            if (counters[i] == 0)
                c.cutoffControl[i][k] = cutoff.update (c.envelope2[i][k], c.lfoOutput[k]);

            if (++counters[i] >= 3)
                counters[i] = 0;
        }
    }
}

void KorvaneSynth::filterAndSum (int length) noexcept
{
    auto& c = *chunk;
    std::fill (c.sum, c.sum + length, 0.0f);

    if (filterQuality < 2 && voices[0].filter.canProcessLanes())
    {
        filterClassicLanes (length);
        return;
    }

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const int i = __builtin_ctz (bits);
        auto& v = voices[i];
        const int counter = v.filterUpdateCounter;
        const int updatePhase = (3 - counter) % 3;

        if (filterQuality < 2)
            v.filter.processAndAdd (c.sources[i], c.cutoffControl[i], updatePhase, c.amplitude[i], c.sum, length);
        else
            v.zdf.processAndAdd (c.sources[i], c.cutoffControl[i], updatePhase, resonance, filterMode,
                                 c.amplitude[i], c.sum, length);

        v.filterUpdateCounter = (counter + length) % 3;
    }
}

void KorvaneSynth::filterClassicLanes (int length) noexcept
{
    auto& c = *chunk;

    // The coefficient each voice's filter uses at each sample, changed at its updates.
    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const int i = __builtin_ctz (bits);
        auto& v = voices[i];
        int counter = v.filterUpdateCounter;

        for (int k = 0; k < length; ++k)
        {
            if (counter == 0)
                v.filter.updateCutoff (c.cutoffControl[i][k]);

            if (++counter >= 3)
                counter = 0;

            c.integrator[i][k] = v.filter.getIntegratorCoefficient();
        }

        v.filterUpdateCounter = counter;
    }

    ClassicFilter* filters[lanes::width];
    const float* input[lanes::width];
    const double* coefficients[lanes::width];
    const float* gain[lanes::width];
    float* out[lanes::width];
    int count = 0;

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const int i = __builtin_ctz (bits);
        filters[count] = &voices[i].filter;
        input[count] = c.sources[i];
        coefficients[count] = c.integrator[i];
        gain[count] = c.amplitude[i];
        out[count] = c.voiceOutput[i];

        if (++count == lanes::width || (bits & (bits - 1)) == 0)
        {
            ClassicFilter::processLanes (filters, count, input, coefficients, gain, out, length);
            count = 0;
        }
    }

    // The sum in voice order, as the voices would add up one sample at a time.
    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
    {
        const float* voiceOutput = c.voiceOutput[__builtin_ctz (bits)];

        for (int k = 0; k < length; ++k)
            c.sum[k] += voiceOutput[k];
    }
}

} // namespace korvane
