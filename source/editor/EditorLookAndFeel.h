#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** Makes the embedded typeface the default one while any editor is open: JUCE
    resolves the default sans-serif font through the default look-and-feel. */
class EditorTypefaceScope
{
public:
    EditorTypefaceScope();
    ~EditorTypefaceScope();

private:
    struct Shared;
    juce::SharedResourcePointer<Shared> shared;
};

} // namespace korvane
