/*
 * Slides an about picture over the window: show snapshots the content beneath, then animates that
 * snapshot off to the left while the picture, carrying the version label, comes in from the right.
 * A click on either part reaches mouseDown, whose Hide runs both slides back and starts a one-shot
 * timer that hides the component when they end.
 */
#include "AboutScreen.h"

namespace korvane
{

static const char* const versionNumber = KORVANE_VERSION;

// The compiler's "Mmm dd yyyy" as "d Mmm yyyy".
static juce::String buildDate()
{
    juce::StringArray parts;
    // A one-digit day is padded with a second space, which gives an empty token; dropping the
    // empties leaves month, day and year.
    parts.addTokens (__DATE__, " ", {});
    parts.removeEmptyStrings();
    if (parts.size() != 3)
        return juce::String (__DATE__).trimEnd();

    return (juce::String (parts[1].getIntValue()) + " " + parts[0] + " " + parts[2]).trimEnd();
}

AboutScreen::AboutScreen (const juce::Image& aboutPicture, const juce::Image& honeycombTile)
    : honeycomb (honeycombTile)
{
    picture.setImage (aboutPicture, juce::RectanglePlacement::centred);
    snapshot.setImagePlacement (juce::RectanglePlacement::stretchToFit);

    versionLabel = std::make_unique<juce::Label> ("lblVersionInfo", "label text");
    versionLabel->setFont (juce::Font (24.0f, juce::Font::plain));
    versionLabel->setJustificationType (juce::Justification::centred);
    versionLabel->setEditable (false, false, false);
    versionLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    versionLabel->setBounds (453, 299, 420, 140);
    // Clicks pass through the label to the picture, whose listener hides the screen.
    versionLabel->setInterceptsMouseClicks (false, false);
    picture.addAndMakeVisible (*versionLabel);

    for (auto* c : { &snapshot, &picture })
    {
        // Both start hidden and send their clicks to this component's mouseDown.
        addChildComponent (*c);
        c->addMouseListener (this, false);
    }
}

AboutScreen::~AboutScreen()
{
    // Neither the timer nor the animator may call back after destruction; false leaves the parts
    // where they are.
    stopTimer();
    animator.cancelAllAnimations (false);
}

juce::String AboutScreen::versionText() const
{
    return juce::String ("\nDSP And GUI : Brevant\nMac build : Brevant\n\n")
           + "Version: " + versionNumber + " - build date: " + buildDate() + " " + extraText;
}

void AboutScreen::show()
{
    const int w = getWidth(), h = getHeight();

    versionLabel->setText (versionText(), juce::dontSendNotification);
    versionLabel->setColour (juce::Label::textColourId, juce::Colour (0xaaffff00));

    toFront (true);

    picture.setBounds (w, 0, w, h);
    picture.setVisible (true);

    juce::Image shot;
    // Taken before setVisible (true) below, so a hidden screen captures the window's content and
    // not itself.
    if (auto* window = getParentComponent())
        shot = window->createComponentSnapshot (getBounds(), true);
    snapshot.setImage (shot);
    snapshot.setBounds (0, 0, w, h);
    snapshot.setVisible (true);

    setAlpha (1.0f);
    setVisible (true);

    // With a start speed of 2 and an end speed of 0, each slide starts fast and eases to a stop.
    animator.animateComponent (&snapshot, { -w, 0, w, h }, 1.0f, slideMs, true, 2.0, 0.0);
    animator.animateComponent (&picture, { 0, 0, w, h }, 1.0f, slideMs, true, 2.0, 0.0);
}

void AboutScreen::Hide()
{
    // Clicks during any slide are ignored, so a hide never starts against a slide that is still
    // moving.
    if (animator.isAnimating())
        return;

    const int w = getWidth(), h = getHeight();
    animator.animateComponent (&picture, { w, 0, w, h }, 1.0f, slideMs, true, 2.0, 0.0);
    animator.animateComponent (&snapshot, { 0, 0, w, h }, 1.0f, slideMs, true, 2.0, 0.0);
    startTimer (slideMs);
}

void AboutScreen::timerCallback()
{
    stopTimer();
    setVisible (false);
}

void AboutScreen::mouseDown (const juce::MouseEvent&)
{
    Hide();
}

void AboutScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff212121));

    if (! honeycomb.isValid())
        return;

    const int w = getWidth(), h = getHeight();
    g.setOpacity (0.5f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Two bands of 100 pixels sit 40 pixels in from the top and from the bottom: at a height of
    // 752 they cover 40-140 and 612-712.
    for (const juce::Rectangle<int> band : { juce::Rectangle<int> (0, 40, w, 100),
                                             juce::Rectangle<int> (0, h - 140, w, 100) })
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (band);
        g.drawImage (honeycomb, band.toFloat(),
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);
    }
    g.setOpacity (1.0f);
}

} // namespace korvane
