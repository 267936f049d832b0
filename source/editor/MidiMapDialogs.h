#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "FileChoosing.h"

namespace korvane
{

/** The questions and file choices around the MIDI map, shared by the settings
    panel and the parameter context menu. All asynchronous: a plug-in runs no
    modal loop. */
namespace MidiMapDialogs
{
    /** A question box with "YES" and "NO"; action runs only on "YES", and only while
        owner still exists. */
    void confirm (juce::Component& owner, const juce::String& title, const juce::String& question,
                  std::function<void()> action);

    /** JUCE's own open dialog in the working folder; a chosen file goes to load, and
        when load refuses it the "Ouch..." alert says the file holds no MIDI map.
        after runs once the choice was handled (chosen or not), while owner exists. */
    void load (juce::Component& owner, FileChoosing& chooser, std::function<bool (const juce::File&)> load,
               std::function<void()> after = {});

    /** JUCE's own save dialog at "MidiMap.xml" in the working folder; a failed write is reported. */
    void save (juce::Component& owner, FileChoosing& chooser, std::function<bool (const juce::File&)> save);
}

} // namespace korvane
