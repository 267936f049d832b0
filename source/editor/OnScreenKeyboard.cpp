/*
 * Wraps JUCE's keyboard component and paints skin pictures of the keys over it through a child
 * that takes no mouse input, so the held component does the playing and the pictures do the
 * drawing. The pictures and refreshKeys both read which notes are down from the keyboard state,
 * and blackKeyArea places black keys by the pictures' own spacing rather than the component's
 * layout. refreshKeys compares each note with the drawnDown bitset and repaints only keys that
 * changed, since the component's own timer is stopped. Wheel events arriving here are handed on to
 * the parent.
 */
#include "OnScreenKeyboard.h"

#include "SkinImages.h"

namespace korvane
{

namespace
{
    bool isBlack (int note) noexcept { return juce::MidiMessage::isMidiNoteBlack (note); }

    // Index of a black note's picture and its x within an octave of 287 pixels.
    int blackIndex (int noteClass) noexcept
    {
        // Only black notes are passed in, so the default meets only class 10, the fifth picture;
        // classes 1, 3, 6 and 8 take pictures 0 to 3.
        switch (noteClass) { case 1: return 0; case 3: return 1; case 6: return 2; case 8: return 3; default: return 4; }
    }

    constexpr float blackOffsets[] = { 23.0f, 75.0f, 146.0f, 192.0f, 238.0f };
    constexpr float octaveWidth = 287.0f;
}

/** Draws the key pictures over the keyboard component, never taking the mouse. */
class OnScreenKeyboard::Pictures : public juce::Component
{
public:
    explicit Pictures (OnScreenKeyboard& k) : owner (k)
    {
        const SkinImage whites[] = { SkinImage::whiteKeyC, SkinImage::whiteKeyD, SkinImage::whiteKeyE, SkinImage::whiteKeyF,
                                     SkinImage::whiteKeyG, SkinImage::whiteKeyA, SkinImage::whiteKeyB, SkinImage::whiteKeyTopC };
        const SkinImage blacks[] = { SkinImage::blackKeyCSharp, SkinImage::blackKeyDSharp, SkinImage::blackKeyFSharp,
                                     SkinImage::blackKeyGSharp, SkinImage::blackKeyASharp };
        // Eight white pictures, one per note name plus index 7, which paint uses only for the top
        // C, note 96.
        for (int i = 0; i < 8; ++i)
            whiteKeys[i] = getSkinImage (whites[i]);
        for (int i = 0; i < 5; ++i)
            blackKeys[i] = getSkinImage (blacks[i]);

        // Clicks pass through to the keyboard under it; opaque because paint fills its whole area.
        setInterceptsMouseClicks (false, false);
        setOpaque (true);
    }

