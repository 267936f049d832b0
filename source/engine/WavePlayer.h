#pragma once

#include "DspUtil.h"

namespace korvane
{

/** Looping wave-table player: one per oscillator and one per noise source of a voice.

    Plays a single-channel table with linear interpolation between loop points, at a
    speed derived from a note number. Oscillators run at four times the output rate;
    the noise player runs at the output rate with all its pitch factors at 1.

    The player does not own its table. Nothing allocates after construction and no
    call here is virtual, so every member may be used on the audio thread.

    Pitch: k = (note + octave index) % 127 (C remainder, so it keeps the dividend's
    sign); the frequency is
        f = base * tuning factor * LFO factor * master factor + bend offset + detune offset
    with base = t[k] (or the glide pitch while gliding), limited to 0..t[127] Hz, every
    t[] in it multiplied by the note's key factor (1 unless a tuning is loaded), and
    the increment per player sample is (4045.476 / R) * f / 12 table samples. With the
    733-sample oscillator loops note n at octave offset 0 therefore loops one octave
    below its standard pitch.
*/
class WavePlayer
{
public:
    WavePlayer() noexcept;

    /** Sets the player's rate for an engine running at sampleRate Hz.
        Oscillators run at R = max (16000, 4 * sampleRate), noise at R = max (16000, sampleRate).
        Call before selecting a table; pitch is recomputed. */
    void prepare (bool isNoise, float sampleRate) noexcept;

    /** Selects an oscillator wave: stops the player, points it at the table, sets the
        loop to 0..loopLength, the read position and the pulse position to 0, restarts
        it and re-applies the current octave with the wave's tuning constant K
        (tuning factor 1 + K / t[12]).

        The loop window ranges over 0..usedLength, and interpolation reads one sample
        past the window, so the table must hold usedLength + 1 readable samples (the
        engine's tables carry that spare sample). A null table (or a loop that does not
        fit in usedLength) leaves the player stopped and silent.

        @param table           first sample of the wave, not owned; must outlive its use;
                               usedLength + 1 samples
        @param usedLength      samples of the table the loop windows cover (> loopLength)
        @param loopLength      samples in one loop, >= 1
        @param tuningConstant  K of the wave in Hz (0.438 sawtooth, 0.437 square)
    */
    void selectTable (const float* table, int usedLength, int loopLength, float tuningConstant) noexcept;

    /** Selects a noise table: as selectTable, but tuning, LFO and master factors are 1,
        the octave index is 0 and bend and detune are cleared, so the table plays at
        t[note] * 4045.476 / (12 R) samples per player sample. */
    void selectNoise (const float* table, int usedLength, int loopLength) noexcept;

    /** Chooses the loop window within the table: window start =
        int ((usedLength - loopLength) * p). p is limited to 0..1. */
    void setPulsePosition (float p) noexcept;

    /** Sets the octave as a semitone offset (-24..24; 12 * range - 24 in the engine).
        The octave index becomes offset + 1 and the tuning factor 1 + K / t[12] with the
        current wave's K. While the glide time is above 0 the glide is re-targeted to
        t[(note + octave index) & 127]. Pitch is recomputed. */
    void setOctave (int semitoneOffset) noexcept;

    /** Master pitch factor, 1 + (2c - 1) / t[12] for c in 0..1. Pitch is recomputed. */
    void setMasterFactor (float factor) noexcept;

    /** LFO pitch factor, 1 + a * l / t[12]. Pitch is NOT recomputed: the engine calls
        recomputePitch() once per output sample after setting it. */
    void setLfoFactor (float factor) noexcept  { lfoFactor = factor; }

    /** setLfoFactor (factor) followed by recomputePitch(), in one call that skips the
        recomputation when it could not change anything: no glide is running, the
        factor has the same bits as before and no other setting changed since the
        last recomputation. The result is always the same as the two calls'. */
    void applyLfoFactor (float factor) noexcept
    {
        if (! (glideTime > 0.0f) && pitchCurrent && sameBits (factor, lfoFactor))
            return;

        lfoFactor = factor;
        recomputePitch();
    }

    /** Detune amount x in 0..1 (oscillator 2's fine tune). With steps = int (12 x^3 + 0.5),
        below 2 steps the pitch rises continuously by x^3 of the octave's span in hertz,
        from 2 steps on it moves in whole semitones, each (1 + 0.029 x) sharp.
        Pitch is recomputed. */
    void setDetuneAmount (float x) noexcept;

    /** Pitch bend: amount b in -1.00006..0.99994 and span in semitones (2 in the engine).
        Adds b * (t[(k + span) % 127] - t[k]) Hz after all factors. Pitch is recomputed. */
    void setBend (float amount, int span) noexcept;

    /** The note's own pitch factor (a per-note bend, 2^(semitones / 12)), applied to
        the finished frequency; 1 leaves every bit of it as it was. Pitch is recomputed. */
    void setNoteFactor (float factor) noexcept;
    float getNoteFactor() const noexcept       { return noteFactor; }

    /** Glide time g = c^2 (c = glide amount 0..1); 0 disables glide (polyphonic mode).
        While g > 0 every pitch recomputation takes one glide step. */
    void setGlideTime (float g) noexcept       { glideTime = g; pitchCurrent = false; }

