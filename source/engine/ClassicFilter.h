#pragma once

#include <algorithm>

#include "NoteTable.h"

namespace korvane
{

/** The per-voice filter of the "good old filter" and "crunchy filter" qualities.

    Signal path: a one-pole input memory, a soft-clipping drive stage, a 10 Hz DC
    blocker, a fixed 1000 Hz colour stage that adds a little of its band output, and a
    classic two-integrator state-variable filter whose low-, band- or high-pass output
    is taken. Coefficients are based on R = max (22050, sample rate). Every state is
    flushed to 0 below kTinyThreshold (the low-pass integrators as soon as their feedback
    falls below it), so a silent filter settles to exact zeros.

    The two-integrator structure becomes unstable when g² + 2·g·k reaches 4, which a
    6500 Hz cutoff with little resonance reaches at sample rates below about 39 kHz. The
    integrator coefficient is therefore kept within 0.9 of that limit, which only comes
    into play below 43.6 kHz. */
class ClassicFilter
{
public:
    ClassicFilter() noexcept;

    /** Sets the rate in hertz the filter runs at (> 0) and clears the states. */
    void prepare (float sampleRate) noexcept;

    /** 0 low-pass, 1 band-pass, 2 high-pass; any other value repeats the last output. */
    void setMode (int newMode) noexcept    { mode = newMode; }

    /** 0 "good old filter" (drive 2.0), 1 "crunchy filter" (drive 0.5, output × 1.8);
        other values act as 0. */
    void setQuality (int quality) noexcept;

    /** Whether the cutoff follows the note index (see updateCutoff()). */
    void setKeyTracking (bool shouldTrack) noexcept    { keyTracking = shouldTrack; }

    /** Sets the note for key tracking; the note index is clamp (note, 48, 175) - 48,
        so 0..127. Takes effect at the next updateCutoff(). */
    void setNote (int note) noexcept;

    /** Resonance r (normally 0..1): damping k = 2·(1 - clamp (r, 0.3, 0.968)), so 1.4 down
        to 0.064. Takes effect at once. */
    void setResonance (float r) noexcept;

    /** Recomputes the cutoff from the shared smoothed control s: x = s², with key
        tracking x = (x + 0.02)·0.06·t[note index] and cutoff x·6460, without it
        x·6460 + 100; the cutoff is limited to 100..6500 Hz. */
    void updateCutoff (float s) noexcept
    {
        // Inline: the engine updates every voice's filter every third sample.
        float x = s * s;
        float base = 100.0f;

        if (keyTracking)
        {
            x = (x + 0.02f) * 0.06f * NoteTable::get()[noteIndex];
            base = 0.0f;
        }

        const float wanted = x * 6460.0f + base;
        // Written so that NaN ends at the lower limit.
        cutoffHz = wanted > minCutoffHz ? std::min (wanted, maxCutoffHz) : minCutoffHz;
        updateIntegratorCoefficient();
    }

    /** Filters one sample of the voice signal and returns the output of the current mode. */
    float process (float x) noexcept;

    /** numSamples samples of a voice: before sample i with i % 3 == updatePhase the
        cutoff follows control[i * stride], and the output times gain[i * stride] is
        added to sum[i]; the input is input[i * stride]. Exactly what the single-sample
        calls give. */
    void processAndAdd (const float* input, const float* control, int updatePhase,
                        const float* gain, float* sum, int numSamples, int stride = 1) noexcept;

    /** Whether processLanes() can run this filter: a mode of 0..2. */
    bool canProcessLanes() const noexcept    { return mode >= 0 && mode <= 2; }

    /** Filters processLanes() runs side by side. */
    static constexpr int maxLanes = 16;

    /** length samples of up to maxLanes filters side by side (count 1..maxLanes) with the
        settings of filters[0], which all must share (the engine sets them alike). Rows of
        stride values hold a value per filter: at sample i filter l takes
        input[i * stride + l] with the integrator coefficient coefficients[i * stride + l]
        and writes its output times gain[i * stride + l] to out[i * stride + l]; each row
        has room for count rounded up to 8, or to 16 above 8. Exactly what process()
        gives each, with the coefficient changes updateCutoff() made between those
        samples. Requires canProcessLanes(). */
    static void processLanes (ClassicFilter* const* filters, int count, const float* input,
                              const double* coefficients, const float* gain, float* out, int stride,
                              int length) noexcept;

    /** Clears every state and the last output; settings are kept. */
    void reset() noexcept;

    /** The cutoff in hertz set by the last updateCutoff(), 100..6500. */
    float getCutoffHz() const noexcept      { return cutoffHz; }

    /** The damping k, 0.064..1.4. */
    float getDamping() const noexcept       { return damping; }

    /** The integrator coefficient in use (after the stability limit). */
    double getIntegratorCoefficient() const noexcept { return g; }


private:
    static constexpr float minCutoffHz = 100.0f;
    static constexpr float maxCutoffHz = 6500.0f;

    struct Flushes;
    struct TinyWatch;

    /** process() with the output of outputMode, each state passing keep.state()
        (or keep.lowState() for the low-pass integrators) instead of the flushes. */
    template <typename Keep>
    float filterSample (float x, int outputMode, Keep& keep) noexcept;

    /** numSamples outputs of processAndAdd(), times gain, to out[0..] instead of
        adding them, with the output of outputMode and the states passing keep. */
    template <typename Keep>
    void processPiece (const float* input, const float* control, int updatePhase, const float* gain,
                       float* out, int numSamples, int stride, int outputMode, Keep& keep) noexcept;

    /** processLanes() for the filters one vector of FilterFloats holds, their doubles in
        pieces of FilterDoubles. */
    template <typename FilterFloats, typename FilterDoubles>
    static void processLaneGroup (ClassicFilter* const* filters, int count, const float* input,
                                  const double* coefficients, const float* gain, float* out, int stride,
                                  int length) noexcept;

    void updateStabilityLimit() noexcept;
    void updateIntegratorCoefficient() noexcept
    {
        g = std::min (coefficientBase * (double) cutoffHz, stableLimit);
    }

    // Settings
    float coefficientRate = 44100.0f;  // R = max (22050, sample rate)
    double coefficientBase = 0.0;      // 6.28319 / R
    float dcCoefficient = 0.0f;        // 6.28319·10 / R
    float colourCoefficient = 0.0f;    // 6.28319·1000 / R
    float cutoffHz = 100.0f;
    float damping = 1.4f;
    float drive = 2.0f;
    float clipScale = 0.125f;          // 1 / (4·drive); a power of two, so multiplying by it
                                       // gives exactly the quotient by 4·drive
    float crunch = 1.0f;
    double g = 0.0;
    double stableLimit = 0.0;          // largest stable g for the damping
    int mode = 0;
    int noteIndex = 12;
    bool keyTracking = false;

    // States
    float inputMemory = 0.0f;
    float dcState = 0.0f;
    float colourBand = 0.0f, colourLow = 0.0f;
    double band = 0.0, low = 0.0;
    float lastOutput = 0.0f;
};

} // namespace korvane
