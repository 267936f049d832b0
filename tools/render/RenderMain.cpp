// korvane-render: renders a MIDI file, or notes from the command line, through
// the plug-in's processor into a WAV file.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "BankSelector.h"
#include "ExitStatus.h"
#include "OfflineRender.h"
#include "OutputTarget.h"
#include "PrivateDataFolder.h"
#include "ProgramChoice.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "WavOutput.h"
#include "library/DataFolder.h"
#include "processor/Korvane_bisAudioProcessor.h"
#include "engine/ParameterInfo.h"

using namespace korvane::render;

namespace
{

// The signal that asked the render to stop (0 while none has).
volatile sig_atomic_t stopSignal = 0;

// Only stores the signal number, as a signal handler may; the write callback in run checks it
// after each block and ends the render.
extern "C" void requestStop (int signalNumber)
{
    stopSignal = signalNumber;
}

/** Interrupting, terminating or hanging up stops the render between blocks, so
    the temporary files go away and nothing is written. (JUCE's own handler
    would swallow an interrupt, as a GUI application wants.) A closed pipe just
    makes writes fail. */
void installStopHandlers()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset (&action.sa_mask);

    for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP })
        sigaction (signalNumber, &action, nullptr);

    signal (SIGPIPE, SIG_IGN);
}

void printLine (std::FILE* stream, const juce::String& text)
{
    std::fprintf (stream, "%s\n", text.toRawUTF8());
}

// Prints the message only for a failure and returns its status, so callers can write return report
// (f) whether or not it failed.
int report (const Failure& failure)
{
    if (failure.failed())
        printLine (stderr, "korvane-render: " + failure.message);

    return failure.status;
}

void listParameters()
{
    printLine (stdout, "id              max  default  name");

    for (const auto& row : korvane::parameterTable)
        printLine (stdout, juce::String (row.id).paddedRight (' ', 15) + " "
                               + juce::String (row.maxValue).paddedLeft (' ', 4) + " "
                               + juce::String (row.defaultValue).paddedLeft (' ', 8) + "  " + row.name);
}

Failure loadScore (const RenderOptions& options, RenderScore& score)
{
    // An empty File means no MIDI file was given; parseArguments has then made sure there are
    // --note notes.
    if (options.midiFile == juce::File())
    {
        score = RenderScore::fromNotes (options.notes, options.tempo);
        return Failure::none();
    }

    if (! options.midiFile.existsAsFile())
        return { exitStatus::noInput, options.midiFile.getFullPathName()
                                          + (options.midiFile.isDirectory() ? " is a folder" : ": no such file") };

    juce::String error;

    // A file that exists but does not parse is a data error; one that cannot be read counts as
    // missing input.
    if (! RenderScore::fromMidiFile (options.midiFile, score, error))
        return { options.midiFile.hasReadAccess() ? exitStatus::dataError : exitStatus::noInput, error };

    return Failure::none();
}

/** The data folder the render reads: the one below --config-home, else the user's own. */
Failure sourceDataFolder (const RenderOptions& options, juce::File& folder)
{
    if (options.configHome == juce::File())
    {
        folder = korvane::userDataFolder();
        return Failure::none();
    }

    if (! options.configHome.isDirectory())
        return { exitStatus::noInput, options.configHome.getFullPathName() + ": no such folder" };

    // For example, --config-home /tmp/c gives /tmp/c/Brevant/Korvane-bis; these child folders are
    // not checked here.
    folder = options.configHome.getChildFile ("Brevant").getChildFile ("Korvane-bis");
    return Failure::none();
}

/** Refuses an output name whose extension asks for a format not written. */
Failure checkOutputName (const RenderOptions& options)
{
    std::unique_ptr<juce::AudioFormat> format;
    return chooseOutputFormat (options.output, format);
}

/** Sets a parameter so that its integer value is exactly value. */
void setParameter (Korvane_bisAudioProcessor& processor, const ParameterSetting& setting)
{
    auto& parameter = processor.getTableParameter (setting.index);
    // For value 90 of max 127 this is about 0.7087; the loop below nudges it up one float at a
    // time until integerFor reaches 90.
    float normalised = (float) setting.value / (float) parameter.getMaxValue();

    // value / max can land a hair below the integer after truncation.
    while (parameter.integerFor (normalised) < setting.value)
        normalised = std::nextafter (normalised, 2.0f);

    parameter.setValueNotifyingHost (normalised);
}

