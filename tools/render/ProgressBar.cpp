/*
 * Draws a one-line text bar on stderr and redraws it in place after a carriage return. The
 * constructor decides once whether the bar may appear and notes the start time. update draws at
 * most every 100 ms once a second has passed, and finish blanks the line only if update drew.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <cstdio>

namespace korvane::render
{

namespace
{
    constexpr double delayBeforeShowingMs = 1000.0;
    constexpr double redrawIntervalMs = 100.0;
    constexpr int barWidth = 40;
}

ProgressBar::ProgressBar (bool shouldShow)
    : enabled (shouldShow && isatty (STDERR_FILENO) != 0),
      startMs (juce::Time::getMillisecondCounterHiRes())
{
}

void ProgressBar::update (double renderedSeconds, double totalSeconds)
{
    if (! enabled || totalSeconds <= 0.0)
        return;

    const double now = juce::Time::getMillisecondCounterHiRes();

    // lastDrawMs starts at 0, so the first draw waits only for the one-second delay.
    if (now - startMs < delayBeforeShowingMs || now - lastDrawMs < redrawIntervalMs)
        return;

    lastDrawMs = now;
    shown = true;

    const double fraction = juce::jlimit (0.0, 1.0, renderedSeconds / totalSeconds);
    // A fraction of 0.5 fills 20 of the 40 cells.
    const int filled = (int) (fraction * barWidth);
    char bar[barWidth + 1];

    for (int i = 0; i < barWidth; ++i)
        bar[i] = i < filled ? '#' : '.';

    bar[barWidth] = 0;
    std::fprintf (stderr, "\r[%s] %3d%%  %.1f of %.1f s", bar, (int) (fraction * 100.0), renderedSeconds, totalSeconds);
    std::fflush (stderr);
}

void ProgressBar::finish()
{
    if (! shown)
        return;

    std::fprintf (stderr, "\r%*s\r", barWidth + 40, "");
    std::fflush (stderr);
    shown = false;
}

} // namespace korvane::render
