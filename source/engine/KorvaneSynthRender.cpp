// Rendering of the engine, a stretch of samples at a time.
//
// Per sample the engine steps the LFO, runs every sounding voice (oscillators and
// noise, envelope 2, the shared cutoff control, envelope 1 and the filter), sums the
// voices in voice order and passes the sum through the output stage. A stretch does
// the same work in passes over all its samples. Where the work belongs to each voice
// alone, the sounding voices run in slots side by side (see VoiceLanes.h), their
// states held in registers through the stretch. The passes keep every operation and
// the order of everything shared (the cutoff control, the voice sum, the random
// source), so the samples are exactly those of the sample-by-sample order.
//
// A lone voice has nobody to share lanes with. Its loops (the decimation of its
// oscillators, its classic filter, the cutoff control) leave their flushes of tiny
// values out, keeping them off the feedback paths, and watch the smallest magnitude
// a flush would have tested; the rare stretch that meets one runs again with them.

#include "KorvaneSynth.h"

#include <algorithm>
#include <cmath>

#include "NoteTable.h"
#include "InstructionSet.h"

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

    auto& c = *chunk;
    c.slotsInUse = 0;

    for (auto bits = soundingVoices; bits != 0; bits &= bits - 1)
        c.voiceOfSlot[c.slotsInUse++] = __builtin_ctz (bits);

    length = samplesWhileVoicesSound (length);
    length = runLfo (length);
    renderSources (length);

    if (anyExpressiveVoice)
        applyExpressionLevels (length);

    runCutoffControl (length);
    filterAndSum (out, length);
    output->processBlock (out, length, random);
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

    // The synced increment follows settings that stay put while the engine renders:
    // set once, it serves every step of the stretch.
    if (lfoSynced)
        lfo.setIncrement (Lfo::syncedIncrement (lfoRate, tempo, sampleRate));

    // Shapes that never draw leave the random source alone: their steps need no
    // watching, and the shape, known for the whole stretch, is compiled into the loop.
    switch (lfo.drawsRandom() ? -1 : lfo.getShape())
    {
        case Lfo::triangle: stepLfoStretch<Lfo::triangle> (length, updateResidues); return length;
        case Lfo::rampUp:   stepLfoStretch<Lfo::rampUp> (length, updateResidues);   return length;
        case Lfo::square:   stepLfoStretch<Lfo::square> (length, updateResidues);   return length;
        case Lfo::rampDown: stepLfoStretch<Lfo::rampDown> (length, updateResidues); return length;
        case Lfo::sine:     stepLfoStretch<Lfo::sine> (length, updateResidues);     return length;
        default:            break;
    }

    // The output stage draws from the same random source after the LFO of each
    // sample. Here the LFO steps of the whole stretch come first, so the stretch ends
    // before an LFO draw that would follow a draw of the echo.
    const int echoDraw = output->callsBeforeRandomDraw (length);

    // A local copy keeps the LFO in registers through the loop.
    Lfo local = lfo;

    for (int i = 0, residue = 0; i < length; ++i)
    {
        if (i > echoDraw)
        {
            const Lfo before = local;
            const RandomSource randomBefore = random;
            local.advance (random);

            if (! random.sameState (randomBefore))
            {
                lfo = before;
                random = randomBefore;
                return i;
            }
        }
        else
        {
            local.advance (random);
        }

        recordLfoStep (local, lfoPitchDepth, i, (updateResidues >> residue) & 1);

        if (++residue == 3)
            residue = 0;
    }

    lfo = local;
    return length;
}

template <int Shape>
void KorvaneSynth::stepLfoStretch (int length, unsigned updateResidues) noexcept
{
    runKernel ([&] () __attribute__ ((always_inline))
    {
        // A local copy keeps the LFO in registers through the loop.
        Lfo local = lfo;
        const float pitchDepth = lfoPitchDepth;

        for (int i = 0, residue = 0; i < length; ++i)
        {
            local.advanceAs<Shape> (random);
            recordLfoStep (local, pitchDepth, i, (updateResidues >> residue) & 1);

            if (++residue == 3)
                residue = 0;
        }

        lfo = local;
    });
}

