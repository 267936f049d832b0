#pragma once

#include <juce_graphics/juce_graphics.h>

// Keyboard keys. The keyboard squeezes them to its own height (white keys to
// about 158 pixels, black keys to 0.628 of that), so they are drawn in the
// proportions they are seen in and stretched to the image size.
namespace skin
{
enum class WhiteKey { c, d, e, f, g, a, b, topC };
enum class BlackKey { cSharp, dSharp, fSharp, gSharp, aSharp };

juce::Image drawWhiteKey (WhiteKey);   // 41 x 508
juce::Image drawBlackKey (BlackKey);   // 27 x 314
}
