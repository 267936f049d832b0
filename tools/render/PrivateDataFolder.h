#pragma once

#include <juce_core/juce_core.h>

#include <memory>

#include "ExitStatus.h"

namespace korvane::render
{

/** A private copy of a data folder for one render. The processor reads the
    banks, MIDI map and settings of the copy and writes only there (it saves its
    settings when it is destroyed and may create missing banks), so a render
    never changes the user's files. The copy is deleted with this object. */
class PrivateDataFolder
{
public:
    ~PrivateDataFolder();

    /** Copies the files of sourceFolder (a data folder; it need not exist) into
        a new temporary configuration folder laid out as the processor expects. */
    static Failure create (const juce::File& sourceFolder, std::unique_ptr<PrivateDataFolder>& result);

    /** The folder to give the processor as XDG_CONFIG_HOME. */
    const juce::File& getConfigHome() const noexcept    { return configHome; }

private:
    explicit PrivateDataFolder (juce::File folder) : configHome (std::move (folder)) {}

    juce::File configHome;
};

} // namespace korvane::render