void KorvaneSynth::recordLfoStep (Lfo& stepped, float pitchDepth, int i, bool outputRead) noexcept
{
    // With no pitch depth the factor is exactly 1 for any finite LFO output, which
    // the phase tells without working a sine out.
    float factor = 1.0f;

    if (pitchDepth != 0.0f || ! std::isfinite (stepped.getPhase()))
        factor = 1.0f + pitchDepth * stepped.currentOutput() / NoteTable::get()[12];

    chunk->lfoFactor[i] = factor;

    if (outputRead)
        chunk->lfoOutput[i] = stepped.currentOutput();
}

bool KorvaneSynth::anyOscillatorGlides() const noexcept
{
    const auto& c = *chunk;

    for (int slot = 0; slot < c.slotsInUse; ++slot)
    {
        const auto& o = voices[c.voiceOfSlot[slot]].oscillators;

        if (o.osc1.getGlideTime() > 0.0f || o.osc2.getGlideTime() > 0.0f)
            return true;
    }

    return false;
}

bool KorvaneSynth::applyPitchForLanes (float factor) noexcept
{
    auto& c = *chunk;
    bool inLanes = true;

    for (int slot = 0; slot < c.slotsInUse; ++slot)
    {
        auto& o = voices[c.voiceOfSlot[slot]].oscillators;
        o.osc1.applyLfoFactor (factor);
        o.osc2.applyLfoFactor (factor);
        inLanes = inLanes && o.canRenderLanes (oscillatorMix);
    }

    return inLanes;
}

void KorvaneSynth::renderOscillatorsInLanes (int firstSample, int length) noexcept
{
    auto& c = *chunk;

    for (int first = 0; first < c.slotsInUse; first += VoiceOscillators::maxLaneSections)
    {
        VoiceOscillators* sections[VoiceOscillators::maxLaneSections];
        const int count = std::min (VoiceOscillators::maxLaneSections, c.slotsInUse - first);

        for (int lane = 0; lane < count; ++lane)
            sections[lane] = &voices[c.voiceOfSlot[first + lane]].oscillators;

        VoiceOscillators::renderLanes (sections, count, oscillatorMix, length, &c.sources[firstSample][first], slotCount);
    }
}

void KorvaneSynth::renderOscillators (int length) noexcept
{
    auto& c = *chunk;

    // A glide moves the pitch at every recomputation, so gliding voices take the plain
    // code, which recomputes once per sample, as it is.
    if (anyOscillatorGlides())
    {
        for (int k = 0; k < length; ++k)
            for (int slot = 0; slot < c.slotsInUse; ++slot)
                c.sources[k][slot] = voices[c.voiceOfSlot[slot]].oscillators.nextSample (c.lfoFactor[k], oscillatorMix);

        return;
    }

    // Otherwise a pitch recomputation changes nothing while the LFO factor keeps its
    // bits: the voices run side by side through as many samples as it does (the whole
    // stretch when the LFO does not move the pitch). nextSample() applies the same
    // factor again, which changes nothing, for a voice the lanes cannot run.
    for (int k = 0; k < length;)
    {
        int end = k + 1;

        while (end < length && sameBits (c.lfoFactor[end], c.lfoFactor[k]))
            ++end;

        if (applyPitchForLanes (c.lfoFactor[k]))
        {
            renderOscillatorsInLanes (k, end - k);
        }
        else
        {
            for (int i = k; i < end; ++i)
                for (int slot = 0; slot < c.slotsInUse; ++slot)
                    c.sources[i][slot] = voices[c.voiceOfSlot[slot]].oscillators.nextSample (c.lfoFactor[i], oscillatorMix);
        }

        k = end;
    }
}

void KorvaneSynth::renderSources (int length) noexcept
{
    auto& c = *chunk;

    renderOscillators (length);

    for (int slot = 0; slot < c.slotsInUse; ++slot)
    {
        auto& v = voices[c.voiceOfSlot[slot]];

        if (noiseLevel > 0.0f)
            for (int k = 0; k < length; ++k)
                c.sources[k][slot] += v.noise.nextSample() * noiseLevel;

        int k = 0;

        if (delay2On)
        {
            // Until the delay has passed the counter counts and envelope 2 waits at 0;
            // the counter then stops, so it can never overflow.
            for (; k < length && (float) v.delayCounter <= delay2Samples; ++k)
            {
                ++v.delayCounter;
                c.envelope2[k][slot] = (float) v.delayCounter > delay2Samples ? v.env2.tick() * 1.4f : 0.0f;
            }
        }

        if (k < length)
            v.env2.tickBlock (&c.envelope2[k][slot], length - k, slotCount, 1.4f);

        v.env1.tickBlock (&c.amplitude[0][slot], length, slotCount);
    }
}

