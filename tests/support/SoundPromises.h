#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane::test
{

/** What a program's name promises, measured on a render: how slowly it comes in,
    how loud it gets, how far its pitch or cutoff travels and whether it sits off
    zero. */
namespace promises
{
    constexpr double levelFrameSeconds = 0.01;

    /** RMS of x in consecutive frames of 10 ms, over its first numSamples samples. */
    inline std::vector<double> levelFrames (const std::vector<float>& x, size_t numSamples, double sampleRate)
    {
        const auto frame = (size_t) (sampleRate * levelFrameSeconds);
        std::vector<double> levels;

        for (size_t start = 0; start + frame <= std::min (numSamples, x.size()); start += frame)
        {
            double sum = 0.0;

            for (size_t i = start; i < start + frame; ++i)
                sum += (double) x[i] * x[i];

            levels.push_back (std::sqrt (sum / (double) frame));
        }

        return levels;
    }

    inline double toDb (double level)
    {
        return 20.0 * std::log10 (level + 1.0e-12);
    }

    /** Seconds from the start of x until its 10 ms level first comes within
        withinDb of the loudest level of its first heldSamples samples. */
    inline double secondsToNearPeak (const std::vector<float>& x, size_t heldSamples, double sampleRate, double withinDb = 3.0)
    {
        const auto levels = levelFrames (x, heldSamples, sampleRate);

        if (levels.empty())
            return 0.0;

        const double threshold = *std::max_element (levels.begin(), levels.end()) * std::pow (10.0, -withinDb / 20.0);

        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i] >= threshold)
                return (double) i * levelFrameSeconds;

        return 0.0;
    }

    /** The loudest 10 ms level of x, in dB. */
    inline double loudestFrameDb (const std::vector<float>& x, double sampleRate)
    {
        const auto levels = levelFrames (x, x.size(), sampleRate);
        return levels.empty() ? toDb (0.0) : toDb (*std::max_element (levels.begin(), levels.end()));
    }

    /** How far the brightness of x travels, in octaves: the spectral centroid
        (magnitude-weighted, 20 Hz to 16 kHz) of Hann-windowed frames of 2048
        samples, over the frames within 30 dB of the loudest, from its 10th to
        its 90th percentile. A moving pitch moves the centroid with it, and so
        does a cutoff sweeping across the harmonics or a resonant peak. */
    inline double sweepOctaves (const std::vector<float>& x, double sampleRate)
    {
        constexpr int order = 11, size = 1 << order, hop = size / 2;
        juce::dsp::FFT fft (order);
        std::vector<float> frame ((size_t) size * 2);
        std::vector<std::pair<double, double>> rmsAndCentroid;

        for (size_t start = 0; start + size <= x.size(); start += hop)
        {
            double sum = 0.0;

            for (int i = 0; i < size; ++i)
            {
                const float v = x[start + (size_t) i];
                sum += (double) v * v;
                frame[(size_t) i] = v * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) size));
            }

            std::fill (frame.begin() + size, frame.end(), 0.0f);
            fft.performFrequencyOnlyForwardTransform (frame.data());

            double weighted = 0.0, total = 1.0e-30;

            for (int k = 1; k <= size / 2; ++k)
            {
                const double hz = (double) k * sampleRate / size;

                if (hz >= 20.0 && hz <= 16000.0)
                {
                    weighted += hz * frame[(size_t) k];
                    total += frame[(size_t) k];
                }
            }

            rmsAndCentroid.push_back ({ std::sqrt (sum / size), weighted / total });
        }

        double loudest = 0.0;

        for (const auto& f : rmsAndCentroid)
            loudest = std::max (loudest, f.first);

        std::vector<double> centroids;

        for (const auto& f : rmsAndCentroid)
            if (f.first > 0.0 && f.first >= loudest * std::pow (10.0, -30.0 / 20.0))
                centroids.push_back (f.second);

        if (centroids.size() < 2)
            return 0.0;

        std::sort (centroids.begin(), centroids.end());
        const auto at = [&] (double fraction) { return centroids[(size_t) std::lround (fraction * (double) (centroids.size() - 1))]; };
        return std::log2 (at (0.9) / at (0.1));
    }

    inline double meanOf (const std::vector<float>& x)
    {
        double sum = 0.0;

        for (float v : x)
            sum += v;

        return x.empty() ? 0.0 : sum / (double) x.size();
    }
}

} // namespace korvane::test