    /** Sets the glide pitch and its target to 0, so the next note starts without glide. */
    void resetGlide() noexcept;

    /** Starts a note (0..127) with its tuning's key factor (1 in the standard tuning;
        every note-table frequency the pitch is made of is multiplied by it). The read
        position returns to 0 only when the glide time is 0. The glide target becomes
        t[(note + octave index) & 127] x key factor: with an earlier target the glide
        step becomes |target - current| / (R g), otherwise the glide pitch jumps to the
        target. Pitch is recomputed. */
    void startNote (int note, float keyFactor = 1.0f) noexcept;

    /** Replaces the key factor of the note playing (a new tuning while it sounds);
        a glide keeps its target until the next note. Pitch is recomputed. */
    void setKeyFactor (float factor) noexcept;

    /** Recomputes frequency and increment from the current settings; while the glide
        time is above 0 this also takes one glide step. */
    void recomputePitch() noexcept;

    /** Returns the next sample (0 when stopped) and advances the read position. */
    float nextSample() noexcept
    {
        if (stopped)
            return 0.0f;

        if (glideTime > 0.0f)
            glideTwice();

        return readAndAdvance (position, increment);
    }

    /** The next four samples, exactly as four calls of nextSample() give them. */
    void nextFour (float* out) noexcept
    {
        if (stopped || glideTime > 0.0f)
        {
            for (int k = 0; k < 4; ++k)
                out[k] = nextSample();

            return;
        }

        // Without a glide the increment stays put, and the position can live in a
        // register for all four.
        double p = position;
        const double step = increment;

        #pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            out[k] = readAndAdvance (p, step);

        position = p;
    }

    bool isStopped() const noexcept            { return stopped; }

    /** Whether nextFour() reads without glide steps: playing, with no glide time. */
    bool hasSteadyTable() const noexcept       { return ! stopped && ! (glideTime > 0.0f); }

    /** Table samples advanced per player sample. */
    double getIncrement() const noexcept       { return increment; }

    /** Current frequency f in Hz (before the division by 12 and the speed constant). */
    float getFrequency() const noexcept        { return frequency; }

    /** Read position in table samples. */
    double getPosition() const noexcept        { return position; }

    /** The player's rate R in Hz. */
    float getRate() const noexcept             { return rate; }

    float getGlideTime() const noexcept        { return glideTime; }
    float getGlideCurrent() const noexcept     { return glideCurrent; }
    float getGlideTarget() const noexcept      { return glideTarget; }
    float getGlideStep() const noexcept        { return glideStep; }
    int getNote() const noexcept               { return note; }

    /** First table index of the current loop window. */
    int getLoopStart() const noexcept          { return loopStart; }

private:
    friend class VoiceOscillators;   // renderLanes() keeps four voices' read positions in vectors

    void selectCommon (const float* table, int usedLength, int loopLength) noexcept;
    void updateLoopWindow() noexcept;
    void retargetGlide (float newTarget) noexcept;
    void glideStepOnce() noexcept;
    void glideTwice() noexcept;

    /** Reads the table at p with linear interpolation, then advances p by step. */
    float readAndAdvance (double& p, double step) const noexcept
    {
        // Increments are never negative, so the position never drops below the
        // window start it last wrapped into (>= 0), and i + 1 <= loopEnd < tableLength.
        while (p >= loopEndAsDouble)
            p -= loopLengthAsDouble;

        return readWithinLoop (p, step);
    }

    /** readAndAdvance() for a position known to be below the loop end. */
    float readWithinLoop (double& p, double step) const noexcept
    {
        const int i = (int) p;
        const float frac = (float) (p - (double) i);
        const float a = table[i];
        const float s = a + (table[i + 1] - a) * frac;

        p += step;
        return s;
    }

    const float* table = nullptr;
    int tableLength = 0;        // samples the player may read
    int loopLength = 1;
    int loopStart = 0;
    int loopEnd = 1;
    int maxLoopStart = 0;       // keeps loopEnd <= tableLength - 1 (interpolation reads loopEnd)
    double loopEndAsDouble = 1.0, loopLengthAsDouble = 1.0; // the two, converted once
    float pulsePosition = 0.0f;
    bool stopped = true;
    bool noise = false;

    double position = 0.0;
    double increment = 0.0;
    float frequency = 0.0f;

    float rate = 176400.0f;
    double speedConstant = 4045.476 / 176400.0;

    int note = 60;
    float keyFactor = 1.0f;
    int octaveOffset = 0;
    int octaveIndex = 1;
    float tuningConstant = 0.0f;
    float tuningFactor = 1.0f;
    float lfoFactor = 1.0f;
    float masterFactor = 1.0f;

    float glideCurrent = 0.0f;
    float glideTarget = 0.0f;
    float glideStep = 0.0f;
    float glideTime = 0.0f;

    float bendAmount = 0.0f;
    int bendSpan = 2;
    float noteFactor = 1.0f;

    float detuneAmount = 0.0f;
    float detuneCube = 0.0f;
    int detuneSteps = 0;

    // Whether frequency and increment follow from the settings as they are now
    // (apart from the glide, which moves at every recomputation).
    bool pitchCurrent = false;
};

} // namespace korvane