void KorvaneSynth::runCutoffControl (int length) noexcept
{
    runKernel ([&] () __attribute__ ((always_inline))
    {
        // The control is one value for all voices, moved by each voice's update in voice
        // order within a sample: this pass keeps that order. A voice updates at the
        // samples where its counter is 0, every third: the slots that update at a sample
        // follow from its residue modulo 3 (bit s: slot s).
        auto& c = *chunk;
        unsigned updatingSlots[3] = {};

        for (int slot = 0; slot < c.slotsInUse; ++slot)
            updatingSlots[(3 - voices[c.voiceOfSlot[slot]].filterUpdateCounter) % 3] |= 1u << slot;

        const auto forEachUpdate = [&] (auto&& update) __attribute__ ((always_inline))
        {
            for (int k = 0, residue = 0; k < length; ++k)
            {
                for (auto bits = updatingSlots[residue]; bits != 0; bits &= bits - 1)
                    update (k, __builtin_ctz (bits));

                if (++residue == 3)
                    residue = 0;
            }
        };

        // The updates form one chain through the stretch; alone in their loop, they keep
        // the filters' work off it. The flush of the control changes nothing unless a
        // value comes near it, so they run without it first and again with it only then.
        // A local copy keeps the control in a register: for all the compiler knows, the
        // values stored could be its members.
        CutoffControl control = cutoff;
        float smallest = kTinyThreshold;

        forEachUpdate ([&] (int k, int slot) __attribute__ ((always_inline))
        {
            const float s = control.unflushedUpdate (c.envelope2[k][slot], c.lfoOutput[k]);
            c.control[k][slot] = s;
            smallest = std::min (smallest, std::abs (s));
        });

        if (smallest < kTinyThreshold)
        {
            control = cutoff;

            forEachUpdate ([&] (int k, int slot) __attribute__ ((always_inline))
            {
                c.control[k][slot] = control.update (c.envelope2[k][slot], c.lfoOutput[k]);
            });
        }

        cutoff = control;

        // A note's own cutoff offset moves its filter only, not the shared control.
        if (anyExpressiveVoice)
        {
            forEachUpdate ([&] (int k, int slot) __attribute__ ((always_inline))
            {
                const auto& v = voices[c.voiceOfSlot[slot]];

                if (v.expressive)
                    c.control[k][slot] += v.cutoffOffset;
            });
        }

        // Filters in lanes take their new coefficients at their updates, a row per sample;
        // a lone voice's filter works them out itself.
        const bool classic = classicLanes();
        const bool zdf = zdfLanes();

        if (! classic && ! zdf)
            return;

        double coefficients[numVoiceSlots];
        ClassicFilter* filters[numVoiceSlots];
        ZdfFilter* zdfFilters[numVoiceSlots];

        for (int slot = 0; slot < c.slotsInUse; ++slot)
        {
            auto& v = voices[c.voiceOfSlot[slot]];
            filters[slot] = &v.filter;
            zdfFilters[slot] = &v.zdf;
            coefficients[slot] = v.filter.getIntegratorCoefficient();
        }

        for (int k = 0, residue = 0; k < length; ++k)
        {
            for (auto bits = updatingSlots[residue]; bits != 0; bits &= bits - 1)
            {
                const int slot = __builtin_ctz (bits);

                if (classic)
                {
                    filters[slot]->updateCutoff (c.control[k][slot]);
                    coefficients[slot] = filters[slot]->getIntegratorCoefficient();
                }
                else
                {
                    zdfFilters[slot]->updateCoefficients (c.control[k][slot], resonance);
                }
            }

            if (++residue == 3)
                residue = 0;

            for (int slot = 0; slot < c.slotsInUse; ++slot)
                c.integrator[k][slot] = coefficients[slot];

            if (zdf)
                for (int slot = 0; slot < c.slotsInUse; ++slot)
                    zdfFilters[slot]->copyCoefficients (c.zdfA1[k], c.zdfA2[k], c.zdfA3[k], c.zdfDamping[k], slot);
        }
    });
}

