/*
 * Draws its picture stretched over its bounds, and a click toggles its visibility, which hides it.
 */
#include "Cheatsheet.h"

namespace korvane
{

// A picture of zero width falls back to a fixed ratio instead of dividing by zero.
Cheatsheet::Cheatsheet (const juce::Image& picture)
    : image (picture),
      aspect (picture.getWidth() > 0 ? (float) picture.getHeight() / (float) picture.getWidth() : 2100.0f / 2110.0f)
{
}

void Cheatsheet::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void Cheatsheet::mouseDown (const juce::MouseEvent&)
{
    setVisible (! isVisible());
}

} // namespace korvane
