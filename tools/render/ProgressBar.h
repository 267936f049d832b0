#pragma once

#include <juce_core/juce_core.h>

namespace korvane::render
{

/** A one-line progress bar on stderr. It appears only on a terminal and only
    once a render has taken a second, so short renders and pipes stay quiet. */
class ProgressBar
{
public:
    /** @param enabled  false for --quiet; the bar also stays off when stderr is not a terminal */
    explicit ProgressBar (bool enabled);

    /** Reports how far the render is (rendered and total audio seconds). */
    void update (double renderedSeconds, double totalSeconds);

    /** Removes the bar from the terminal line, if it was shown. */
    void finish();

private:
    bool enabled = false;
    bool shown = false;
    double startMs = 0.0;
    double lastDrawMs = 0.0;
};

} // namespace korvane::render