    void paint (juce::Graphics& g) override;

private:
    OnScreenKeyboard& owner;
    juce::Image whiteKeys[8], blackKeys[5];
};

OnScreenKeyboard::OnScreenKeyboard (juce::MidiKeyboardState& state)
    : keyboardState (state), keys (state, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    // Keys play on channel 1 but light for all 16 channels. The black note proportion matches the
    // 0.628 height used by blackKeyArea.
    keys.setKeyWidth (41.0f);
    keys.setScrollButtonsVisible (false);
    keys.setAvailableRange (lowestNote, highestNote);
    keys.setLowestVisibleKey (lowestNote);
    keys.setMidiChannel (1);
    keys.setMidiChannelsToDisplay (0xffff);
    keys.setKeyPressBaseOctave (5);
    keys.setBlackNoteLengthProportion (0.628f);
    keys.setWantsKeyboardFocus (true);
    // Lets this component receive the keys' mouse events, including the wheel handled in
    // mouseWheelMove; the destructor removes it again.
    keys.addMouseListener (this, false);
    addAndMakeVisible (keys);

    pictures = std::make_unique<Pictures> (*this);
    // A child of keys rather than of this, so every repaint of an area inside keys redraws the
    // pictures there too.
    keys.addAndMakeVisible (*pictures);

    // refreshKeys does the component's periodic check when the window polls. Its
    // timer is a private base, which only a C-style cast may name.
    ((juce::Timer&) keys).stopTimer();
}

void OnScreenKeyboard::refreshKeys()
{
    for (int note = lowestNote; note <= highestNote; ++note)
    {
        const bool down = isKeyDown (note);
        // Unchanged notes are skipped, so an idle keyboard repaints nothing.
        if (drawnDown[(size_t) note] == down)
            continue;

        drawnDown.set ((size_t) note, down);
        auto area = keys.getRectangleForKey (note);
        // The black picture can sit apart from the component's own key rectangle, so both are
        // repainted; note 61 going down also repaints the picture's area at x 310.
        if (isBlack (note))
            area = area.getUnion (blackKeyArea (note));
        keys.repaint (area.getSmallestIntegerContainer());
    }
}

OnScreenKeyboard::~OnScreenKeyboard()
{
    keys.removeMouseListener (this);
}

void OnScreenKeyboard::resized()
{
    keys.setBounds (getLocalBounds());
    pictures->setBounds (keys.getLocalBounds());
}

bool OnScreenKeyboard::isKeyDown (int note) const noexcept
{
    return keyboardState.isNoteOnForChannels (0xffff, note);
}

juce::Rectangle<float> OnScreenKeyboard::blackKeyArea (int note) const noexcept
{
    // Whole octaves above note 48 times 287 pixels, plus the note's offset in its octave, minus
    // the lowest visible key's octave. Note 61: (61 - 48) / 12 = 1, so 287 + 23 = 310, minus 0 for
    // key 48, giving x 310, 27 wide and 0.628 of this component's height.
    const auto octaveX = [] (int n) { return (float) ((n - lowestNote) / 12) * octaveWidth; };
    const float x = octaveX (note) + blackOffsets[blackIndex (note % 12)] - octaveX (keys.getLowestVisibleKey());
    return { x, 0.0f, 27.0f, 0.628f * (float) getHeight() };
}

void OnScreenKeyboard::Pictures::paint (juce::Graphics& g)
{
    // Any gap between pictures shows the component's white-note colour.
    g.fillAll (owner.keys.findColour (juce::MidiKeyboardComponent::whiteNoteColourId));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // White picture per note class; -1 marks black classes, which the loop skips before indexing.
    static constexpr int whiteIndex[12] = { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };

    for (int note = lowestNote; note <= highestNote; ++note)
    {
        if (isBlack (note))
            continue;

        const auto area = owner.keys.getRectangleForKey (note);
        const auto& picture = whiteKeys[note == highestNote ? 7 : whiteIndex[note % 12]];
        g.setOpacity (1.0f); // images take the alpha of the last colour set
        g.drawImage (picture, area, juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colour (0x44111111));
        // A translucent dark band over the key's top 28% of height, 29% while the note is down.
        g.fillRect (area.withHeight (area.getHeight() * (owner.isKeyDown (note) ? 0.29f : 0.28f)));
    }

    // Black keys are drawn in a second pass so they lie over the white pictures.
    for (int note = lowestNote; note <= highestNote; ++note)
    {
        if (! isBlack (note))
            continue;

        const auto area = owner.blackKeyArea (note);
        g.setOpacity (1.0f);
        g.drawImage (blackKeys[blackIndex (note % 12)], area, juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colour (0xaa111111));
        // Band of 32% of the height, 35% while down.
        g.fillRect (area.withHeight (area.getHeight() * (owner.isKeyDown (note) ? 0.35f : 0.32f)));
    }
}

void OnScreenKeyboard::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Scrolling belongs to the panel, not to the keyboard's range: the keys scrolled
    // on the wheel (they handle it before their listeners), so put them back.
    keys.setLowestVisibleKey (lowestNote);
    // Converted to the parent's coordinates so the panel handles the wheel as if it were over it.
    if (auto* parent = getParentComponent())
        parent->mouseWheelMove (e.getEventRelativeTo (parent), wheel);
}

} // namespace korvane
