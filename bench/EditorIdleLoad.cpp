// How much the open editor costs while nothing plays: opens the real editor in a
// desktop window at a chosen size, runs the message loop for a while and reports
// the process's CPU time over that stretch as a share of one core.
// Usage: korvane_editor_idle [seconds=10] [window size 0..4=2]; needs an X display.

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "editor/PluginEditor.h"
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

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const int size = argc > 2 ? std::atoi (argv[2]) : 2;

    // Never the user's own banks and settings.
    const auto data = juce::File::createTempFile ("korvane-idle");
    data.createDirectory();
    setenv ("XDG_CONFIG_HOME", data.getFullPathName().toRawUTF8(), 1);

    Display* atomKeeper = korvane::test::internWindowManagerAtoms();
    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        auto processor = std::make_unique<Korvane_bisAudioProcessor> (korvane::createEditor);
        processor->globalSettings[korvane::setting::windowSize] = size;

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);

        runMessageLoop (1.0); // first paint and image decoding are not idle
        const double before = processCpuSeconds();
        runMessageLoop (seconds);
        const double used = processCpuSeconds() - before;

        std::printf ("editor idle at window size %d: %.3f s of CPU in %.1f s = %.2f %% of one core\n",
                     size, used, seconds, 100.0 * used / seconds);
        editor.reset();
        processor.reset();
    }

    if (atomKeeper != nullptr)
        XCloseDisplay (atomKeeper);
    data.deleteRecursively();
    return status;
}
