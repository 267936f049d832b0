/*
 * Returns an empty image for every picture and a null typeface, bold or not.
 */
#include "EditorSkin.h"

namespace korvane::skin
{

juce::Image picture (Picture) { return {}; }
juce::Typeface::Ptr typeface (bool) { return nullptr; }

} // namespace korvane::skin
