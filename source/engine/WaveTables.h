#pragma once

#include <vector>

namespace korvane
{

/** The engine's three recorded wave tables, decoded once from the embedded 16-bit
    data into float arrays this object owns.

    Each array holds the table's samples scaled by 1/32768, followed by one spare
    zero sample, so an interpolating reader at index length - 1 may read [length]
    without leaving the array. Nothing is allocated after construction. */
class WaveTables
{
public:
    static constexpr int sawtoothSamples = 734;
    static constexpr int squareSamples = 188348;
    static constexpr int noiseSamples = 87651;

    WaveTables();

    /** One cycle of the analog-style sawtooth. */
    const float* sawtooth() const noexcept   { return sawtoothData.data(); }
    int sawtoothLength() const noexcept      { return sawtoothSamples; }

    /** About 257 cycles of an AC-coupled pulse whose duty cycle widens along the table. */
    const float* square() const noexcept     { return squareData.data(); }
    int squareLength() const noexcept        { return squareSamples; }

    /** About two seconds of low-weighted noise. */
    const float* noise() const noexcept      { return noiseData.data(); }
    int noiseLength() const noexcept         { return noiseSamples; }

private:
    std::vector<float> sawtoothData, squareData, noiseData;
};

/** How the engine's oscillators and noise player use the tables. */
namespace waveLayout
{
    // Used lengths and loop lengths of the three tables.
    constexpr int sawtoothUsedLength = 734;
    constexpr int squareUsedLength = 188347;
    constexpr int noiseUsedLength = 87650;
    constexpr int oscillatorLoopLength = 733;
    constexpr int noiseLoopLength = 87649;

    // Tuning constants K of the two oscillator waves, in hertz.
    constexpr float squareTuning = 0.437f;
    constexpr float sawtoothTuning = 0.438f;
}

} // namespace korvane
