/*
 * Two fixed-size components for a parameter's context menu: one draws help text in grey on black,
 * and the other is an integer stepper whose buttons its own look-and-feel paints flat.
 */
#include "ContextMenuEntries.h"

namespace korvane
{

HelpMenuEntry::HelpMenuEntry (const juce::String& text) : helpText (text)
{
    setSize (width, height);
}

void HelpMenuEntry::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (0xffa0a0a0));
    g.setFont (16.0f);
    // The text is inset 3 pixels on each side, centred, and uses up to 10 lines before it is
    // squeezed or cut.
    g.drawFittedText (helpText, 3, 0, getWidth() - 6, getHeight(), juce::Justification::centred, 10);
}

//==============================================================================
void SliderMenuEntry::SliderLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button&,
                                                               const juce::Colour&, bool, bool)
{
    g.fillAll (juce::Colour (0xff202020));
}

SliderMenuEntry::SliderMenuEntry (int min, int max, int value)
{
    slider = std::make_unique<juce::Slider> (juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
    slider->setNumDecimalPlacesToDisplay (0);
    slider->setRange (min, max, 1.0);
    // With an async notification, listeners hear of the start value later on the message thread,
    // not inside this constructor.
    slider->setValue (value, juce::sendNotificationAsync);
    slider->setLookAndFeel (&sliderLookAndFeel);
    slider->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    slider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::black);
    slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
    slider->setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff606060));
    addAndMakeVisible (*slider);
    setSize (width, height);
}

SliderMenuEntry::~SliderMenuEntry()
{
    // The look-and-feel member is destroyed before the slider, so the slider must drop it first.
    slider->setLookAndFeel (nullptr);
}

void SliderMenuEntry::resized()
{
    slider->setBounds (getLocalBounds());
}

} // namespace korvane
