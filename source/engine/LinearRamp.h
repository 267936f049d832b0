#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane
{

/** A linearly ramped value that moves to each new target in a fixed number of samples.

    Behaves like the framework's linear smoothed value: a new target that differs from
    the current target (beyond float tolerance) starts a countdown of the ramp's step
    count with step (target - current) / steps; every call to getNextValue() moves the
    value by one step and lands exactly on the target when the countdown reaches 0.
    A ramp with 0 steps jumps to each new target at once. Starts at 0. */
class LinearRamp
{
public:
    /** Sets the length of future ramps in samples (>= 0) and jumps to the current target. */
    void reset (int numSteps) noexcept
    {
        stepsToTarget = numSteps > 0 ? numSteps : 0;
        setCurrentAndTargetValue (target);
    }

    /** Jumps to a value at once and ends any ramp in progress. */
    void setCurrentAndTargetValue (float newValue) noexcept
    {
        current = target = newValue;
        countdown = 0;
    }

    /** Starts a ramp from the current value to a new target; a target equal to the
        current target (within float tolerance) is ignored and leaves a running ramp alone. */
    void setTargetValue (float newValue) noexcept
    {
        if (approximatelyEqual (newValue, target))
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (newValue);
            return;
        }

        target = newValue;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    /** Advances one sample and returns the new value. */
    float getNextValue() noexcept
    {
        if (! isSmoothing())
            return target;

        --countdown;

        if (isSmoothing())
            current += step;
        else
            current = target;

        return current;
    }

    bool isSmoothing() const noexcept        { return countdown > 0; }
    float getCurrentValue() const noexcept   { return current; }
    float getTargetValue() const noexcept    { return target; }

private:
    // Same tolerance as the framework's approximatelyEqual: absolute FLT_MIN or
    // relative FLT_EPSILON, exact comparison for non-finite values.
    static bool approximatelyEqual (float a, float b) noexcept
    {
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b;

        const auto diff = std::abs (a - b);
        return diff <= std::numeric_limits<float>::min()
            || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};

} // namespace korvane
