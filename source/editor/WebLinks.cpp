#include "WebLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <spawn.h>
 #include <sys/wait.h>
 #include <unistd.h>
extern char** environ;
#endif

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

/** Nothing could show the page: the user gets the address to copy. */
static void showAddress (const juce::String& address)
{
    auto* alert = new juce::AlertWindow ("Open in your browser",
                                         "No web browser could be started. Copy this address into one:",
                                         juce::MessageBoxIconType::InfoIcon);
    alert->addTextEditor ("address", address);
    if (auto* field = alert->getTextEditor ("address"))
    {
        field->setReadOnly (true);
        field->selectAll();
    }
    alert->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    alert->enterModalState (true, nullptr, true);
}

#if JUCE_LINUX || JUCE_BSD
// The launchers tried in turn; each gives up with a non-zero status when it
// finds no browser.
static const char* const launchers[] = { "xdg-open", "sensible-browser", "x-www-browser" };
static constexpr int numLaunchers = (int) (sizeof (launchers) / sizeof (launchers[0]));

static pid_t startLauncher (const char* launcher, const juce::String& address)
{
    // Its chatter goes nowhere: a plug-in's host owns the terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const juce::String program (launcher);
    char* const argv[] = { const_cast<char*> (program.toRawUTF8()), const_cast<char*> (address.toRawUTF8()), nullptr };
    pid_t pid = 0;
    const bool started = posix_spawnp (&pid, launcher, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    return started ? pid : -1;
}

static void tryLauncher (int which, const juce::String& address);

/** Collects the launcher's status once it has ended (no defunct child stays
    behind), and tries the next one when it found no browser. A launcher that is
    the browser itself runs on; it is collected whenever it ends. */
static void watchLauncher (pid_t pid, int which, const juce::String& address, int checks)
{
    int status = 0;
    const auto result = waitpid (pid, &status, WNOHANG);

    if (result == 0)
    {
        const int delayMs = checks < 40 ? 100 : 2000;
        juce::Timer::callAfterDelay (delayMs, [=] { watchLauncher (pid, which, address, checks + 1); });
        return;
    }

    if (result == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0)
        return;

    if (result == pid)
        tryLauncher (which + 1, address);
}

static void tryLauncher (int which, const juce::String& address)
{
    for (; which < numLaunchers; ++which)
    {
        const auto pid = startLauncher (launchers[which], address);
        if (pid > 0)
        {
            watchLauncher (pid, which, address, 0);
            return;
        }
    }

    showAddress (address);
}
#endif

void openPage (const juce::String& address)
{
    if (auto& opener = pageOpener())
    {
        opener (address);
        return;
    }

   #if JUCE_LINUX || JUCE_BSD
    tryLauncher (0, address);
   #else
    if (! juce::URL (address).launchInDefaultBrowser())
        showAddress (address);
   #endif
}

} // namespace korvane::web
