#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

#include "library/DataFolder.h"

namespace korvane::test
{

/** Points XDG_CONFIG_HOME at a fresh empty folder for its lifetime, so that the
    data folder (korvane::userDataFolder) is a new, empty one; puts the previous
    value back and deletes the folder afterwards. */
class TemporaryDataFolder
{
public:
    TemporaryDataFolder()
        // A unique name: ctest runs several test processes at once, and a name that
        // is merely unused at this moment could be taken by two of them.
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("korvane-data-" + juce::Uuid().toString()))
    {
        root.createDirectory();

        if (const char* old = std::getenv (variable))
        {
            hadPrevious = true;
            previous = old;
        }

        ::setenv (variable, root.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryDataFolder()
    {
        if (hadPrevious)
            ::setenv (variable, previous.toRawUTF8(), 1);
        else
            ::unsetenv (variable);

        root.deleteRecursively();
    }

    /** The data folder the processor uses while this object lives (not created). */
    juce::File dataFolder() const { return korvane::userDataFolder(); }

    juce::File file (const char* name) const { return dataFolder().getChildFile (name); }

    /** Writes text (as UTF-8, no byte-order mark) to name in the data folder, creating it. */
    void write (const char* name, const juce::String& text) const
    {
        dataFolder().createDirectory();
        file (name).replaceWithText (text, false, false, nullptr);
    }

    const juce::File root;

private:
    static constexpr const char* variable = "XDG_CONFIG_HOME";
    bool hadPrevious = false;
    juce::String previous;

    JUCE_DECLARE_NON_COPYABLE (TemporaryDataFolder)
};

} // namespace korvane::test
