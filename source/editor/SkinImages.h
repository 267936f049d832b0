#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's embedded skin by name: every image and the typefaces its text
// is drawn with. Images are decoded once and shared through the image cache;
// one that fails to decode comes back empty (the controls then draw nothing).
enum class SkinImage
{
    standardKnob,              // 91 frames
    threePositionKnob,         // 3 frames: waveform1, waveform2, filtertype
    fivePositionKnob,          // 5 frames: range1, range2
    sixPositionKnob,           // 6 frames: lfowave
    qualitySwitch,             // 3 frames of 96 x 57
    voicesKnob,                // 8 frames of 143 x 143
    velocityKnob,              // 10 frames of 143 x 143
    sliderThumb,
    presenceSwitch,            // off, on
    slideSwitchSyncLfo,        // off, on (54 x 10 each)
    slideSwitchFilterSmooth,
    slideSwitchFilterKeyTrack,
    slideSwitchGlideAuto,
    lamp,                      // off, on
    whiteKeyC,
    whiteKeyD,
    whiteKeyE,
    whiteKeyF,
    whiteKeyG,
    whiteKeyA,
    whiteKeyB,
    whiteKeyTopC,              // the keyboard's highest key
    blackKeyCSharp,
    blackKeyDSharp,
    blackKeyFSharp,
    blackKeyGSharp,
    blackKeyASharp,
    panelBackground,
    cheatSheet,
    aboutPicture,
    honeycombTile,
    deleteTarget,              // the program list's bin
    padlockOpen,               // the program list over the user's bank
    padlockClosed              // the program list over a factory bank
};

constexpr int numSkinImages = static_cast<int> (SkinImage::padlockClosed) + 1;

juce::Image getSkinImage (SkinImage);

// Frames stacked in the image (1 for plain pictures).
int getSkinImageFrameCount (SkinImage);

// DejaVu Sans, regular and bold, so text shows on machines without fonts.
juce::Typeface::Ptr getSkinTypeface();
juce::Typeface::Ptr getSkinBoldTypeface();
