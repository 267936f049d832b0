/*
 * Builds the HELP popup and maps the chosen item id to its action. show opens the menu
 * asynchronously at the mouse; its callback runs perform, which calls the given functions or opens
 * a web page, then hands the opened page's link to onLink. The ids set in build come from the
 * Result enum and must match the cases in perform.
 */
#include "HelpMenu.h"

#include "WebLinks.h"

namespace korvane
{

juce::PopupMenu HelpMenu::build()
{
    const juce::Colour text (0xfff0f0f0);
    juce::PopupMenu menu;
    menu.addSectionHeader ("HELP");
    menu.addItem (juce::PopupMenu::Item ("Cheatsheet Keys+Mouse").setID (cheatsheet).setColour (text));
    menu.addSeparator();
    menu.addItem (juce::PopupMenu::Item ("Support").setID (support).setColour (text));
    menu.addItem (juce::PopupMenu::Item ("F.A.Q.").setID (faq).setColour (text));
    menu.addSeparator();
    menu.addItem (juce::PopupMenu::Item ("About").setID (about).setColour (text));
    return menu;
}

void HelpMenu::perform (int result, const std::function<void()>& showCheatsheet,
                        const std::function<void()>& showAbout, juce::String& helpLink)
{
    // A dismissed menu gives 0 and an unknown id falls to default, so neither does anything.
    switch (result)
    {
        case cheatsheet:
            if (showCheatsheet) showCheatsheet();
            break;
        case support:
        case faq:
            // helpLink is written only for the two web pages; show starts it empty, so onLink runs
            // only when a page was opened.
            helpLink = result == support ? web::supportPage : web::faqPage;
            web::openPage (helpLink);
            break;
        case about:
            if (showAbout) showAbout();
            break;
        default:
            break;
    }
}

void HelpMenu::show (juce::LookAndFeel* lookAndFeel, std::function<void()> showCheatsheet,
                     std::function<void()> showAbout, std::function<void (const juce::String&)> onLink)
{
    auto menu = build();
    menu.setLookAndFeel (lookAndFeel);
    // The functions are captured by value because the callback runs after show has returned.
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                        [showCheatsheet, showAbout, onLink] (int result)
                        {
                            juce::String link;
                            perform (result, showCheatsheet, showAbout, link);
                            if (link.isNotEmpty() && onLink)
                                onLink (link);
                        });
}

} // namespace korvane
