#pragma once

namespace korvane
{

/** An on/off state that follows a wanted state only at a falling zero crossing of a
    signal, so switching a processing stage in or out does not click.

    While the wanted state differs from the active one, the switch watches the signal:
    it takes the wanted state at the first sample that is <= 0 after a positive sample.
    The "last sample was positive" memory is updated only while a change is pending, so
    after a change it starts from what it saw when the previous change was pending. */
class ZeroCrossingSwitch
{
public:
    /** Advances one sample.
        @param wanted  the state the caller asks for
        @param signal  this sample of the signal that is being switched
        @returns       whether the stage is active for this sample */
    bool update (bool wanted, float signal) noexcept
    {
        if (wanted != active)
        {
            if (signal <= 0.0f && lastPositive)
                active = wanted;

            lastPositive = signal > 0.0f;
        }

        return active;
    }

    bool isActive() const noexcept { return active; }

    /** Whether update (wanted, 0) would leave the switch exactly as it is. */
    bool ignoresSilence (bool wanted) const noexcept { return wanted == active || ! lastPositive; }

private:
    bool active = false;
    bool lastPositive = false;
};

} // namespace korvane
