/*
 * Checks that every skin image decodes at the size and frame count the editor's layout expects,
 * that no two image names yield identical pixels, and that both embedded typefaces load with a
 * drawable glyph. The expectedImages table drives the first two tests, with one row per SkinImage.
 * pixelHash reduces an image to a 64-bit fingerprint so duplicate pictures can be found through a
 * map. The fixture keeps JUCE's GUI setup alive for each test.
 */
#include "editor/SkinImages.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <map>

namespace
{
// One row of the table: the whole strip's width and height, the number of frames stacked
// vertically, and the height of each frame.
struct ExpectedImage
{
    SkinImage image;
    const char* name;
    int width, height;
    int frames;
    int frameHeight;
};

// Sizes and frames as the editor's layout draws them. Two strips carry a
// remainder below their last frame (172 = 3 x 57 + 1, 21 = 2 x 10 + 1), which
// integer division of the height never shows.
const ExpectedImage expectedImages[] = {
    { SkinImage::standardKnob, "standard knob", 38, 3458, 91, 38 },
    { SkinImage::threePositionKnob, "3-position knob", 38, 114, 3, 38 },
    { SkinImage::fivePositionKnob, "5-position knob", 38, 190, 5, 38 },
    { SkinImage::sixPositionKnob, "6-position knob", 38, 228, 6, 38 },
    { SkinImage::qualitySwitch, "quality switch", 96, 172, 3, 57 },
    { SkinImage::voicesKnob, "voices knob", 143, 1144, 8, 143 },
    { SkinImage::velocityKnob, "velocity knob", 143, 1430, 10, 143 },
    { SkinImage::sliderThumb, "slider thumb", 10, 20, 1, 20 },
    { SkinImage::presenceSwitch, "presence switch", 22, 92, 2, 46 },
    { SkinImage::slideSwitchSyncLfo, "slide switch synclfo", 54, 21, 2, 10 },
    { SkinImage::slideSwitchFilterSmooth, "slide switch filtersmooth", 54, 21, 2, 10 },
    { SkinImage::slideSwitchFilterKeyTrack, "slide switch filterkt", 54, 21, 2, 10 },
    { SkinImage::slideSwitchGlideAuto, "slide switch glideauto", 54, 21, 2, 10 },
    { SkinImage::lamp, "lamp", 10, 20, 2, 10 },
    { SkinImage::whiteKeyC, "white key C", 41, 508, 1, 508 },
    { SkinImage::whiteKeyD, "white key D", 41, 508, 1, 508 },
    { SkinImage::whiteKeyE, "white key E", 41, 508, 1, 508 },
    { SkinImage::whiteKeyF, "white key F", 41, 508, 1, 508 },
    { SkinImage::whiteKeyG, "white key G", 41, 508, 1, 508 },
    { SkinImage::whiteKeyA, "white key A", 41, 508, 1, 508 },
    { SkinImage::whiteKeyB, "white key B", 41, 508, 1, 508 },
    { SkinImage::whiteKeyTopC, "white key top C", 41, 508, 1, 508 },
    { SkinImage::blackKeyCSharp, "black key C#", 27, 314, 1, 314 },
    { SkinImage::blackKeyDSharp, "black key D#", 27, 314, 1, 314 },
    { SkinImage::blackKeyFSharp, "black key F#", 27, 314, 1, 314 },
    { SkinImage::blackKeyGSharp, "black key G#", 27, 314, 1, 314 },
    { SkinImage::blackKeyASharp, "black key A#", 27, 314, 1, 314 },
    { SkinImage::panelBackground, "main panel background", 1065, 752, 1, 752 },
    { SkinImage::cheatSheet, "cheat sheet", 2110, 2100, 1, 2100 },
    { SkinImage::aboutPicture, "about picture", 1056, 400, 1, 400 },
    { SkinImage::honeycombTile, "honeycomb tile", 1180, 196, 1, 196 },
    { SkinImage::deleteTarget, "delete target", 290, 93, 1, 93 },
    { SkinImage::padlockOpen, "open padlock", 480, 416, 1, 416 },
    { SkinImage::padlockClosed, "closed padlock", 480, 416, 1, 416 },
};

// Fingerprints an image's pixel bytes so that identical pictures give equal keys in
// NoTwoNamesShareAPicture.
juce::uint64 pixelHash (const juce::Image& image)
{
    // FNV-1a over every pixel row.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // The standard 64-bit FNV-1a starting value; each byte is XORed in and then multiplied by the
    // FNV prime.
    juce::uint64 hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = pixels.getLinePointer (y);
        // Only width × pixelStride bytes are hashed per row, so any padding up to the line stride
        // cannot make equal pictures differ.
        for (int i = 0; i < pixels.width * pixels.pixelStride; ++i)
            hash = (hash ^ row[i]) * 0x100000001b3ull;
    }
    return hash;
}

// Each test constructs and destroys the fixture, so the GUI initialiser is set up before each test
// and torn down after it.
class SkinImagesTest : public ::testing::Test
{
    // The image cache runs a timer.
    juce::ScopedJuceInitialiser_GUI juce;
};
}

TEST_F (SkinImagesTest, EveryImageDecodesAtItsSizeWithWholeFrames)
{
    // A SkinImage added without a row in the table fails here, before the loop reports anything
    // else.
    ASSERT_EQ (std::size (expectedImages), (size_t) numSkinImages);

    for (const auto& expected : expectedImages)
    {
        // Adds the image's name to every failure reported in this iteration.
        SCOPED_TRACE (expected.name);
        const auto image = getSkinImage (expected.image);
        // ASSERT leaves the test at the first image that fails to decode, because its size checks
        // would mean nothing.
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.width);
        EXPECT_EQ (image.getHeight(), expected.height);
        EXPECT_EQ (getSkinImageFrameCount (expected.image), expected.frames);
        // Integer division drops any remainder, so this checks the frame height rather than an
        // even split; for example the lamp gives 20 / 2 = 10.
        EXPECT_EQ (image.getHeight() / expected.frames, expected.frameHeight);
    }
}

TEST_F (SkinImagesTest, NoTwoNamesShareAPicture)
{
    // A copied line in the name table would hand one control another's picture.
    std::map<juce::uint64, const char*> seen;
    for (const auto& expected : expectedImages)
    {
        // When emplace finds the hash already present, `it` points to the earlier entry, so the
        // message names the first image with those pixels.
        const auto [it, inserted] = seen.emplace (pixelHash (getSkinImage (expected.image)), expected.name);
        EXPECT_TRUE (inserted) << expected.name << " has the same pixels as " << it->second;
    }
}

TEST_F (SkinImagesTest, TypefacesLoadFromTheEmbeddedFonts)
{
    // Runs the same checks on the regular and the bold face, each paired with the style name it
    // must report.
    for (const auto& [face, style] : { std::pair { getSkinTypeface(), juce::String ("Book") },
                                       std::pair { getSkinBoldTypeface(), juce::String ("Bold") } })
    {
        // A missing face ends the test here, before it is dereferenced.
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), "DejaVu Sans");
        EXPECT_EQ (face->getStyle(), style);

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // Exactly one glyph for "K" and a non-empty outline show that the face has outline data
        // for a plain letter, not just a name.
        face->getGlyphPositions ("K", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1);
        juce::Path outline;
        face->getOutlineForGlyph (glyphs[0], outline);
        EXPECT_FALSE (outline.isEmpty());
    }
}
