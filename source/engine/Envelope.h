#pragma once

#include <algorithm>

namespace korvane
{

/** Linear attack-decay-sustain-release generator stepped once per output sample.

    Levels are scaled by note velocity (the peak base) and by the note's distance
    from the low end of the key range (the key factor). The steps are fractions of
    the effective peak, so an attack from 0 takes the attack time, a decay from the
    peak takes (1 - sustain) * decay and a release from the sustain level takes
    sustain * release. A sounding envelope retriggered with a slow attack first fades
    out by 0.01 per sample. In repeat mode with sustain 0 it loops attack-decay while
    the key is held.

    Plain value type: no allocation, no virtual calls; all members are real-time safe.
*/
class Envelope
{
public:
    enum class State
    {
        attack = 0,
        decay,
        sustain,
        release,
        idle,
        fade
    };

    /** What the envelope drives; only the construction values differ. */
    enum class Role
    {
        amplitude,  ///< envelope 1: sustain 1.0, release 3.5 s
        filter      ///< envelope 2: sustain 0.0, release 0.56 s
    };

    /** Idle at level 0, attack 0.1 s, decay 2.5 s, sensitivity 1.0, peak base 1.27,
        note 60, key scaling 0.5 over 24..96; sustain and release as given by the role.
        Steps are computed for 44100 Hz until prepare() is called. */
    explicit Envelope (Role role = Role::amplitude) noexcept;

    /** Sets the sample rate in Hz (> 0) and recomputes the steps. */
    void prepare (double sampleRate) noexcept;

    /** Attack time in seconds (0 = one sample); recomputes the steps. */
    void setAttack (float seconds) noexcept;

    /** Decay time in seconds from the peak to 0 (0 = one sample); recomputes the steps. */
    void setDecay (float seconds) noexcept;

    /** Release time in seconds from the peak to 0 (0 = one sample); recomputes the steps. */
    void setRelease (float seconds) noexcept;

    /** Sustain as a fraction 0..1 of the effective peak. Does not recompute: the new
        level takes effect at the next recompute (a time change or a trigger that sets
        the peak), so a note already in Sustain keeps its level. */
    void setSustain (float fraction) noexcept     { sustain = fraction; }
    float getSustain() const noexcept             { return sustain; }

    /** Velocity sensitivity s, 0.001..0.999 from the engine (0.998 c + 0.001):
        peak base = (m / 127)^2 * s + (1 - s) for mapped velocity m. */
    void setVelocitySensitivity (float s) noexcept { sensitivity = s; }

    /** Repeat mode: with sustain 0 a held note loops attack-decay. */
    void setRepeat (bool shouldRepeat) noexcept   { repeat = shouldRepeat; }
    bool isRepeat() const noexcept                { return repeat; }

    /** Legato (monophonic mode): a trigger while sounding keeps the level and peak. */
    void setLegato (bool shouldBeLegato) noexcept { legato = shouldBeLegato; }

    /** Starts the attack for a note (0..127) with a mapped velocity (3..126).
        Without legato a sounding envelope with an attack step below 0.1 fades out
        first, and the peak base is set from the velocity. With legato the peak is
        only set when the level is 0; otherwise the attack climbs on from the
        current level toward the old peak. */
    void trigger (int note, int mappedVelocity) noexcept;

    /** Note-off: Release, or Idle at once when the level is already 0. */
    void release() noexcept;

    /** Level 0 and Idle at once (voice mode change, voice skipped). */
    void forceIdle() noexcept                     { level = 0.0f; state = State::idle; }

    /** Advances one sample and returns the new level (>= 0). */
    float tick() noexcept;

    /** numSamples ticks, with the level after each in out[0], out[stride], ...,
        multiplied by scale unless it is 1. */
    void tickBlock (float* out, int numSamples, int stride = 1, float scale = 1.0f) noexcept
    {
        // A local copy keeps the state in registers through the loop.
        Envelope e = *this;
        const auto scaled = [scale] (float level) { return scale == 1.0f ? level : level * scale; };

        for (int i = 0; i < numSamples; ++i)
        {
            if (e.state == State::sustain)
            {
                // Sustain holds its level: every further tick gives the same.
                const float held = scaled (e.tick());

                for (; i < numSamples; ++i)
                    out[i * stride] = held;

                break;
            }

            out[i * stride] = scaled (e.tick());
        }

        *this = e;
    }

    float getLevel() const noexcept               { return level; }
    State getState() const noexcept               { return state; }

    /** Peak base times the squared key factor: the level the attack reaches. */
    float getEffectivePeak() const noexcept       { return effectivePeak; }

    /** Velocity-dependent peak before key scaling. */
    float getPeakBase() const noexcept            { return peakBase; }

private:
    static constexpr float kFadeStep = 0.01f;
    static constexpr float kSilentLevel = 0.00001f;

    void recompute() noexcept;
    float stepFor (float seconds) const noexcept;

    float attack = 0.1f;
    float decay = 2.5f;
    float releaseTime = 3.5f;
    float sustain = 1.0f;

    float peakBase = 1.27f;
    float sensitivity = 1.0f;
    float keyScaling = 0.5f;
    int keyLow = 24;
    int keyHigh = 96;
    int note = 60;

    float effectivePeak = 0.0f;
    float sustainLevel = 0.0f;
    float attackStep = 0.0f;
    float decayStep = 0.0f;
    float releaseStep = 0.0f;

    float level = 0.0f;
    State state = State::idle;
    bool repeat = false;
    bool legato = false;
    double sampleRate = 44100.0;
};

// Inline: every sounding voice ticks two envelopes per sample.
inline float Envelope::tick() noexcept
{
    switch (state)
    {
        case State::attack:
            level += attackStep;

            if (level >= effectivePeak)
            {
                level = effectivePeak;
                state = State::decay;
            }
            break;

        case State::decay:
            level -= decayStep;

            if (level <= sustainLevel)
            {
                level = sustainLevel;
                state = State::sustain;

                if (repeat && sustain == 0.0f)
                    state = State::attack;
            }
            break;

        case State::sustain:
            level = sustainLevel;
            break;

        case State::release:
            level -= releaseStep;

            if (level < kSilentLevel)
            {
                level = 0.0f;
                state = State::idle;
            }
            break;

        case State::idle:
            break;

        case State::fade:
            level -= kFadeStep;

            if (level <= kSilentLevel)
            {
                level = 0.0f;
                state = State::attack;
            }
            break;
    }

    level = std::max (level, 0.0f);
    return level;
}

} // namespace korvane
