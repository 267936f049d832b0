#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** The tooltips' look: a yellow card with a bold, balanced text and a footer that
    tells how to translate the tip on-line. */
class TooltipLookAndFeel : public juce::LookAndFeel_V2
{
public:
    TooltipLookAndFeel();

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    float fontHeight = 19.0f;
    int maxWidth = 600;

private:
    juce::TextLayout layoutFor (const juce::String& text, juce::Justification justification);
};

/** The editor's desktop-level tooltip window; it shows nothing while the
    tooltip setting is off. */
class EditorTooltipWindow : public juce::TooltipWindow
{
public:
    EditorTooltipWindow();
    ~EditorTooltipWindow() override;

    juce::String getTipFor (juce::Component& c) override;

    /** Mirrors the show-tooltips setting; takes effect at the next tip. */
    void setShowTips (bool shouldShow);
    bool getShowTips() const noexcept { return showTips; }

    /** Follows the mouse (a check every 123 ms and the desktop's mouse listener,
        which asks the window system for the pointer ten times a second) only while
        asked: the window asks while the mouse is over it, so an editor the mouse
        has left wakes nobody for its tips. */
    void setWatching (bool shouldWatch);
    bool isWatching() const noexcept { return watching; }

    /** Hides the tip when a panel opens over the window; the control under the
        mouse shows none until the mouse moves to another. */
    void dismissUntilMouseMoves();

    static constexpr int checkIntervalMs = 123; // the base's own interval

    TooltipLookAndFeel lookAndFeel;

private:
    bool showTips = true;
    bool watching = false;
    juce::Component::SafePointer<juce::Component> quietComponent;
};

} // namespace korvane
