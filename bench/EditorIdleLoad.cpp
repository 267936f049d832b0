// How much the open editor costs while nothing plays: opens the real editor in a
// desktop window at a chosen size, runs the message loop for a while and reports
// the process's CPU time over that stretch as a share of one core.
// Usage: korvane_editor_idle [seconds=10] [window size 0..4=2] [warm-up seconds=1];
// needs an X display. Window size "empty" opens a plain black window of the
// Normal size instead: the framework's own floor, to compare the editor with.
// The pointer rests outside the window unless KORVANE_IDLE_POINTER_OVER=1 (over
// it, the tooltip window's own checks add the framework's cost of tooltips). Under callgrind, --toggle-collect='measureIdle*' with a long
// warm-up counts the instructions of the idle stretch alone.

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "editor/PluginEditor.h"
#include "library/DataFolder.h"
#include "library/GlobalSettings.h"
#include "processor/Korvane_bisAudioProcessor.h"
#include "support/WindowManagerAtoms.h"

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

static double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6
         + (double) usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
}

// Waits for each message as a host's loop does (the timers' own messages wake it,
// and the window's at least every 50 ms), so the loop itself costs nothing.
static void runMessageLoop (double seconds)
{
    const double end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// Its own function, so a profiler can collect this stretch alone.
static double __attribute__ ((noinline)) measureIdle (double seconds)
{
    const double before = processCpuSeconds();
    runMessageLoop (seconds);
    return processCpuSeconds() - before;
}

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const bool empty = argc > 2 && juce::String (argv[2]) == "empty";
    const int size = argc > 2 && ! empty ? std::atoi (argv[2]) : 2;
    const double warmUp = argc > 3 ? std::atof (argv[3]) : 1.0;

    // Never the user's own banks and settings.
    const auto data = juce::File::createTempFile ("korvane-idle");
    data.createDirectory();
    setenv ("XDG_CONFIG_HOME", data.getFullPathName().toRawUTF8(), 1);

    // The banks an installation carries: without them the library would greet the
    // window with a warning, whose own window would be measured too.
    const auto banks = korvane::userDataFolder();
    banks.createDirectory();
    for (const auto& bank : juce::File (KORVANE_SHIPPED_FACTORY_BANKS).findChildFiles (juce::File::findFiles, false, "*.KorvaneBank"))
        bank.copyFileTo (banks.getChildFile (bank.getFileName()));

    Display* atomKeeper = korvane::test::internWindowManagerAtoms();

    if (atomKeeper != nullptr)
    {
        const bool over = std::getenv ("KORVANE_IDLE_POINTER_OVER") != nullptr
                          && std::string (std::getenv ("KORVANE_IDLE_POINTER_OVER")) == "1";
        const int screenWidth = DisplayWidth (atomKeeper, DefaultScreen (atomKeeper));
        const int screenHeight = DisplayHeight (atomKeeper, DefaultScreen (atomKeeper));
        XWarpPointer (atomKeeper, None, DefaultRootWindow (atomKeeper), 0, 0, 0, 0,
                      over ? 300 : screenWidth - 2, over ? 300 : screenHeight - 2);
        XSync (atomKeeper, False);
    }
    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        auto processor = std::make_unique<Korvane_bisAudioProcessor> (korvane::createEditor);
        processor->globalSettings[korvane::setting::windowSize] = size;

        struct Plain : juce::Component
        {
            Plain() { setOpaque (true); setSize (959, 677); }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        };

        std::unique_ptr<juce::Component> editor;
        if (empty)
            editor = std::make_unique<Plain>();
        else
            editor.reset (processor->createEditorIfNeeded());

        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);

        runMessageLoop (warmUp); // first paint and image decoding are not idle
        const double used = measureIdle (seconds);

        std::printf ("%s idle at window size %d: %.3f s of CPU in %.1f s = %.2f %% of one core\n",
                     empty ? "empty window" : "editor", size, used, seconds, 100.0 * used / seconds);
        editor.reset();
        processor.reset();
    }

    if (atomKeeper != nullptr)
        XCloseDisplay (atomKeeper);
    data.deleteRecursively();
    return status;
}
