/*
 * Sets each role's defaults and recomputes the per-sample steps when times, the sample rate or the
 * peak change, so tick() only adds and compares.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    // Retriggering a sounding envelope whose attack is slower than this per sample
    // fades it out first, so the new attack does not start with a click.
    constexpr float kFadeAttackLimit = 0.1f;
}

Envelope::Envelope (Role role) noexcept
{
    if (role == Role::filter)
    {
        // The filter role gets sustain 0 and release 0.56 s before recompute() derives the sustain
        // level and the steps from them.
        sustain = 0.0f;
        releaseTime = 0.56f;
    }

    recompute();
}

void Envelope::prepare (double newSampleRate) noexcept
{
    // A rate of zero or below is ignored and the earlier rate is kept, but the steps are still
    // recomputed.
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;

    recompute();
}

void Envelope::setAttack (float seconds) noexcept
{
    attack = seconds;
    recompute();
}

void Envelope::setDecay (float seconds) noexcept
{
    decay = seconds;
    recompute();
}

void Envelope::setRelease (float seconds) noexcept
{
    releaseTime = seconds;
    recompute();
}

float Envelope::stepFor (float seconds) const noexcept
{
    // A zero or negative time gives a step of 1 per sample, whatever the peak is.
    if (seconds <= 0.0f)
        return 1.0f;

    // With a peak of 1.27, an attack of 0.1 s and 44100 Hz, the step is 1.27 / 4410, about
    // 0.000288 per sample.
    return (float) ((double) effectivePeak / ((double) seconds * sampleRate));
}

void Envelope::recompute() noexcept
{
    // With note 60, range 24..96 and scaling 0.5, this gives 1 - 36·0.5/72 = 0.75, squared to
    // 0.5625. A peak base of 1.27 then becomes 0.714.
    const float keyFactor = 1.0f - (float) std::abs (note - keyLow) * keyScaling / (float) (keyHigh - keyLow);

    effectivePeak = peakBase * keyFactor * keyFactor;
    attackStep = stepFor (attack);
    decayStep = stepFor (decay);
    releaseStep = stepFor (releaseTime);
    sustainLevel = effectivePeak * sustain;
}

void Envelope::trigger (int newNote, int mappedVelocity) noexcept
{
    state = State::attack;
    note = newNote;

    const float v = (float) mappedVelocity / 127.0f;
    const float newPeakBase = v * v * sensitivity + (1.0f - sensitivity);

    if (! legato)
    {
        if (level > 0.0f && attackStep < kFadeAttackLimit)
            state = State::fade;

        peakBase = newPeakBase;
        recompute();
    }
    else if (level <= 0.0f)
    {
        peakBase = newPeakBase;
        recompute();
    }
}

void Envelope::release() noexcept
{
    // A note-off at level 0 goes straight to Idle, so Release never starts from silence.
    if (level <= 0.0f)
    {
        level = 0.0f;
        state = State::idle;
    }
    else
    {
        state = State::release;
    }
}

} // namespace korvane
