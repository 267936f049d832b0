#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

#include "editor/PluginEditor.h"
#include "library/DataFolder.h"
#include "processor/Korvane_bisAudioProcessor.h"
#include "support/MessagePump.h"

namespace korvane::test
{

/** Records what the host hears of parameter changes and gestures. */
struct HostRecorder : juce::AudioProcessorListener
{
    struct Event { char kind; int index; float value; }; // 'v' value, 'b' begin, 'e' end
    std::vector<Event> events;
    int programChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float v) override { events.push_back ({ 'v', i, v }); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { events.push_back ({ 'b', i, 0 }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { events.push_back ({ 'e', i, 0 }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { programChanges += d.programChanged ? 1 : 0; }
};

/** A processor with its real editor open in a desktop window. Mouse and key
    events go through the window's peer, so hit-testing, transforms, modifiers and
    focus are those a user meets. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The banks an installation carries, so that the library raises no warning.
        const auto data = korvane::userDataFolder();
        data.createDirectory();
        for (const auto& bank : juce::File (KORVANE_SHIPPED_FACTORY_BANKS).findChildFiles (juce::File::findFiles, false, "*.KorvaneBank"))
            bank.copyFileTo (data.getChildFile (bank.getFileName()));

        processor = std::make_unique<Korvane_bisAudioProcessor> (korvane::createEditor);
        processor->addListener (&host);
    }

    void TearDown() override
    {
        // Alerts live on the desktop, not in the editor: dismiss them, or they would
        // keep later windows from input.
        for (int round = 0; round < 20; ++round)
        {
            pumpMessages (10);
            juce::AlertWindow* alert = nullptr;
            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0 && alert == nullptr;)
                alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i));
            if (alert == nullptr)
                break;
            alert->exitModalState (0);
        }

        closeEditor();
        processor->removeListener (&host);
        processor.reset();
    }

    void openEditor()
    {
        closeEditor();
        editor.reset (dynamic_cast<Korvane_bisAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);

        // Wait until the server has mapped the window, so that it owns its area.
        const auto centre = editor->getLocalBounds().getCentre();
        for (int i = 0; i < 200 && ! editor->getPeer()->contains (centre, true); ++i)
            pumpMessages (10);

        // Without a window manager nobody gives the window the focus (tooltips and
        // keys only go to the application in front): take it.
        editor->getPeer()->grabFocus();
        for (int i = 0; i < 100 && ! editor->getPeer()->isFocused(); ++i)
            pumpMessages (10);
        pumpMessages (50);
    }

    void closeEditor()
    {
        if (editor != nullptr)
        {
            editor->removeFromDesktop();
            editor.reset();
            pumpMessages (10);
        }
    }

    korvane::EditorContent& window() { return editor->getEditorContent(); }
    juce::ComponentPeer& peer() { return *editor->getPeer(); }

    /** A point of c (its own coordinates) in the window peer's coordinates. */
    juce::Point<float> inPeer (juce::Component& c, juce::Point<float> p)
    {
        return editor->getLocalPoint (&c, p);
    }

    void mouseEvent (juce::Point<float> peerPos, juce::ModifierKeys mods, juce::int64 time)
    {
        // The window system keeps the keys held in currentModifiers; events carry the buttons.
        juce::ModifierKeys::currentModifiers = mods;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peerPos, mods,
                                 juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, time);
    }

    /** Press and release at p of c, the press lasting holdMs; keyMods are held throughout. */
    void click (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keyMods = {},
                bool rightButton = false, int holdMs = 30)
    {
        const auto pos = inPeer (c, p);
        const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        const auto time = nextTime (holdMs);
        mouseEvent (pos, keyMods, time - 1);
        mouseEvent (pos, keyMods.withFlags (button), time);
        mouseEvent (pos, keyMods, time + holdMs);
        juce::ModifierKeys::currentModifiers = {};
        pumpMessages (5);
    }

    void clickCentre (juce::Component& c, juce::ModifierKeys keyMods = {}, bool rightButton = false)
    {
        click (c, c.getLocalBounds().getCentre().toFloat(), keyMods, rightButton);
    }

    /** A drag with the left button from p by (dx, dy) in c's coordinates, in steps.
        The path is fixed before it starts: c may move with the mouse. */
    void drag (juce::Component& c, juce::Point<float> p, juce::Point<float> by, int steps = 8)
    {
        const auto start = inPeer (c, p), end = inPeer (c, p + by);
        auto time = nextTime (steps * 20 + 40);
        const auto down = juce::ModifierKeys::leftButtonModifier;
        mouseEvent (start, {}, time++);
        mouseEvent (start, down, time);
        for (int i = 1; i <= steps; ++i)
        {
            time += 15;
            mouseEvent (start + (end - start) * ((float) i / (float) steps), down, time);
        }
        mouseEvent (end, {}, time + 15);
        pumpMessages (5);
    }

    /** The mouse moves to p of c with no button down. The server's pointer goes
        there too: JUCE asks it where the mouse is when the window's content changes. */
    void hover (juce::Component& c, juce::Point<float> p)
    {
        juce::Desktop::setMousePosition (c.localPointToGlobal (p).roundToInt());
        mouseEvent (inPeer (c, p), {}, nextTime (10));
        pumpMessages (5);
    }

    /** Clicks the item of the open popup menu whose text is text, through the
        menu window's own peer; false when no open menu has it. */
    bool chooseMenuItem (const juce::String& text)
    {
        pumpMessages (300); // a menu ignores a release that comes right after it opened
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        {
            auto* menu = juce::Desktop::getInstance().getComponent (i);
            if (menu == nullptr || menu->getName() != "menu" || menu->getPeer() == nullptr)
                continue;

            for (auto* item : menu->getChildren())
                if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                {
                    auto& menuPeer = *menu->getPeer();
                    const auto pos = menuPeer.globalToLocal (item->localPointToGlobal (item->getLocalBounds().getCentre().toFloat()));
                    const auto time = nextTime (60);
                    const auto send = [&] (juce::ModifierKeys mods, juce::int64 t)
                    {
                        juce::ModifierKeys::currentModifiers = mods;
                        menuPeer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                                   juce::MouseInputSource::defaultPressure,
                                                   juce::MouseInputSource::defaultOrientation, t);
                    };
                    send ({}, time);
                    send (juce::ModifierKeys::leftButtonModifier, time + 10);
                    send ({}, time + 40);
                    pumpMessages (20);
                    return true;
                }
        }
        return false;
    }

    void pressKey (const juce::KeyPress& key)
    {
        juce::ModifierKeys::currentModifiers = key.getModifiers();
        peer().handleKeyPress (key);
        pumpMessages (5);
    }

    static juce::AlertWindow* findAlert()
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                return alert;
        return nullptr;
    }

    /** Answers the open alert or question box with its first (1) or second (0) button. */
    void answer (int result)
    {
        auto* alert = findAlert();
        ASSERT_NE (alert, nullptr);
        alert->exitModalState (result);
        pumpMessages (30);
    }

    // Event times that always move on and leave a gap, so presses never chain into
    // double clicks unless a test asks for it.
    juce::int64 nextTime (int span)
    {
        const auto now = juce::Time::currentTimeMillis();
        clock = juce::jmax (clock + 1000, now);
        const auto t = clock;
        clock += span;
        return t;
    }

    juce::int64 clock = 0;
    HostRecorder host;
    std::unique_ptr<Korvane_bisAudioProcessor> processor;
    std::unique_ptr<Korvane_bisAudioProcessorEditor> editor;
};

} // namespace korvane::test
