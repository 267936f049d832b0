#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "LookAndFeel_VR.h"
#include "processor/EditorConnection.h"

namespace korvane
{

/** The synth panel: the panel artwork under every synth control; a press on the
    logo asks for the about screen. */
class MainSection : public juce::Component
{
public:
    using LookAndFeel_VR = korvane::LookAndFeel_VR;

    explicit MainSection (EditorConnection& connection);
    ~MainSection() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    std::function<void()> onAboutRequest;

    /** The logo's area, which opens the about screen. */
    static bool isInLogo (juce::Point<int> p) noexcept
    {
        return p.x >= 415 && p.x <= 814 && p.y >= 31 && p.y <= 130;
    }

private:
    EditorConnection& connection;
    LookAndFeel_VR lookAndFeel;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainSection)
};

} // namespace korvane
