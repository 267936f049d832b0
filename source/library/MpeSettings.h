#pragma once

#include <algorithm>

namespace korvane
{

/** The instance's settings for per-note expression: the MPE zone (a lower zone:
    manager channel 1, member channels 2 .. 1 + memberChannels) and how far
    pressure, slide and aftertouch move a voice. */
struct MpeSettings
{
    static constexpr int maxMemberChannels = 15;
    static constexpr int maxBendRange = 96;
    static constexpr int defaultBendRange = 48;

    int memberChannels = 0;                 // 0: MPE off
    int memberBendRange = defaultBendRange; // semitones of a member channel's full bend
    int pressureToLevel = 100;              // percent: level x (1 + amount x pressure)
    int pressureToCutoff = 25;              // percent of the cutoff knob's range at full pressure
    int slideToCutoff = 25;                 // percent of it at slide 0 (down) and 127 (up)
    int polyAftertouch = 0;                 // percent of key pressure that drives the voice's pressure (MPE off)
    int channelPressure = 0;                // percent of channel pressure that does (MPE off)

    bool operator== (const MpeSettings& o) const noexcept
    {
        return memberChannels == o.memberChannels && memberBendRange == o.memberBendRange
            && pressureToLevel == o.pressureToLevel && pressureToCutoff == o.pressureToCutoff
            && slideToCutoff == o.slideToCutoff && polyAftertouch == o.polyAftertouch
            && channelPressure == o.channelPressure;
    }

    bool operator!= (const MpeSettings& o) const noexcept { return ! (*this == o); }

    bool isDefault() const noexcept { return *this == MpeSettings(); }

    /** Every value within its range (from a state block or a message). */
    MpeSettings limited() const noexcept
    {
        auto l = *this;
        l.memberChannels = std::clamp (memberChannels, 0, maxMemberChannels);
        l.memberBendRange = std::clamp (memberBendRange, 0, maxBendRange);
        l.pressureToLevel = std::clamp (pressureToLevel, 0, 100);
        l.pressureToCutoff = std::clamp (pressureToCutoff, 0, 100);
        l.slideToCutoff = std::clamp (slideToCutoff, 0, 100);
        l.polyAftertouch = std::clamp (polyAftertouch, 0, 100);
        l.channelPressure = std::clamp (channelPressure, 0, 100);
        return l;
    }
};

} // namespace korvane
