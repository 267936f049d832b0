/*
 * Builds and runs the output chain. Each sample is scaled by the ramped master gain, mixed with
 * the saturated band-pass boost while that is switched in, and passed through the echo while its
 * ramped amount exceeds 0.0001. It then goes through the presence equaliser when switched in, and
 * through the three output filters. process() and processBlock() skip the chain once
 * silenceChangesNothing() reports that silent input would change no state. Every setter and clear
 * drops that settled flag. processBlock() uses a cheaper loop when isPlain() holds at its start.
 */
#include "OutputStage.h"
#include "InstructionSet.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    // At 32000 Hz the limit is 14400 Hz, so the 18 kHz low-pass is designed at 14400 Hz. At 44100
    // Hz the limit is 19845 Hz, and 18 kHz is kept.
    float designFrequency (float frequency, float sampleRate) noexcept
    {
        return std::min (frequency, 0.45f * sampleRate);
    }

    // Decibels to linear amplitude: +6 dB gives about 1.995, -4 dB about 0.631.
    float gainFromDecibels (float dB) noexcept
    {
        return std::pow (10.0f, dB / 20.0f);
    }

    constexpr float kInverseRootTwo = 0.70710678f;
}

OutputStage::OutputStage (float sampleRate)
    : boostFilter (Coefficients::makeBandPass (sampleRate, designFrequency (900.0f, sampleRate), 0.25f)),
      echo (sampleRate),
      presence1 (Coefficients::makePeakFilter (sampleRate, designFrequency (8000.0f, sampleRate), 0.1f, gainFromDecibels (6.0f))),
      presence2 (Coefficients::makePeakFilter (sampleRate, designFrequency (120.0f, sampleRate), 0.9f, gainFromDecibels (-4.0f))),
      presence3 (Coefficients::makeHighPass (sampleRate, designFrequency (40.0f, sampleRate), 0.707f)),
      output1 (Coefficients::makeLowPass (sampleRate, designFrequency (18000.0f, sampleRate), kInverseRootTwo)),
      output2 (Coefficients::makeHighShelf (sampleRate, designFrequency (5000.0f, sampleRate), 0.707f, gainFromDecibels (4.0f))),
      output3 (Coefficients::makeHighPass (sampleRate, designFrequency (25.0f, sampleRate), kInverseRootTwo))
{
    // At 44100 Hz the master gain and boost ramps last 441 samples and the echo ramp 4410. The
    // ramps start at 0, so the first setVolume() fades in.
    const auto tenMs = (int) std::floor (sampleRate * 0.01f);
    masterGain.reset (tenMs);
    boostAmount.reset (tenMs);
    echoAmount.reset ((int) std::floor (sampleRate * 0.1f));
}

void OutputStage::setVolume (float c) noexcept
{
    // c = 0.5 gives 0.628·0.25 = 0.157; c = 1 gives 0.628.
    masterGain.setTargetValue (0.628f * c * c);
    settled = false;
}

void OutputStage::setBoost (float c) noexcept
{
    // The mix still ramps toward small values. A control of 0.01 or less only stops the stage at
    // its switch's next switch point.
    boostWanted = c > 0.01f;
    boostAmount.setTargetValue (c);
    settled = false;
}

void OutputStage::setEcho (float c) noexcept
{
    echoAmount.setTargetValue (c);
    settled = false;
}

float OutputStage::saturate (float b) noexcept
{
    // tanh (1.2·b) as (1 - e^(-2.4b)) / (1 + e^(-2.4b)); the argument is limited where
    // the result is already ±1 in float, so e^(-2.4b) cannot overflow into inf / inf.
    const float limited = b > -30.0f ? std::min (b, 30.0f) : -30.0f;
    const float e = std::exp (-2.4f * limited);
    return (1.0f - e) / (1.0f + e);
}

bool OutputStage::silenceChangesNothing() const noexcept
{
    // Presence filters that are switched out cannot change, so their states only count while the
    // switch is active.
    const bool presenceClear = ! presenceSwitch.isActive()
                            || (presence1.isClear() && presence2.isClear() && presence3.isClear());

    // An active boost feeds its band-pass a constant offset, so it is never at rest.
    return ! masterGain.isSmoothing()
        && ! boostSwitch.isActive() && boostSwitch.ignoresSilence (boostWanted)
        && ! echoAmount.isSmoothing() && ! (echoAmount.getTargetValue() > 0.0001f)
        && presenceSwitch.ignoresSilence (presenceWanted) && presenceClear
        && output1.isClear() && output2.isClear() && output3.isClear();
}

