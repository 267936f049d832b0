// The instance's tuning: a scale file and a keyboard mapping file, kept in the
// plug-in state and played by the engine.

#include "Korvane_bisAudioProcessor.h"

#include "library/XmlFiles.h"

juce::Result Korvane_bisAudioProcessor::loadTuningScale (const juce::File& file)
{
    return loadTuningFile (file, false);
}

juce::Result Korvane_bisAudioProcessor::loadTuningMapping (const juce::File& file)
{
    return loadTuningFile (file, true);
}

juce::Result Korvane_bisAudioProcessor::loadTuningFile (const juce::File& file, bool isMapping)
{
    const auto refused = [&file] (const juce::String& why)
    {
        return juce::Result::fail (file.getFileName() + ", " + why);
    };

    juce::String text;

    if (! korvane::readSmallTextFile (file, text))
        return refused ("the file cannot be read");

    // Each file is read alone first, so the message names its own lines.
    const auto error = isMapping ? korvane::readKeyboardMapping (text).error : korvane::readScale (text).error;

    if (error.isNotEmpty())
        return refused (error);

    auto files = tuningFiles;
    (isMapping ? files.mapping : files.scale) = text;

    const auto tuning = korvane::readTuning (files);

    if (! tuning.value)
        return refused (tuning.error);

    tuningFiles = files;
    playTuning (*tuning.value);
    return juce::Result::ok();
}

void Korvane_bisAudioProcessor::resetTuning()
{
    tuningFiles = {};
    playTuning ({});
}

void Korvane_bisAudioProcessor::restoreTuningFiles (const korvane::TuningFiles& files)
{
    // A state's files were read once already; should they fail now, the state
    // plays in twelve equal steps rather than with the tuning before it.
    const auto tuning = files.isEmpty() ? korvane::TuningReading<korvane::Tuning> {} : korvane::readTuning (files);

    if (tuning.value)
    {
        tuningFiles = files;
        playTuning (*tuning.value);
    }
    else
    {
        resetTuning();
    }
}

void Korvane_bisAudioProcessor::playTuning (const korvane::Tuning& tuning)
{
    tuningDescription = tuningFiles.isEmpty() ? juce::String() : tuning.description;

    if (tuning.keys == keyTuning)
        return;

    keyTuning = tuning.keys;

    const juce::ScopedLock sl (processLock);
    engine->setKeyTuning (keyTuning);
}
