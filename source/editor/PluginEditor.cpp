#include "PluginEditor.h"

#include "library/GlobalSettings.h"
#include "processor/Korvane_bisAudioProcessor.h"

Korvane_bisAudioProcessorEditor::Korvane_bisAudioProcessorEditor (Korvane_bisAudioProcessor& p)
    : juce::AudioProcessorEditor (p), connection (p)
{
    // Resizable by the host, with no corner of our own; the content keeps its size.
    setResizable (true, false);
    setWantsKeyboardFocus (false);

    editorContent = std::make_unique<korvane::EditorContent> (connection);
    editorContent->setTopLeftPosition (0, 0);

    const auto size = korvane::EditorContent::editorBoundsFor (connection.getSetting (korvane::setting::windowSize));
    setSize (size.getWidth(), size.getHeight());
    addAndMakeVisible (*editorContent);
}

Korvane_bisAudioProcessorEditor::~Korvane_bisAudioProcessorEditor()
{
    editorContent.reset();
}

void Korvane_bisAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void Korvane_bisAudioProcessorEditor::visibilityChanged()
{
    if (editorContent != nullptr)
        editorContent->updatePolling();
}

bool Korvane_bisAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // With nothing inside focused, the window's keys arrive here, not in the content component.
    return editorContent != nullptr && editorContent->keyPressed (key);
}

namespace korvane
{

juce::AudioProcessorEditor* createEditor (Korvane_bisAudioProcessor& processor)
{
    return new Korvane_bisAudioProcessorEditor (processor);
}

} // namespace korvane
