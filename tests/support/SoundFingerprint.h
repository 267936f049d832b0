#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace korvane::test
{

/** What a listener tells two renders apart by, independent of their loudness:
    the level contour (RMS in 20 ms frames, in dB below the loudest frame) and
    the spectral balance (energy in third-octave bands from 30 Hz up, in dB of
    the total). Both are floored, so that silence and near silence compare equal. */
struct SoundFingerprint
{
    std::vector<double> contourDb;
    std::vector<double> bandsDb;
};

namespace fingerprintDetail
{
    constexpr double contourFloorDb = -60.0;
    constexpr double bandFloorDb = -80.0;
    constexpr int numBands = 29; // 30 Hz to about 19 kHz

    /** Band energies of x from one Hann-windowed transform of frames of 4096
        samples with half overlap, summed. */
    inline std::vector<double> bandEnergies (const std::vector<float>& x, double sampleRate)
    {
        constexpr int order = 12, size = 1 << order;
        juce::dsp::FFT fft (order);
        std::vector<float> frame ((size_t) size * 2);
        std::vector<double> power ((size_t) size / 2 + 1, 0.0);

        for (size_t start = 0; start + size <= x.size(); start += size / 2)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);

            for (int i = 0; i < size; ++i)
                frame[(size_t) i] = x[start + (size_t) i] * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) size));

            fft.performFrequencyOnlyForwardTransform (frame.data());

            for (size_t k = 0; k < power.size(); ++k)
                power[k] += (double) frame[k] * frame[k];
        }

        std::vector<double> bands (numBands, 0.0);

        for (size_t k = 1; k < power.size(); ++k)
        {
            const double hz = (double) k * sampleRate / size;
            const int band = (int) std::floor (3.0 * std::log2 (hz / 30.0));

            if (band >= 0 && band < numBands)
                bands[(size_t) band] += power[k];
        }

        return bands;
    }
}

inline SoundFingerprint fingerprint (const std::vector<float>& x, double sampleRate)
{
    using namespace fingerprintDetail;
    SoundFingerprint f;

    const auto frameLength = (size_t) (sampleRate * 0.02);
    double loudest = 1.0e-12;

    for (size_t start = 0; start + frameLength <= x.size(); start += frameLength)
    {
        double sum = 0.0;

        for (size_t i = start; i < start + frameLength; ++i)
            sum += (double) x[i] * x[i];

        f.contourDb.push_back (std::sqrt (sum / (double) frameLength) + 1.0e-12);
        loudest = std::max (loudest, f.contourDb.back());
    }

    for (auto& v : f.contourDb)
        v = std::max (contourFloorDb, 20.0 * std::log10 (v / loudest));

    const auto bands = bandEnergies (x, sampleRate);
    double total = 1.0e-30;

    for (auto e : bands)
        total += e;

    for (auto e : bands)
        f.bandsDb.push_back (std::max (bandFloorDb, 10.0 * std::log10 (e / total + 1.0e-30)));

    return f;
}

/** Mean absolute difference in dB, over the frames both contours have. */
inline double contourDistance (const SoundFingerprint& a, const SoundFingerprint& b)
{
    const auto n = std::min (a.contourDb.size(), b.contourDb.size());
    double sum = 0.0;

    for (size_t i = 0; i < n; ++i)
        sum += std::abs (a.contourDb[i] - b.contourDb[i]);

    return n == 0 ? 0.0 : sum / (double) n;
}

/** Mean absolute difference in dB over the bands. */
inline double spectralDistance (const SoundFingerprint& a, const SoundFingerprint& b)
{
    double sum = 0.0;

    for (size_t i = 0; i < a.bandsDb.size(); ++i)
        sum += std::abs (a.bandsDb[i] - b.bandsDb[i]);

    return a.bandsDb.empty() ? 0.0 : sum / (double) a.bandsDb.size();
}

} // namespace korvane::test
