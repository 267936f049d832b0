#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <bitset>

namespace korvane
{

/** The on-screen keyboard, notes 48 to 96, drawn from the key pictures. It plays
    into the processor's keyboard state and lights the keys of notes on any
    channel; with focus, the computer keys a w s e d f t g y h u j k o l p ; play
    notes 60 to 76.

    The playing is JUCE's keyboard component, held rather than derived from: it
    listens to the state, which the audio thread calls, from inside its own
    constructor, so a derived class would still be setting itself up (and later
    taking itself down) while the audio thread calls it. The pictures are drawn by
    a child over it, which every repaint of a key repaints too. */
class OnScreenKeyboard : public juce::Component
{
public:
    explicit OnScreenKeyboard (juce::MidiKeyboardState& state);
    ~OnScreenKeyboard() override;

    static constexpr int lowestNote = 48, highestNote = 96;

    /** Whether note is held on any of the 16 channels. */
    bool isKeyDown (int note) const noexcept;

    juce::Rectangle<float> getRectangleForKey (int note) const { return keys.getRectangleForKey (note); }

    /** Where a black key is drawn (its x follows the key pictures' own spacing). */
    juce::Rectangle<float> blackKeyArea (int note) const noexcept;

    /** Repaints the keys whose notes went on or off since the last call. The window's
        poll calls it: the held component's own 20 Hz check is stopped, so an idle
        keyboard wakes nobody. */
    void refreshKeys();

    void resized() override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    class Pictures;

    juce::MidiKeyboardState& keyboardState;
    juce::MidiKeyboardComponent keys;
    std::unique_ptr<Pictures> pictures;
    std::bitset<128> drawnDown;
};

} // namespace korvane
