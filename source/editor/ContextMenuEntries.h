#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** The parameter's help text, shown as the first item of its context menu. */
class HelpMenuEntry : public juce::Component
{
public:
    explicit HelpMenuEntry (const juce::String& text);

    void paint (juce::Graphics& g) override;

    const juce::String helpText;

    static constexpr int width = 300, height = 60;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpMenuEntry)
};

/** A small stepper (decrement and increment buttons beside an editable number)
    that edits one field of a controller binding inside the context menu. */
class SliderMenuEntry : public juce::Component
{
public:
    /** Flat dark buttons, without highlight or outline, so the stepper sits quietly in the menu. */
    class SliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                   bool highlighted, bool down) override;
    };

    SliderMenuEntry (int min, int max, int value);
    ~SliderMenuEntry() override;

    void resized() override;

    /** The value shown, as a whole number. */
    int getValue() const noexcept { return (int) slider->getValue(); }

    std::unique_ptr<juce::Slider> slider;

    static constexpr int width = 150, height = 30;

private:
    SliderLookAndFeel sliderLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderMenuEntry)
};

} // namespace korvane
