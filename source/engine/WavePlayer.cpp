#include "WavePlayer.h"

#include "DspUtil.h"
#include "NoteTable.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    constexpr double kSpeedNumerator = 4045.476;
    constexpr int kNoteWrap = 127;

    /* Index bounds: notes are kept in 0..127 and octave offsets in -24..24, so
       note + octave index lies in -23..152 and its remainder by 127 in -23..126.
       Every offset index below is again a remainder by 127, which can never leave
       -126..126; the glide target is masked to 0..127. All lie inside the note
       table's -128..127. */
    inline int wrapNote (int sum) noexcept    { return sum % kNoteWrap; }
}

WavePlayer::WavePlayer() noexcept
{
    prepare (false, 44100.0f);
}

void WavePlayer::prepare (bool isNoise, float sampleRate) noexcept
{
    noise = isNoise;
    rate = std::max (16000.0f, isNoise ? sampleRate : 4.0f * sampleRate);
    speedConstant = kSpeedNumerator / (double) rate;
    recomputePitch();
}

void WavePlayer::selectCommon (const float* newTable, int usedLength, int newLoopLength) noexcept
{
    stopped = true;

    const bool usable = newTable != nullptr && newLoopLength >= 1 && usedLength > newLoopLength;

    table = usable ? newTable : nullptr;
    tableLength = usable ? usedLength : 0;
    loopLength = usable ? newLoopLength : 1;

    // The interpolation reads one sample past the window's last index; tables
    // carry that one readable sample after their used length.
    maxLoopStart = usable ? usedLength - newLoopLength : 0;
    pulsePosition = 0.0f;
    position = 0.0;
    updateLoopWindow();

    stopped = ! usable;
}

void WavePlayer::selectTable (const float* newTable, int usedLength, int newLoopLength, float k) noexcept
{
    selectCommon (newTable, usedLength, newLoopLength);
    tuningConstant = k;
    setOctave (octaveOffset);
}

void WavePlayer::selectNoise (const float* newTable, int usedLength, int newLoopLength) noexcept
{
    selectCommon (newTable, usedLength, newLoopLength);
    tuningConstant = 0.0f;
    tuningFactor = 1.0f;
    lfoFactor = 1.0f;
    masterFactor = 1.0f;
    octaveOffset = -1;
    octaveIndex = 0;
    bendAmount = 0.0f;
    detuneAmount = 0.0f;
    detuneCube = 0.0f;
    detuneSteps = 0;
    recomputePitch();
}

void WavePlayer::updateLoopWindow() noexcept
{
    const int start = (int) ((float) (tableLength - loopLength) * pulsePosition);
    loopStart = std::clamp (start, 0, maxLoopStart);
    loopEnd = loopStart + loopLength;
    loopEndAsDouble = (double) loopEnd;
    loopLengthAsDouble = (double) loopLength;
}

void WavePlayer::setPulsePosition (float p) noexcept
{
    // A window outside the table could pull the read position below 0.
    pulsePosition = std::clamp (p, 0.0f, 1.0f);
    updateLoopWindow();
}

void WavePlayer::setOctave (int semitoneOffset) noexcept
{
    const auto& t = NoteTable::get();

    octaveOffset = std::clamp (semitoneOffset, -24, 24);
    octaveIndex = octaveOffset + 1;
    tuningFactor = 1.0f + tuningConstant / t[12];

    if (glideTime > 0.0f)
        retargetGlide (t[(note + octaveIndex) & 127] * keyFactor);

    recomputePitch();
}

void WavePlayer::setMasterFactor (float factor) noexcept
{
    masterFactor = factor;
    recomputePitch();
}

void WavePlayer::setDetuneAmount (float x) noexcept
{
    detuneAmount = x;
    detuneCube = x * x * x;

    // Limited before the conversion so that no amount can overflow the integer;
    // any count of 2 or more selects the stepped branch, and the index stays a
    // remainder by 127 whatever the count.
    const double steps = std::clamp (12.0 * (double) detuneCube + 0.5, -1.0, 126.0);
    detuneSteps = (int) steps;
    recomputePitch();
}

