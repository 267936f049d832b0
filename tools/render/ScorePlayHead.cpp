/*
 * Reports the transport of an offline render to the plugin. The renderer sets the first sample of
 * each block, and getPosition turns that sample into seconds, tempo, quarter-note position and
 * bar, using the score's tempo map and its first time signature.
 */
#include "ScorePlayHead.h"

#include <cmath>

namespace korvane::render
{

ScorePlayHead::ScorePlayHead (const RenderScore& s, double rate)
    : score (s), sampleRate (rate)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ScorePlayHead::getPosition() const
{
    const double seconds = (double) position / sampleRate;
    const double quarters = score.quarterNotesAt (seconds);
    const int numerator = score.getTimeSignatureNumerator();
    const int denominator = score.getTimeSignatureDenominator();
    // For 6/8, 4 x 6 / 8 gives 3 quarters per bar; at 7.5 quarters the floor gives bar 2, which
    // starts at 6 quarters.
    const double quartersPerBar = 4.0 * numerator / denominator;
    const auto bar = (juce::int64) std::floor (quarters / quartersPerBar);

    PositionInfo info;
    info.setIsPlaying (true);
    info.setTimeInSamples (position);
    info.setTimeInSeconds (seconds);
    info.setBpm (score.tempoAt (seconds).bpm);
    info.setPpqPosition (quarters);
    info.setTimeSignature (TimeSignature { numerator, denominator });
    info.setBarCount (bar);
    info.setPpqPositionOfLastBarStart ((double) bar * quartersPerBar);
    return info;
}

} // namespace korvane::render
