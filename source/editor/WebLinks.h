#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korvane::web
{

/** The outside pages the editor opens. */
extern const char* const supportPage;
extern const char* const faqPage;
extern const char* const translatorPage;
extern const char* const translatorName;

/** Opens address in the default browser; when none can be started, an alert
    shows the address for the user to copy. */
void openPage (const juce::String& address);

/** Replaces the browser launch (tests record the addresses instead); an empty
    function restores the browser. */
void setPageOpener (std::function<void (const juce::String&)> opener);

} // namespace korvane::web