float OutputStage::process (float x, RandomSource& random) noexcept
{
    if (settled)
    {
        // Both +0 and -0 take this path, and both give +0.
        if (x == 0.0f)
            return 0.0f;

        settled = false;
    }

    const float out = processChain (x, random);

    // Settledness is judged only after a silent input, because only then does runFilter() snap the
    // filter states to zero.
    if (x == 0.0f)
        settled = silenceChangesNothing();

    return out;
}

bool OutputStage::isPlain() const noexcept
{
    // presenceWanted equal to isActive() means the presence switch has no change pending, so it
    // cannot flip inside the block.
    return ! masterGain.isSmoothing()
        && ! boostWanted && ! boostSwitch.isActive()
        && ! echoAmount.isSmoothing() && ! (echoAmount.getTargetValue() > 0.0001f)
        && presenceWanted == presenceSwitch.isActive();
}

void OutputStage::processBlock (float* samples, int numSamples, RandomSource& random) noexcept
{
    runKernel ([&] () __attribute__ ((always_inline))
    {
        // isPlain() is checked once per call. When it fails, each sample goes through process().
        if (! isPlain())
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = process (samples[i], random);

            return;
        }

        // processChain() with everything that cannot change in the stretch taken out of
        // the loop: the gain stays, boost and echo stay off, the switches stay as they are.
        const float gain = masterGain.getTargetValue();
        const bool presence = presenceSwitch.isActive();

        // Local copies keep the filter states in registers: for all the compiler knows,
        // the samples written could be the members.
        Biquad p1 = presence1, p2 = presence2, p3 = presence3;
        Biquad o1 = output1, o2 = output2, o3 = output3;

        const auto storeFilters = [&]
        {
            presence1 = p1;
            presence2 = p2;
            presence3 = p3;
            output1 = o1;
            output2 = o2;
            output3 = o3;
        };

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];

            if (settled)
            {
                if (x == 0.0f)
                {
                    samples[i] = 0.0f;
                    continue;
                }

                settled = false;
            }

            float y = x * gain;

            if (presence)
                y = runFilter (p3, runFilter (p2, runFilter (p1, y)));

            samples[i] = runFilter (o3, runFilter (o2, runFilter (o1, y)));

            if (x == 0.0f)
            {
                // The local copies are written back first because silenceChangesNothing() reads
                // the member filters.
                storeFilters();
                settled = silenceChangesNothing();
            }
        }

        // Writes back the states reached at the end of the block.
        storeFilters();
    });
}

float OutputStage::processChain (float x, RandomSource& random) noexcept
{
    float y = x * masterGain.getNextValue();

    if (boostSwitch.update (boostWanted, y))
    {
        const float b = runFilter (boostFilter, y - 0.5f);
        const float a = boostAmount.getNextValue();
        // a = 0 leaves y unchanged, and a = 1 gives only the saturated band, which saturate()
        // keeps within ±1 before the 1.4 scaling.
        y = (1.0f - a) * y + saturate (b) * 1.4f * a;
    }

    // The echo ramp advances on every sample even while the echo is skipped, so a rising amount
    // crosses 0.0001 on schedule.
    const float e = echoAmount.getNextValue();

    if (e > 0.0001f)
        y = echo.process (y, e, random);

    if (presenceSwitch.update (presenceWanted, y))
        y = runFilter (presence3, runFilter (presence2, runFilter (presence1, y)));

    return runFilter (output3, runFilter (output2, runFilter (output1, y)));
}

void OutputStage::settleGains() noexcept
{
    for (auto* ramp : { &masterGain, &boostAmount, &echoAmount })
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());

    // Cleared because the gains may now differ from those silenceChangesNothing() last judged.
    settled = false;
}

void OutputStage::clearStates() noexcept
{
    echo.clear();

    for (auto* filter : { &boostFilter, &presence1, &presence2, &presence3, &output1, &output2, &output3 })
        filter->reset();

    // Cleared so that the next silent sample judges the fresh states.
    settled = false;
}

} // namespace korvane
