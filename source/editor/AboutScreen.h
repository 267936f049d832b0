#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** The about screen: the window's content slides out to the left while the about
    picture with the version slides in from the right; a click slides it back. */
class AboutScreen : public juce::Component, private juce::Timer
{
public:
    AboutScreen (const juce::Image& aboutPicture, const juce::Image& honeycombTile);
    ~AboutScreen() override;

    void show();
    void Hide();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Credits, version and build date as the label shows them. */
    juce::String versionText() const;

    bool isSliding() const noexcept { return animator.isAnimating(); }
    juce::Label& getVersionLabel() noexcept { return *versionLabel; }

    static constexpr int slideMs = 1500;

    juce::String extraText;

private:
    void timerCallback() override;

    std::unique_ptr<juce::Label> versionLabel;
    juce::ImageComponent snapshot, picture;
    juce::ComponentAnimator animator;
    juce::Image honeycomb;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutScreen)
};

} // namespace korvane