int run (const RenderOptions& options)
{
    const bool listing = options.action == RenderOptions::Action::listPrograms;
    RenderScore score;

    // The output name, the score and the input checks all run before the private data folder
    // exists, so these failures leave nothing behind.
    if (! listing)
        if (auto f = checkOutputName (options); f.failed())
            return report (f);

    if (! listing)
    {
        if (auto f = loadScore (options, score); f.failed())
            return report (f);

        for (const auto& warning : score.getWarnings())
            printLine (stderr, "korvane-render: warning: " + warning);
    }

    juce::File sourceFolder;

    if (auto f = sourceDataFolder (options, sourceFolder); f.failed())
        return report (f);

    if (! listing)
    {
        if (auto f = refuseAudioOnTerminal (options.output); f.failed())
            return report (f);

        // Passes every input file and the source data folder, so the check can refuse an output
        // that would overwrite what the render reads.
        if (auto f = refuseOutputThatIsAnInput (options.output, { options.midiFile, options.programFile, options.scaleFile, options.mappingFile }, sourceFolder);
            f.failed())
            return report (f);
    }

    std::unique_ptr<PrivateDataFolder> dataFolder;

    if (auto f = PrivateDataFolder::create (sourceFolder, dataFolder); f.failed())
        return report (f);

    // Set before the processor is made, so its lookups through XDG_CONFIG_HOME reach the private
    // copy and not the source folder.
    setenv ("XDG_CONFIG_HOME", dataFolder->getConfigHome().getFullPathName().toRawUTF8(), 1);

    auto processor = std::make_unique<Korvane_bisAudioProcessor>();

    if (listing)
    {
        // Listing needs only the processor's banks; it returns before any program choice or output
        // file.
        listPrograms (*processor, stdout, options.bank, options.listAllPrograms);
        return exitStatus::ok;
    }

    if (auto f = chooseProgram (*processor, options); f.failed())
        return report (f);

    // Each pair joins an option's file to the processor method that loads it, and an empty File
    // skips it. A load error is a data error when the file exists and missing input when it does
    // not.
    for (const auto& [file, load] : { std::pair (options.scaleFile, &Korvane_bisAudioProcessor::loadTuningScale),
                                      std::pair (options.mappingFile, &Korvane_bisAudioProcessor::loadTuningMapping) })
        if (file != juce::File())
            if (const auto result = ((*processor).*load) (file); result.failed())
                return report ({ file.existsAsFile() ? exitStatus::dataError : exitStatus::noInput,
                                 result.getErrorMessage() });

    if (options.mpe)
    {
        // Only the member channel count changes; the rest of the stored MPE settings are kept.
        auto mpe = processor->mpeSettings.load();
        mpe.memberChannels = korvane::MpeSettings::maxMemberChannels;
        processor->mpeSettings.store (mpe);
    }

    WavOutput output;

    // Opened only after every input has loaded; the file is made final only by commit below.
    if (auto f = output.open (options.output, options.sampleRate, options.bitsPerSample); f.failed())
        return report (f);

    // Applied after the program and the tuning, so these values override what the program set.
    for (const auto& setting : options.parameters)
        setParameter (*processor, setting);

    RenderSettings settings;
    settings.sampleRate = options.sampleRate;
    settings.blockSize = options.blockSize;
    // --tail accepts only 0 and up, so a negative value means no --tail was given, and the
    // automatic tail is used.
    settings.tailSeconds = options.tailSeconds < 0.0 ? RenderSettings::automaticTail : options.tailSeconds;
    settings.selectBank = bankSelector (*processor, stderr);
    settings.selectProgram = [&processor] (int slot) { processor->selectProgram (slot); };
    settings.settleOutput = [&processor] { processor->settleOutputGains(); };

    ProgressBar progressBar (! options.quiet);
    bool written = true;
    juce::int64 renderedSamples = 0;

    // Returning false from the write callback ends the render: either a write failed (written goes
    // false) or a stop signal arrived between blocks.
    const bool completed = renderScore (*processor, score, settings,
        [&] (const juce::AudioBuffer<float>& buffer, int numSamples)
        {
            written = output.write (buffer, numSamples);
            return written && stopSignal == 0;
        },
        [&] (double rendered, double total) { progressBar.update (rendered, total); },
        &renderedSamples);

    // The bar is cleared before any message below, so that message starts on a clean line.
    progressBar.finish();
    processor.reset();

    // Checked before the write result, since a stop also ends the render early; SIGINT (2) exits
    // with signalBase + 2.
    if (stopSignal != 0)
        return report ({ exitStatus::signalBase + (int) stopSignal, "interrupted; nothing written" });

    // A render that did not complete and a failed write both end with this one status.
    if (! completed || ! written)
        return report ({ exitStatus::cannotCreate, "cannot write " + options.output.getFullPathName() });

    if (auto f = output.commit(); f.failed())
        return report (f);

    // The length comes from the samples actually rendered: 88200 samples at 44100 Hz print as 2.00
    // s.
    if (! options.quiet)
        printLine (stderr, "Wrote " + (options.output == standardOutput() ? juce::String ("standard output")
                                                                          : options.output.getFullPathName()) + " ("
                               + juce::String ((double) renderedSamples / options.sampleRate, 2) + " s, "
                               + juce::String ((int) options.sampleRate) + " Hz, "
                               + (options.bitsPerSample == 32 ? juce::String ("32-bit float")
                                                              : juce::String (options.bitsPerSample) + "-bit")
                               + ")");

    return exitStatus::ok;
}

} // namespace

int main (int argc, char* argv[])
{
    // Stop signals wait while JUCE starts (it installs a handler of its own), and
    // arrive at ours after.
    sigset_t stopSignals, previousMask;
    sigemptyset (&stopSignals);

    for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP })
        sigaddset (&stopSignals, signalNumber);

    // Blocked signals stay pending and do not reach JUCE's handler.
    sigprocmask (SIG_BLOCK, &stopSignals, &previousMask);

    // The processor posts messages (parameter and program notifications); it
    // needs a message manager but never a display.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    installStopHandlers();
    // Restoring the mask delivers any signal that arrived meanwhile to requestStop, since
    // installStopHandlers has just replaced JUCE's handler.
    sigprocmask (SIG_SETMASK, &previousMask, nullptr);

    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    RenderOptions options;

    // parseArguments reports only the first problem it finds.
    if (auto f = parseArguments (args, options); f.failed())
        return report (f);

    // Help, version and the parameter list need neither a data folder nor a processor, so they
    // return here; rendering and the program list go on to run.
    switch (options.action)
    {
        case RenderOptions::Action::help:
            std::fputs (helpText().toRawUTF8(), stdout);
            return exitStatus::ok;

        case RenderOptions::Action::version:
            printLine (stdout, "korvane-render " KORVANE_VERSION);
            return exitStatus::ok;

        case RenderOptions::Action::listParameters:
            listParameters();
            return exitStatus::ok;

        case RenderOptions::Action::render:
        case RenderOptions::Action::listPrograms:
            break;
    }

    return run (options);
}
