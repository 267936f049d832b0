#include "WaveTables.h"

#include <KorvaneWaveData.h>

#include <cstddef>

namespace korvane
{

namespace
{
    /** Decodes little-endian signed 16-bit samples byte pair by byte pair, so the
        result does not depend on the host's byte order, and appends the spare zero.
        Samples missing from a short resource stay 0, which keeps every reader in
        bounds. */
    std::vector<float> decode (const char* bytes, int numBytes, int numSamples)
    {
        std::vector<float> out ((std::size_t) numSamples + 1, 0.0f);
        const int available = numBytes / 2 < numSamples ? numBytes / 2 : numSamples;
        const auto* b = reinterpret_cast<const unsigned char*> (bytes);

        for (int i = 0; i < available; ++i)
        {
            const auto u = (unsigned) b[2 * i] | ((unsigned) b[2 * i + 1] << 8);
            const int s = u >= 0x8000u ? (int) u - 0x10000 : (int) u;
            out[(std::size_t) i] = (float) s * (1.0f / 32768.0f);
        }

        return out;
    }
}

WaveTables::WaveTables()
    : sawtoothData (decode (KorvaneWaveData::sawtooth_raw, KorvaneWaveData::sawtooth_rawSize, sawtoothSamples)),
      squareData (decode (KorvaneWaveData::square_raw, KorvaneWaveData::square_rawSize, squareSamples)),
      noiseData (decode (KorvaneWaveData::noise_raw, KorvaneWaveData::noise_rawSize, noiseSamples))
{
}

} // namespace korvane
