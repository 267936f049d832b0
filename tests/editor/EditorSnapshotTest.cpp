/*
 * Opens the editor at its default size, captures it as an RGB image and compares it pixel by pixel
 * with a stored PNG against two tolerances. With the update flag set, it writes the capture as the
 * new reference and skips the comparison. When the comparison fails, it writes the capture to the
 * working directory instead.
 */
#include "EditorFixture.h"

#include <cstdlib>

namespace korvane::test
{

// The whole editor at the Normal size, against a committed picture. Rendering may
// differ slightly between machines (font hinting, resampling), so the comparison
// allows small differences; KORVANE_UPDATE_SNAPSHOTS=1 rewrites the reference.
using EditorSnapshot = EditorFixture;

static bool updatingReferences()
{
    const char* flag = std::getenv ("KORVANE_UPDATE_SNAPSHOTS");
    // Only the exact value 1 turns updating on; any other value, or an unset variable, leaves it
    // off.
    return flag != nullptr && juce::String (flag) == "1";
}

struct ImageDifference
{
    double meanAbsolute = 0.0;      // per channel, 0..255
    double fractionOver32 = 0.0;    // of pixels with a channel off by more than 32
};

// Both images must have the same size, because only a's dimensions are walked; the caller checks
// this first. Example: two pixels, one off by 30 in red only, give sum 30, meanAbsolute 30 / 6 =
// 5, and no pixel over 32.
static ImageDifference compare (const juce::Image& a, const juce::Image& b)
{
    ImageDifference d;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    int over = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
            const int dr = std::abs (ca.getRed() - cb.getRed()), dg = std::abs (ca.getGreen() - cb.getGreen()),
                      db = std::abs (ca.getBlue() - cb.getBlue());
            sum += dr + dg + db;
            // A pixel counts once, however many of its channels exceed 32.
            over += juce::jmax (dr, dg, db) > 32 ? 1 : 0;
        }
    const double pixels = (double) a.getWidth() * a.getHeight();
    d.meanAbsolute = sum / (3.0 * pixels);
    d.fractionOver32 = over / pixels;
    return d;
}

TEST_F (EditorSnapshot, NormalSizeMatchesTheReference)
{
    openEditor();
    pumpMessages (200);
    // Converting to RGB drops alpha, so both images are compared in the same format.
    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds()).convertedToFormat (juce::Image::RGB);
    ASSERT_EQ (shot.getBounds(), juce::Rectangle<int> (958, 676));

    const juce::File reference = juce::File (KORVANE_EDITOR_REFERENCES).getChildFile ("editor-normal.png");

    if (updatingReferences())
    {
        reference.getParentDirectory().createDirectory();
        // Deleted first because a JUCE FileOutputStream on an existing file writes at its end
        // rather than replacing it.
        reference.deleteFile();
        juce::FileOutputStream out (reference);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
        GTEST_SKIP() << "reference rewritten: " << reference.getFullPathName();
    }

    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (expected.isValid()) << "missing " << reference.getFullPathName();
    ASSERT_EQ (expected.getBounds(), shot.getBounds());

    const auto d = compare (shot, expected.convertedToFormat (juce::Image::RGB));
    EXPECT_LT (d.meanAbsolute, 1.5);
    // At 958 by 676 pixels, one percent is about 6476 pixels.
    EXPECT_LT (d.fractionOver32, 0.01);

    // On failure, leave the picture beside the build for a look.
    if (HasFailure())
    {
        juce::File actual = juce::File::getCurrentWorkingDirectory().getChildFile ("editor-normal-actual.png");
        // Deleted for the same reason, so a second failure does not append to an earlier picture.
        actual.deleteFile();
        juce::FileOutputStream out (actual);
        juce::PNGImageFormat().writeImageToStream (shot, out);
    }
}

} // namespace korvane::test
