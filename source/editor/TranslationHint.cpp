/*
 * Turns a held, modified click on a control into a copy of that control's help text, followed by
 * an alert and a translator page. It acts only as a mouse listener on other components and looks
 * up the text by the clicked component's ID, which the panel sets to the parameter id. The alert
 * is asynchronous; its callback opens the page.
 */
#include "TranslationHint.h"

#include "HelpTexts.h"
#include "WebLinks.h"

namespace korvane
{

bool TranslationHint::isTranslationGesture (const juce::MouseEvent& e) noexcept
{
    // All three conditions must hold: a 10 ms press with Shift and Command fails, and so does a 20
    // ms press with Shift alone.
    return e.getLengthOfMousePress() > minimumPressMs && e.mods.isShiftDown() && e.mods.isCommandDown();
}

void TranslationHint::mouseUp (const juce::MouseEvent& e)
{
    if (! isTranslationGesture (e))
        return;

    // eventComponent is preferred; originalComponent is the fallback when it is null.
    const auto* source = e.eventComponent != nullptr ? e.eventComponent : e.originalComponent;
    if (source == nullptr)
        return;

    const juce::String text = korvane::getHelpText (source->getComponentID());
    // A control without help text does nothing: the clipboard is left alone and no alert appears.
    if (text.isEmpty())
        return;

    juce::SystemClipboard::copyTextToClipboard (text);

    // The callback ignores which button closed the box, so the page opens however the alert is
    // dismissed.
    const juce::String message = juce::String ("The tooltip text has been saved in the clipboard memory. "
                                               "After you click [OK], we try to open ")
                                 + web::translatorName
                                 + " in your browser, there you can paste the tooltip text in the on-line translator.";

    // Asynchronous: a plug-in must not run a modal loop. The page opens once the box is closed.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::NoIcon)
                                      .withTitle ("Ready for translation!")
                                      .withMessage (message)
                                      .withButton ("OK"),
                                  [] (int) { web::openPage (web::translatorPage); });
}

} // namespace korvane
