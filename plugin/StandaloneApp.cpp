// The standalone application: JUCE's standalone window around the processor,
// with its settings kept in the plug-in's data folder, the factory banks found
// beside the real executable, and the audio settings opened at start when no
// audio output could be opened, with a notice of why and how to pick one (ALSA
// or JACK), so a machine without sound hardware shows why it is silent instead
// of nothing at all. It opens no audio input (the instrument uses none, and an
// open input would warn of feedback), enables every MIDI input present on its
// first start, and keeps the device choice and its window size between runs.

#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "AudioSetupDialog.h"
#include "DesktopScale.h"
#include "StandaloneMemory.h"
#include "library/DataFolder.h"
#include "library/FactoryBanks.h"
#include "StandaloneCommandLine.h"

#include <iostream>

namespace
{

class KorvaneStandaloneApp : public juce::JUCEApplication,
                             private juce::ChangeListener
{
public:
    KorvaneStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Standalone";
        options.filenameSuffix = ".settings";
        options.folderName = korvane::userDataFolder().getFullPathName();
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override              { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override           { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override                    { return true; }
    void anotherInstanceStarted (const juce::String&) override    {}

    void initialise (const juce::String&) override
    {
        // Help, version and a missing display need no window (nor can have one).
        if (const auto status = korvane::handleStandaloneCommandLine (getCommandLineParameterArray(),
                                                                     getApplicationName(), getApplicationVersion()))
        {
            setApplicationReturnValue (*status);
            quit();
            return;
        }

        // The processor fills a new data folder from the banks beside the path it
        // was started by, which is a bare name when it was started through PATH;
        // the running executable's real path always leads to the installed banks.
        const auto dataFolder = korvane::userDataFolder();
        const auto executable = juce::File::getSpecialLocation (juce::File::hostApplicationPath);

        if (dataFolder.createDirectory())
            korvane::copyMissingFactoryBanks (dataFolder, korvane::findFactoryBankFolderFor (executable));

        auto& settings = *appProperties.getUserSettings();
        const bool firstStart = korvane::standalone::isFirstStart (settings);

        // JUCE takes the desktop's scale only from a display it finds through
        // XRandR with a window manager's work area; elsewhere (a bare X server, a
        // few window managers) it draws at one pixel per point whatever the
        // desktop asks. Whatever JUCE missed is made up with its global scale.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            if (const double wanted = korvane::standalone::desktopScale(); wanted > display->scale)
                juce::Desktop::getInstance().setGlobalScaleFactor ((float) (wanted / display->scale));

        // Stereo out, nothing in: the audio device is opened without inputs.
        juce::Array<juce::StandaloneFilterWindow::PluginInOuts> outputsOnly;
        outputsOnly.add ({ 0, 2 });

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            &settings,
            false,
            juce::String(),
            nullptr,
            outputsOnly,
            false);

        auto& holder = *mainWindow->pluginHolder;

        korvane::standalone::closeAudioInputs (holder.deviceManager);

        if (firstStart)
        {
            korvane::standalone::enableMidiInputs (juce::MidiInput::getAvailableDevices(), [&holder] (const juce::String& id)
                                                   { holder.deviceManager.setMidiInputDeviceEnabled (id, true); });
            holder.saveAudioDeviceState();
        }

        // A window the editor lets the user resize comes back at the size it had.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(); display != nullptr && mainWindow->isResizable())
            if (const auto size = korvane::standalone::keptWindowSize (settings, display->userArea, { 200, 150 }))
                mainWindow->setSize (size->getWidth(), size->getHeight());

        // The device choice goes into the settings as soon as it changes, not
        // only when the application quits cleanly.
        holder.deviceManager.addChangeListener (this);

        mainWindow->setVisible (true);

        // After the main window is on screen, so the dialog opens in front of it.
        juce::MessageManager::callAsync ([this]
        {
            if (mainWindow == nullptr)
                return;

            auto& deviceManager = mainWindow->pluginHolder->deviceManager;
            const auto reason = korvane::standalone::describeMissingOutput (deviceManager);

            if (reason.isNotEmpty())
            {
                std::cerr << getApplicationName() << ": no audio output could be opened (" << reason
                          << "); choose one in the Audio/MIDI Settings window\n";
                korvane::standalone::showAudioSetupWithNotice (deviceManager, reason);
            }
        });
    }

    void shutdown() override
    {
        if (mainWindow != nullptr)
        {
            mainWindow->pluginHolder->deviceManager.removeChangeListener (this);
            korvane::standalone::storeWindowSize (*appProperties.getUserSettings(), mainWindow->getBounds());
        }

        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // Modal dialogs (the audio settings) close first; then ask again.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->saveAudioDeviceState();
    }

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};

} // namespace

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new KorvaneStandaloneApp();
}
