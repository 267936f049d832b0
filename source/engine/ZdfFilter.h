#pragma once

namespace korvane
{

/** The per-voice "high reso ZDF" filter: a zero-delay-feedback (trapezoidal)
    state-variable filter that is run twice per output sample with the same input,
    which places its cutoff as if it ran at twice the sample rate.

    The cutoff is fc = min (x·8000 + 25, 8000) Hz with x = s² (key tracked:
    x = (s² + 0.02)·0.06·t[note index] and fc = min (x·8000 - 75, 8000)); the damping is
    k = 2 - 2·0.992·r, so resonance 1 gives a Q of 62.5. The output is the low-, band- or
    high-pass output of the second pass × 1.2. Both states are flushed to 0 below
    kTinyThreshold.

    The states and coefficients are kept in double precision: at a 25 Hz cutoff and
    192 kHz the per-pass change of the low-pass state (a3 ≈ 4e-8 of its value) is below
    float resolution, and a float state would stop decaying and hold a DC offset. */
class ZdfFilter
{
public:
    ZdfFilter() noexcept;

    /** Sets the rate in hertz the filter runs at (> 0), recomputes the coefficients
        for the last control values and clears the states. */
    void prepare (float sampleRate) noexcept;

    /** Whether the cutoff follows the note index. */
    void setKeyTracking (bool shouldTrack) noexcept    { keyTracking = shouldTrack; }

    /** Note for key tracking; the note index is clamp (note, 48, 175) - 48, so 0..127. */
    void setNote (int note) noexcept;

    /** Recomputes cutoff and coefficients.
        @param s  the shared smoothed cutoff control (normally 0..1, squared here)
        @param r  resonance 0..1 (limited to that range, so the damping stays positive) */
    void updateCoefficients (float s, float r) noexcept;

    /** Filters one sample.
        @param mode  0 low-pass, 1 band-pass, 2 high-pass. Any other value returns
                     silence (0) while the states keep running, so a stray mode never
                     holds a DC value or passes an unfiltered signal. */
    float process (float x, int mode) noexcept;

    /** numSamples samples of a voice: before sample i with i % 3 == updatePhase the
        cutoff follows control[i * stride], and the output times gain[i * stride] is
        added to sum[i]; the input is input[i * stride]. resonance and mode are as for
        updateCoefficients() and process(). Exactly what the single-sample calls give. */
    void processAndAdd (const float* input, const float* control, int updatePhase, float resonance, int mode,
                        const float* gain, float* sum, int numSamples, int stride = 1) noexcept;

    /** Filters processLanes() runs side by side. */
    static constexpr int maxLanes = 8;

    /** Rows of per-sample coefficients for processLanes(), laid out like its input. */
    struct CoefficientRows
    {
        const double* a1;
        const double* a2;
        const double* a3;
        const double* damping;   // k
    };

    /** The coefficients process() uses now, into slot `at` of rows a1..damping. */
    void copyCoefficients (double* a1Row, double* a2Row, double* a3Row, double* dampingRow, int at) const noexcept
    {
        a1Row[at] = a1;
        a2Row[at] = a2;
        a3Row[at] = a3;
        dampingRow[at] = (double) k;
    }

    /** length samples of up to maxLanes filters side by side (count 1..maxLanes), all in
        the given mode. Rows of stride values hold a value per filter: at sample i filter l
        takes input[i * stride + l] with the coefficients at the same place of the rows
        and writes its output times gain[i * stride + l] to out[i * stride + l]; each row
        has room for maxLanes. Exactly what process() gives each, with the coefficient
        changes updateCoefficients() made between those samples. */
    static void processLanes (ZdfFilter* const* filters, int count, int mode, const float* input,
                              const CoefficientRows& coefficients, const float* gain, float* out, int stride,
                              int length) noexcept;

    /** Clears both states; coefficients and settings are kept. */
    void reset() noexcept;

    /** The cutoff in hertz from the last updateCoefficients(), at most 8000. */
    float getCutoffHz() const noexcept    { return cutoffHz; }

    /** The damping k from the last updateCoefficients(), 0.016..2. */
    float getDamping() const noexcept     { return k; }


private:
    float sampleRate = 44100.0f;
    float lastS = 0.0f, lastR = 0.0f;
    float cutoffHz = 25.0f;
    float k = 2.0f;
    double g = 0.0, a1 = 1.0, a2 = 0.0, a3 = 0.0;
    bool coefficientsCurrent = false;   // g and a1..a3 follow from cutoffHz, k and the rate
    double ic1 = 0.0, ic2 = 0.0;
    int noteIndex = 12;
    bool keyTracking = false;
};

} // namespace korvane
