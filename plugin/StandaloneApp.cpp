// The standalone application: JUCE's standalone window around the processor,
// with its settings kept in the plug-in's data folder, the factory banks found
// beside the real executable, and the audio settings opened at start when no
// audio device could be opened, so a machine without sound hardware shows why
// it is silent instead of nothing at all.

#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "library/DataFolder.h"
#include "library/FactoryBanks.h"
#include "StandaloneCommandLine.h"

namespace
{

class KorvaneStandaloneApp : public juce::JUCEApplication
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

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            appProperties.getUserSettings(),
            false);

        mainWindow->setVisible (true);

        // After the main window is on screen, so the dialog opens in front of it.
        juce::MessageManager::callAsync ([this]
        {
            if (mainWindow != nullptr && mainWindow->pluginHolder->deviceManager.getCurrentAudioDevice() == nullptr)
                mainWindow->pluginHolder->showAudioSettingsDialog();
        });
    }

    void shutdown() override
    {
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
    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};

} // namespace

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new KorvaneStandaloneApp();
}
