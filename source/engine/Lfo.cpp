/*
 * Works out the LFO's per-sample phase increments from a rate control, either free-running or
 * tempo-synced, maps "LFO Wave" values to internal shapes and restarts the phase on notes and on
 * sync. The per-sample stepping is inline in the header. Increments are phase units per sample,
 * with 4 units per cycle, the unit that stepping uses.
 */
#include "Lfo.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    // Indexed by syncedFractionIndex(). Index 0 is the slowest (32 beats per cycle), and each
    // later entry gives a shorter cycle.
    constexpr float kSyncedFractions[Lfo::numSyncedFractions] =
    {
        1920.0f, 960.0f, 480.0f, 420.0f, 360.0f, 300.0f, 240.0f, 210.0f, 180.0f,
        120.0f, 60.0f, 30.0f, 24.0f, 20.0f, 15.0f, 10.0f, 7.5f, 6.6666665f
    };

    constexpr float kMaxRate = 100.0f;
    constexpr float kRateCurve = 6.0f;

    // Sample rates below 22050 Hz count as 22050, so at 16000 Hz every rate runs at 16000/22050 ≈
    // 0.73 of what the formulas state.
    float coefficientRate (float sampleRate) noexcept
    {
        return std::max (22050.0f, sampleRate);
    }
}

int Lfo::shapeForWaveValue (int value) noexcept
{
    constexpr int shapes[] = { sine, rampUp, rampDown, square, noise, sampleAndHold };
    // Wave value 0 gives sine, so this mapping never selects triangle.
    return value >= 0 && value < 6 ? shapes[value] : -1;
}

void Lfo::setShape (int internalShape) noexcept
{
    // Works out any pending sine first, so the held output belongs to the phase before the change.
    currentOutput();

    if (internalShape >= triangle && internalShape <= sampleAndHold)
        shape = internalShape;
}

void Lfo::noteReset (RandomSource& random) noexcept
{
    // The output stays that of the last step until the next one.
    currentOutput();

    switch (shape)
    {
        case triangle:
        case square:
        case sine:
            phase = -1.0f;
            rising = true;
            break;

        case rampUp:
            phase = -2.0f;
            break;

        case rampDown:
            phase = 2.0f;
            break;

        case sampleAndHold:
            phase = -2.0f;
            held = random.nextBipolar();
            break;

        case noise:
        default:
            break;
    }
}

void Lfo::syncReset() noexcept
{
    // Clearing sinePending keeps a later currentOutput() from overwriting the zeroed output.
    sinePending = false;
    phase = 0.0f;
    output = 0.0f;
    rising = true;
    held = 0.0f;
}

float Lfo::freeIncrement (float c, float sampleRate) noexcept
{
    // Example at R = 44100: c = 1 gives 600, an increment of 4·600 / 264600 ≈ 0.00907, so 4 units
    // take 441 samples, which is 100 Hz. c = 0 gives 0.5 and a 12 s cycle.
    const float rateTerm = ((kRateCurve * kMaxRate - 0.5f) * c * c * c + 0.5f);
    return 4.0f * rateTerm / (coefficientRate (sampleRate) * kRateCurve);
}

int Lfo::syncedFractionIndex (float c) noexcept
{
    // c = 0.5 gives 8.5, index 8 (fraction 180). c = 1 gives 17, the last index.
    const float scaled = 17.0f * c;

    // Written so that NaN gives 0.
    if (! (scaled > 0.0f))
        return 0;

    // Only c >= 1 reaches index 17; larger values are clamped there.
    return std::min ((int) scaled, numSyncedFractions - 1);
}

float Lfo::syncedFraction (int index) noexcept
{
    return kSyncedFractions[std::clamp (index, 0, numSyncedFractions - 1)];
}

float Lfo::syncedIncrement (float c, float tempoBpm, float sampleRate) noexcept
{
    // Example: c = 0.15 gives index 2, F = 480. At 120 bpm and R = 44100 the increment is 4 /
    // (44100 / 0.25) ≈ 2.27e-5, so a cycle is 176400 samples, or 8 beats.
    const float fraction = syncedFraction (syncedFractionIndex (c));
    // The tiny terms keep a zero tempo from dividing by zero.
    return 4.0f / (coefficientRate (sampleRate) / (tempoBpm / (fraction + 1.17549435e-32f) + 1e-24f));
}

} // namespace korvane
