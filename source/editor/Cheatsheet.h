#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** The keys-and-mouse cheat sheet: its picture stretched to the bounds; a click
    hides it. */
class Cheatsheet : public juce::Component
{
public:
    explicit Cheatsheet (const juce::Image& picture);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Height over width of the picture. */
    float getAspect() const noexcept { return aspect; }

private:
    juce::Image image;
    float aspect = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cheatsheet)
};

} // namespace korvane
