#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace korvane
{

/** The on-screen keyboard, notes 48 to 96, drawn from the key pictures. It plays
    into the processor's keyboard state and lights the keys of notes on any
    channel; with focus, the computer keys a w s e d f t g y h u j k o l p ; play
    notes 60 to 76. */
class KeyboardCustom : public juce::MidiKeyboardComponent
{
public:
    explicit KeyboardCustom (juce::MidiKeyboardState& state);

    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    static constexpr int lowestNote = 48, highestNote = 96;

    /** Whether note is held on any of the 16 channels. */
    bool isKeyDown (int note) const noexcept;

    /** Where a black key is drawn (its x follows the key pictures' own spacing). */
    juce::Rectangle<float> blackKeyArea (int note) const noexcept;

private:
    juce::MidiKeyboardState& keyboardState;
    juce::Image whiteKeys[8], blackKeys[5];
};

} // namespace korvane