void KorvaneSynth::filterAndSum (float* sum, int length) noexcept
{
    auto& c = *chunk;

    if (! classicLanes() && ! zdfLanes())
    {
        filterOneByOne (sum, length);
        return;
    }

    if (classicLanes())
        filterClassicLanes (length);
    else
        filterZdfLanes (length);

    // The sum in voice order, as the voices would add up one sample at a time.
    for (int k = 0; k < length; ++k)
    {
        float voiceSum = 0.0f;

        for (int slot = 0; slot < c.slotsInUse; ++slot)
            voiceSum += c.voiceOutput[k][slot];

        sum[k] = voiceSum;
    }
}

void KorvaneSynth::filterClassicLanes (int length) noexcept
{
    auto& c = *chunk;

    for (int first = 0; first < c.slotsInUse; first += ClassicFilter::maxLanes)
    {
        ClassicFilter* filters[ClassicFilter::maxLanes];
        const int count = std::min (ClassicFilter::maxLanes, c.slotsInUse - first);

        for (int lane = 0; lane < count; ++lane)
            filters[lane] = &voices[c.voiceOfSlot[first + lane]].filter;

        ClassicFilter::processLanes (filters, count, &c.sources[0][first], &c.integrator[0][first],
                                     &c.amplitude[0][first], &c.voiceOutput[0][first], slotCount, length);
    }

    for (int slot = 0; slot < c.slotsInUse; ++slot)
    {
        auto& v = voices[c.voiceOfSlot[slot]];
        v.filterUpdateCounter = (v.filterUpdateCounter + length) % 3;
    }
}

void KorvaneSynth::filterZdfLanes (int length) noexcept
{
    auto& c = *chunk;
    const ZdfFilter::CoefficientRows rows { &c.zdfA1[0][0], &c.zdfA2[0][0], &c.zdfA3[0][0], &c.zdfDamping[0][0] };

    for (int first = 0; first < c.slotsInUse; first += ZdfFilter::maxLanes)
    {
        ZdfFilter* filters[ZdfFilter::maxLanes];
        const int count = std::min (ZdfFilter::maxLanes, c.slotsInUse - first);

        for (int lane = 0; lane < count; ++lane)
            filters[lane] = &voices[c.voiceOfSlot[first + lane]].zdf;

        const ZdfFilter::CoefficientRows groupRows { rows.a1 + first, rows.a2 + first, rows.a3 + first, rows.damping + first };
        ZdfFilter::processLanes (filters, count, filterMode, &c.sources[0][first], groupRows, &c.amplitude[0][first],
                                 &c.voiceOutput[0][first], slotCount, length);
    }

    for (int slot = 0; slot < c.slotsInUse; ++slot)
    {
        auto& v = voices[c.voiceOfSlot[slot]];
        v.filterUpdateCounter = (v.filterUpdateCounter + length) % 3;
    }
}

void KorvaneSynth::filterOneByOne (float* sum, int length) noexcept
{
    auto& c = *chunk;

    // Each voice adds its output to the sum in voice order, as the sum of the lane
    // paths does; the first adds to +0, which gives its outputs themselves (an output
    // of -0 becomes +0, as it does there).
    std::fill (sum, sum + length, 0.0f);

    for (int slot = 0; slot < c.slotsInUse; ++slot)
    {
        auto& v = voices[c.voiceOfSlot[slot]];
        const int counter = v.filterUpdateCounter;
        const int updatePhase = (3 - counter) % 3;

        if (filterQuality < 2)
            v.filter.processAndAdd (&c.sources[0][slot], &c.control[0][slot], updatePhase,
                                    &c.amplitude[0][slot], sum, length, slotCount);
        else
            v.zdf.processAndAdd (&c.sources[0][slot], &c.control[0][slot], updatePhase, resonance, filterMode,
                                 &c.amplitude[0][slot], sum, length, slotCount);

        v.filterUpdateCounter = (counter + length) % 3;
    }
}

} // namespace korvane
