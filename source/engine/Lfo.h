#pragma once

#include "RandomSource.h"

#include <cmath>

namespace korvane
{

/** A low-frequency oscillator with seven internal shapes.

    One cycle is 4 units of phase for every shape. The bouncing shapes (triangle, square,
    sine) move the phase between -1 and +1 and turn at the ends by undoing the step that
    crossed them; the ramps and sample-and-hold move it across -2..+2 and wrap. The engine
    uses one instance as its main LFO and a second, fixed to sample-and-hold, to wander
    the echo delays.

    Initial state: phase -1, rising, increment 0, triangle, output 0, held 0. */
class Lfo
{
public:
    /** Internal shape numbers. */
    enum Shape
    {
        triangle = 0,       ///< output = phase (bouncing); only before a wave is chosen
        rampUp = 1,         ///< output = phase / 2, rising, wraps at +2
        square = 2,         ///< output -1 while phase < 0, else +1 (bouncing)
        rampDown = 3,       ///< output = phase / 2, falling, wraps at -2
        sine = 4,           ///< output = sin (phase) (bouncing), so it peaks at sin 1 = 0.841
        noise = 5,          ///< a new random value every step
        sampleAndHold = 6   ///< a new random value at every wrap of a rising -2..+2 phase
    };

    static constexpr int numSyncedFractions = 18;

    /** Maps an "LFO Wave" value 0..5 (sine, ramp up, ramp down, square, noise,
        sample-and-hold) to the internal shape; returns -1 for other values. */
    static int shapeForWaveValue (int value) noexcept;

    /** Sets the internal shape 0..6; other values are ignored. The phase is kept. */
    void setShape (int internalShape) noexcept;

    /** Phase change per step (4 units per cycle). */
    void setIncrement (float newIncrement) noexcept    { increment = newIncrement; }

    /** Advances one sample and returns the new output, -1..1. */
    float step (RandomSource& random) noexcept    { advance (random); return currentOutput(); }

    /** Advances one sample like step(), leaving the sine of the new phase to be worked
        out only if currentOutput() asks for it: callers that may not read the output
        skip its cost. */
    void advance (RandomSource& random) noexcept;

    /** advance() for a current shape of Shape, known where it is called. */
    template <int Shape>
    void advanceAs (RandomSource& random) noexcept;

    /** The output of the last step. */
    float currentOutput() noexcept
    {
        if (sinePending)
        {
            output = std::sin (phase);
            sinePending = false;
        }

        return output;
    }

    /** Restart at a triggered note while tempo-synced: triangle, square and sine go to
        phase -1 rising, ramp up to -2, ramp down to +2, sample-and-hold to -2 with a new
        held value; noise is left alone. The output changes at the next step. */
    void noteReset (RandomSource& random) noexcept;

    /** Restart when sync is turned on: phase 0, output 0, rising, held 0. */
    void syncReset() noexcept;

    /** Free-running increment for rate control c (0..1):
        4·(599.5·c³ + 0.5) / (6·R) with R = max (22050, sample rate), so at R = sample
        rate 0.0833 Hz at c = 0 and 100 Hz at c = 1. */
    static float freeIncrement (float c, float sampleRate) noexcept;

    /** Index j = trunc (17·c) of the tempo fraction for rate control c, limited to 0..17. */
    static int syncedFractionIndex (float c) noexcept;

    /** The tempo fraction F of index j (0..17): one cycle lasts F / 60 beats
        (1920 = 32 beats down to 6.6666665 = 1/9 beat). */
    static float syncedFraction (int index) noexcept;

    /** Tempo-synced increment for rate control c:
        4 / (R / (tempo / F + 1e-24)), R = max (22050, sample rate).
        @param tempoBpm  host tempo in beats per minute (0 gives an almost frozen LFO) */
    static float syncedIncrement (float c, float tempoBpm, float sampleRate) noexcept;

    float getPhase() const noexcept       { return phase; }
    bool isRising() const noexcept        { return rising; }
    float getIncrement() const noexcept   { return increment; }
    int getShape() const noexcept         { return shape; }
    float getOutput() const noexcept      { return sinePending ? std::sin (phase) : output; }
    float getHeld() const noexcept        { return held; }

    /** Whether steps of the current shape draw from the random source. */
    bool drawsRandom() const noexcept     { return shape == noise || shape == sampleAndHold; }

private:
    void stepBouncing() noexcept;

    float phase = -1.0f;
    bool rising = true;
    float increment = 0.0f;
    int shape = triangle;
    float output = 0.0f;
    float held = 0.0f;
    bool sinePending = false;   // output is sin (phase), not yet worked out
};

// Inline: the engine steps its LFO every sample.
inline void Lfo::stepBouncing() noexcept
{
    if (rising)
    {
        phase += increment;

        if (phase >= 1.0f)
        {
            phase -= increment;
            rising = false;
        }
    }
    else
    {
        phase -= increment;

        if (phase <= -1.0f)
        {
            phase += increment;
            rising = true;
        }
    }
}

template <int Shape>
inline void Lfo::advanceAs (RandomSource& random) noexcept
{
    sinePending = false;

    switch (Shape)
    {
        case triangle:
            stepBouncing();
            output = phase;
            break;

        case rampUp:
            phase += increment;

            if (phase >= 2.0f)
                phase = -2.0f;

            output = phase * 0.5f;
            break;

        case square:
            stepBouncing();
            output = phase < 0.0f ? -1.0f : 1.0f;
            break;

        case rampDown:
            phase -= increment;

            if (phase <= -2.0f)
                phase = 2.0f;

            output = phase * 0.5f;
            break;

        case sine:
            stepBouncing();
            sinePending = true;
            break;

        case noise:
            output = random.nextBipolar();
            break;

        case sampleAndHold:
            phase += increment;

            if (phase >= 2.0f)
            {
                phase = -2.0f;
                held = random.nextBipolar();
            }

            output = held;
            break;

        default:
            break;
    }
}

inline void Lfo::advance (RandomSource& random) noexcept
{
    switch (shape)
    {
        case triangle:      advanceAs<triangle> (random); break;
        case rampUp:        advanceAs<rampUp> (random); break;
        case square:        advanceAs<square> (random); break;
        case rampDown:      advanceAs<rampDown> (random); break;
        case sine:          advanceAs<sine> (random); break;
        case noise:         advanceAs<noise> (random); break;
        case sampleAndHold: advanceAs<sampleAndHold> (random); break;
        default:            sinePending = false; break;
    }
}

} // namespace korvane
