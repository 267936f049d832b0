#pragma once

#include <algorithm>

namespace korvane
{

/** Maps a MIDI note-on velocity to the engine's velocity scale.

    m = int (1.27 v + 0.0000507 v^3 - 0.0087 v^2 + 2), in double precision: a gentle
    S-curve from 3 (v = 1) through 60 (v = 64) to 126 (v = 127). Input outside
    1..127 is clamped into it first.
*/
inline int mapVelocity (int velocity) noexcept
{
    const double v = (double) std::clamp (velocity, 1, 127);
    return (int) (1.27 * v + 0.0000507 * v * v * v - 0.0087 * v * v + 1.5 + 0.5);
}

} // namespace korvane
