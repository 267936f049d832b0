#pragma once

#include <array>

namespace korvane
{

/** The pitch of every key under a tuning, as a factor on the key's frequency in
    the standard note table: a key plays t[key] x factor (with the octave, bend and
    detune as usual around it). A factor of 0 marks a key that plays nothing.

    The standard tuning is all ones, and a product with 1 is exact, so the engine
    then plays exactly the standard table's frequencies. */
struct KeyTuning
{
    std::array<float, 128> factors;

    KeyTuning() noexcept { factors.fill (1.0f); }

    bool plays (int key) const noexcept       { return factors[(size_t) key] > 0.0f; }

    bool isStandard() const noexcept
    {
        for (const float f : factors)
            if (f != 1.0f)
                return false;

        return true;
    }

    bool operator== (const KeyTuning& other) const noexcept { return factors == other.factors; }
    bool operator!= (const KeyTuning& other) const noexcept { return ! (*this == other); }
};

} // namespace korvane
