/*
 * Explains why the standalone program has no audio output and lets the user choose one.
 * describeMissingOutput turns the device manager's state into a reason. showAudioSetupWithNotice
 * opens a dialog whose content shows that reason above JUCE's device selector. The content listens
 * to the device manager: when a device opens, the notice names it in another colour, and when none
 * is open the saved reason returns. The dialog owns the content, whose destructor removes the
 * listener.
 */
#include "AudioSetupDialog.h"

namespace korvane::standalone
{

// Returns an empty string when a device is open. Otherwise the reason depends on the case: no
// device type at all, a type with no outputs, or outputs that exist but none opened.
juce::String describeMissingOutput (juce::AudioDeviceManager& deviceManager)
{
    if (deviceManager.getCurrentAudioDevice() != nullptr)
        return {};

    auto* type = deviceManager.getCurrentDeviceTypeObject();

    if (type == nullptr)
        return "no kind of audio device is available on this system";

    // Rescans first, so the names reflect the devices present now rather than an earlier scan.
    type->scanForDevices();
    const auto outputs = type->getDeviceNames (false);
    const auto kind = type->getTypeName();

    if (outputs.isEmpty())
        return "no " + kind + " output device was found";

    // Only the first output is named, as the one the manager would have tried.
    return "the " + kind + " output \"" + outputs[0] + "\" could not be opened (it may be busy)";
}

namespace
{
    /** The notice above the device choice, and the device choice itself. */
    class AudioSetupWithNotice : public juce::Component,
                                 private juce::ChangeListener
    {
    public:
        AudioSetupWithNotice (juce::AudioDeviceManager& dm, const juce::String& reason)
            : deviceManager (dm),
              whyNothingPlays (reason),
              selector (dm, 0, 0, 0, 2, true, false, true, false)
        {
            notice.setJustificationType (juce::Justification::topLeft);
            notice.setColour (juce::Label::textColourId, juce::Colour (0xffffd37a));
            notice.setFont (juce::Font (15.0f));
            addAndMakeVisible (notice);
            addAndMakeVisible (selector);

            // Registered before the first updateNotice. Any later change of device then refreshes
            // the text.
            deviceManager.addChangeListener (this);
            updateNotice();
            setSize (520, 560);
        }

        ~AudioSetupWithNotice() override
        {
            // The device manager outlives this dialog content, so the listener must be removed
            // here.
            deviceManager.removeChangeListener (this);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
        }

        void resized() override
        {
            auto area = getLocalBounds().reduced (12, 10);
            // On the 520 × 560 content, the inset area is 496 × 540. The notice takes its top 92
            // pixels and the selector the remaining 496 × 448.
            notice.setBounds (area.removeFromTop (92));
            selector.setBounds (area);
        }

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            updateNotice();
        }

        void updateNotice()
        {
            if (auto* device = deviceManager.getCurrentAudioDevice())
            {
                notice.setText ("Playing through " + device->getTypeName() + ": " + device->getName() + ".",
                                juce::dontSendNotification);
                notice.setColour (juce::Label::textColourId, juce::Colour (0xffa8e6a1));
                return;
            }

            notice.setText ("No audio output could be opened: " + whyNothingPlays + ".\n"
                            "Choose an audio device type (ALSA, or JACK while a JACK server runs) and an "
                            "output below. This window opens again from Options > Audio/MIDI Settings at "
                            "the top left of the main window.",
                            juce::dontSendNotification);
            notice.setColour (juce::Label::textColourId, juce::Colour (0xffffd37a));
        }

        juce::AudioDeviceManager& deviceManager;
        const juce::String whyNothingPlays;
        juce::Label notice;
        juce::AudioDeviceSelectorComponent selector;
    };
}

void showAudioSetupWithNotice (juce::AudioDeviceManager& deviceManager, const juce::String& reason)
{
    // With no device open the manager may have no type chosen either, and the
    // choice would show an empty type list: start from the first type, whose
    // outputs then show beneath it.
    if (deviceManager.getCurrentAudioDeviceType().isEmpty())
        if (auto* type = deviceManager.getCurrentDeviceTypeObject())
            deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);

    juce::DialogWindow::LaunchOptions options;
    // The dialog owns and deletes the content when closed, which runs its destructor and
    // unregisters the listener.
    options.content.setOwned (new AudioSetupWithNotice (deviceManager, reason));
    options.dialogTitle = "Audio/MIDI Settings";
    // Taken from the content's look-and-feel, the same colour its paint fills with, so window and
    // content match.
    options.dialogBackgroundColour = options.content->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.launchAsync();
}

} // namespace korvane::standalone
