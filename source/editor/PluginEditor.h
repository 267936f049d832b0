#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "EditorLookAndFeel.h"
#include "EditorContent.h"
#include "processor/EditorConnection.h"

class Korvane_bisAudioProcessor;

/** The plug-in window: a black frame sized to the chosen window size, holding the
    editor's content component scaled to it. A host's display scale multiplies it on top. */
class Korvane_bisAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit Korvane_bisAudioProcessorEditor (Korvane_bisAudioProcessor& processor);
    ~Korvane_bisAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;

    korvane::EditorContent& getEditorContent() noexcept { return *editorContent; }

private:
    korvane::EditorTypefaceScope typefaceScope;
    korvane::EditorConnection connection;
    std::unique_ptr<korvane::EditorContent> editorContent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvane_bisAudioProcessorEditor)
};

namespace korvane
{

/** The editor factory the plug-in formats hand to the processor. */
juce::AudioProcessorEditor* createEditor (Korvane_bisAudioProcessor& processor);

} // namespace korvane
