#include "WebLinks.h"

namespace korvane::web
{

const char* const supportPage = "https://brevant.invalid/support";
const char* const faqPage = "https://brevant.invalid/faq";
const char* const translatorPage = "https://translate.google.com/";
const char* const translatorName = "Google Translate";

static std::function<void (const juce::String&)>& pageOpener()
{
    static std::function<void (const juce::String&)> opener;
    return opener;
}

void setPageOpener (std::function<void (const juce::String&)> opener)
{
    pageOpener() = std::move (opener);
}

void openPage (const juce::String& address)
{
    if (auto& opener = pageOpener())
    {
        opener (address);
        return;
    }

    juce::URL (address).launchInDefaultBrowser();
}

} // namespace korvane::web
