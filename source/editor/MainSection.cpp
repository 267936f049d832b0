/*
 * The synth panel: a black fill under the panel artwork, with a press on the logo calling
 * onAboutRequest.
 */
#include "MainSection.h"

#include "SkinImages.h"

namespace korvane
{

MainSection::MainSection (EditorConnection& c)
    : connection (c), background (getSkinImage (SkinImage::panelBackground))
{
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
}

MainSection::~MainSection()
{
    // Cleared before the lookAndFeel member is destroyed, so nothing keeps pointing at it.
    setLookAndFeel (nullptr);
}

void MainSection::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.drawImageAt (background, 0, 0);
}

void MainSection::mouseDown (const juce::MouseEvent& e)
{
    // Only presses on the panel itself count.
    if (e.eventComponent != this)
        return;

    if (isInLogo (e.getPosition()) && onAboutRequest)
        onAboutRequest();
}

} // namespace korvane
