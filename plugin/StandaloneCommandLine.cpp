/*
 * Handles the standalone's command line before any window opens. Help and version are printed to
 * stdout and return 0. Any other non-empty argument prints an error and the usage to stderr and
 * returns unknownArgumentStatus. A display that cannot be opened returns 1, and an empty optional
 * means start-up goes on.
 */
#include "StandaloneCommandLine.h"

// The X window system class, to ask for the display the way the windows do.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace korvane
{

namespace
{
    void printUsage (std::ostream& out, const juce::String& name)
    {
        out << "Usage: " << name << " [--help] [--version]\n";
    }

    void printHelp (const juce::String& name)
    {
        printUsage (std::cout, name);
        std::cout << "\n"
                  << "Starts the " << name << " synthesizer in a window of its own, playing the\n"
                  << "audio and MIDI devices chosen in its audio settings.\n"
                  << "\n"
                  << "  --help     show this help and exit\n"
                  << "  --version  show the version and exit\n";
    }

    /** Whether an X display could be opened: the same attempt the windows make. */
    bool canOpenDisplay()
    {
       #if JUCE_LINUX || JUCE_BSD
        // A null instance and a display that fails to open both count as no display.
        auto* windowSystem = juce::XWindowSystem::getInstance();
        return windowSystem != nullptr && windowSystem->getDisplay() != nullptr;
       #else
        // No X display is needed on other platforms, so this check always passes there.
        return true;
       #endif
    }
}

std::optional<int> handleStandaloneCommandLine (const juce::StringArray& arguments,
                                                const juce::String& name, const juce::String& version)
{
    // These checks come before the loop, so help takes precedence over every other argument, and
    // --version over unknown ones.
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        printHelp (name);
        return 0;
    }

    if (arguments.contains ("--version"))
    {
        std::cout << name << " " << version << "\n";
        return 0;
    }

    for (const auto& argument : arguments)
    {
        // Empty arguments are passed over, not reported.
        if (argument.isNotEmpty())
        {
            std::cerr << name << ": unknown " << (argument.startsWith ("-") ? "option" : "argument")
                      << " '" << argument << "'\n";
            printUsage (std::cerr, name);
            return unknownArgumentStatus;
        }
    }

    if (! canOpenDisplay())
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        std::cerr << name << ": cannot open the X display "
                  << (display.isEmpty() ? juce::String ("(DISPLAY is not set)") : "\"" + display + "\"")
                  << "; it needs a graphical session to run.\n";
        return 1;
    }

    return std::nullopt;
}

} // namespace korvane