void WavePlayer::setBend (float amount, int span) noexcept
{
    bendAmount = amount;
    bendSpan = std::clamp (span, -126, 126);
    recomputePitch();
}

void WavePlayer::setNoteFactor (float factor) noexcept
{
    noteFactor = factor;
    recomputePitch();
}

void WavePlayer::resetGlide() noexcept
{
    glideCurrent = 0.0f;
    glideTarget = 0.0f;
    glideStep = 0.0f;
}

void WavePlayer::retargetGlide (float newTarget) noexcept
{
    // A pitch of 0 means nothing has sounded since the glide was reset: the next
    // note then starts at its own pitch instead of never moving.
    if (glideCurrent > 0.0f && glideTime > 0.0f)
        glideStep = std::abs (newTarget - glideCurrent) / (rate * glideTime);

    glideTarget = newTarget;
}

void WavePlayer::startNote (int newNote, float newKeyFactor) noexcept
{
    const auto& t = NoteTable::get();

    note = std::clamp (newNote, 0, 127);
    keyFactor = newKeyFactor;

    if (glideTime <= 0.0f)
        position = 0.0;

    const float newTarget = t[(note + octaveIndex) & 127] * keyFactor;

    if (glideTarget > 0.0f && glideCurrent > 0.0f && glideTime > 0.0f)
        retargetGlide (newTarget);
    else
    {
        glideCurrent = newTarget;
        glideTarget = newTarget;
    }

    recomputePitch();
}

void WavePlayer::setKeyFactor (float factor) noexcept
{
    keyFactor = factor;
    recomputePitch();
}

void WavePlayer::glideStepOnce() noexcept
{
    if (glideCurrent < glideTarget)
        glideCurrent += glideStep;

    if (glideCurrent > glideTarget)
        glideCurrent -= glideStep;

    glideCurrent = flushTiny (glideCurrent);
}

void WavePlayer::recomputePitch() noexcept
{
    const auto& t = NoteTable::get();
    const int k = wrapNote (note + octaveIndex);

    // A tuning scales every table frequency of the note alike, so the octave, the
    // bend and the detune keep their equal-tempered sizes around the tuned pitch.
    // The standard tuning's factor 1 leaves every product exact.
    const auto tuned = [&t, this] (int index) { return t[index] * keyFactor; };
    const float tk = tuned (k);

    float bendOffset = 0.0f;

    if (bendAmount != 0.0f)
        bendOffset = bendAmount * (tuned (wrapNote (k + bendSpan)) - tk);

    float detuneOffset = 0.0f;

    if (detuneSteps < 2)
        detuneOffset = detuneCube * (tuned (wrapNote (k + 12)) - tk);
    else
        detuneOffset = (1.0f + 0.029f * detuneAmount) * (tuned (wrapNote (k + detuneSteps)) - tk);

    float base = tk;

    if (glideTime > 0.0f)
    {
        glideStepOnce();
        base = glideCurrent;
    }

    // The note's own factor comes last, so that at 1 it is an exact identity.
    float f = (base * tuningFactor * lfoFactor * masterFactor + bendOffset + detuneOffset) * noteFactor;

    // Wrapped indexes of very high notes can make the offsets outweigh the base;
    // a negative speed would run the read position out of the table, so the
    // lower limit is 0 Hz. Written so that NaN (which std::clamp passes through)
    // also gives 0 Hz: a NaN increment would index the table with NaN.
    if (! (f >= 0.0f))
        f = 0.0f;
    else if (f > t[127])
        f = t[127];

    frequency = f;
    increment = speedConstant * (double) f / 12.0;
    pitchCurrent = true;
}

void WavePlayer::glideTwice() noexcept
{
    // The glide moves twice per player sample (the loop window is placed between
    // the two steps, which does not touch the pitch).
    recomputePitch();
    recomputePitch();
}

} // namespace korvane
