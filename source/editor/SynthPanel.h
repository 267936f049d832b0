#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "FrameCadence.h"
#include "ImageToggleButton.h"
#include "OnScreenKeyboard.h"
#include "MeterBallistics.h"
#include "PanelLookAndFeel.h"
#include "engine/ParameterInfo.h"
#include "processor/EditorConnection.h"

namespace korvane
{

class ParameterAttachment;

/** The synth panel: the panel artwork with one image control per parameter (built
    from the control table), the repeat lamps, the LFO-rate readout, the keyboard,
    the oscilloscope and the level meter. A move of a control reaches the host as
    a gesture and, through the parameter, the engine at the next block; the
    window's poll brings the controls back in line when parameters change elsewhere. */
class SynthPanel : public juce::Component
{
public:
    using PanelLookAndFeel = korvane::PanelLookAndFeel;

    /** Draws only when new samples arrived, so an idle panel costs nothing. */
    class Oscilloscope : public juce::AudioVisualiserComponent
    {
    public:
        Oscilloscope();
        void pushSamples (const float* samples, int count);

    private:
        void timerCallback() override;
        bool fresh = false;
    };

    /** contextMenu, if given, listens to the mouse on every parameter control. */
    SynthPanel (EditorConnection& connection, juce::MouseListener* contextMenu);
    ~SynthPanel() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    /** The panel's rules that hang on parameter index's value (its control shows
        it already): the repeat lamps, the voices knob, which counts only while
        glide is off, and the LFO-rate readout. Every way a value arrives by, an
        edit here or the window's poll, ends here. */
    void followParameter (int index);

    /** The window's poll: every control shows its parameter's value, and the rules follow. */
    void pullParameters();

    /** The control of parameter index (null for pitchbend). */
    juce::Component* getControl (int index) const noexcept { return controls[(size_t) index].get(); }
    juce::Label& getLfoReadout() noexcept { return lfoReadout; }
    ImageToggleButton& getLamp (int which) noexcept { return which == 0 ? *sustainLamp : *delayLamp; }
    OnScreenKeyboard& getKeyboard() noexcept { return keyboard; }

    /** Stops the scope and meter feed while the panel cannot be seen. */
    void updateFeed();

    /** Starts the feed when sound arrives; the window's poll calls it, so the feed
        rests while nothing plays. */
    void wakeFeedIfSound();

    /** The window's frame tick: feeds every 60 ms while the feed is awake. */
    void tick (juce::uint32 nowMs);
    bool isFeeding() const noexcept { return feeding; }
    double getMeterValue() const { return meter.getValue(); }

    /** One oscilloscope and meter feed (every 60 ms while sound arrives and until
        the meter has fallen). */
    void feedScopeAndMeter();

    std::function<void()> onAboutRequest;

    /** The logo's area, which opens the about screen. */
    static bool isInLogo (juce::Point<int> p) noexcept
    {
        return p.x >= 415 && p.x <= 814 && p.y >= 31 && p.y <= 130;
    }

    static constexpr int feedIntervalMs = 60;

private:
    void createControls();
    void addParameterExtra (int index, juce::Slider& slider);
    void createLamps();

    void setScopeRunning (bool shouldRun);

    EditorConnection& connection;
    juce::MouseListener* const contextMenu;
    PanelLookAndFeel lookAndFeel;
    juce::Image background;

    std::array<std::unique_ptr<juce::Component>, numParameters> controls;
    std::vector<std::unique_ptr<ParameterAttachment>> attachments; // go before their controls
    std::unique_ptr<ImageToggleButton> sustainLamp, delayLamp;
    juce::Label lfoReadout { " " };
    juce::Slider meter { "peak" };
    MeterBallistics meterLevel;
    OnScreenKeyboard keyboard;
    Oscilloscope oscilloscope;
    std::vector<float> scopeCopy;
    bool feeding = true;
    FrameCadence feedCadence { feedIntervalMs };
    int scopeQuietTicks = 0; // feeds without samples since the last that had some
    static constexpr int quietTicksBeforeSleep = 10;
    bool scopeRunning = true;   // the visualiser starts its redraw timer itself

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthPanel)
};

} // namespace korvane
