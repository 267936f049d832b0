#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** The translation hint. It listens to the mouse on the panel and the top bar:
    a click held for more than 16 ms with Shift and Ctrl (Command on the Mac) puts
    the help text of the clicked control on the clipboard, says so, and opens an
    on-line translator when the message is closed. */
class TranslationHint : public juce::MouseListener
{
public:
    TranslationHint() = default;

    void mouseUp (const juce::MouseEvent& e) override;

    /** A release that asks for the translation hint (and for nothing else). */
    static bool isTranslationGesture (const juce::MouseEvent& e) noexcept;

    static constexpr int minimumPressMs = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TranslationHint)
};

} // namespace korvane
