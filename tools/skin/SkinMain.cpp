// korvane-skin-generator: draws the editor's skin images into a folder.
//
//   korvane-skin-generator OUTPUT_FOLDER             writes every PNG of the skin
//   korvane-skin-generator --preview OUTPUT_FOLDER   writes composites of the panel with its
//                                                    controls at the editor's sizes, for looking
//   korvane-skin-generator --icon OUTPUT_FOLDER      writes the application's icon

#include "KnobArt.h"
#include "SkinCatalogue.h"
#include "SkinPreview.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
// The old file is deleted first because a JUCE FileOutputStream opened on an existing file writes
// from its end instead of truncating it.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

// Draws each catalogue entry in order and stops at the first failure with exit code 1. Files
// written before the failure are left in place.
int writeSkin (const juce::File& folder)
{
    for (auto& entry : skin::skinCatalogue())
    {
        const auto image = entry.draw();
        // Only width and height are compared against the entry, not the frame count. A mismatch is
        // reported and nothing is written for that entry.
        if (image.getWidth() != entry.width || image.getHeight() != entry.height)
        {
            std::cerr << entry.fileName << ": drawn at " << image.getWidth() << " x " << image.getHeight()
                      << " instead of " << entry.width << " x " << entry.height << "\n";
            return 1;
        }
        if (! writePng (image, folder.getChildFile (entry.fileName)))
        {
            std::cerr << "cannot write " << folder.getChildFile (entry.fileName).getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}

int writePreviews (const juce::File& folder)
{
    // Each scale names its file in percent: 0.6 gives preview_60.png and 2.0 gives
    // preview_200.png.
    for (auto scale : { 0.6f, 0.9f, 1.1f, 2.0f })
    {
        const auto file = folder.getChildFile ("preview_" + juce::String (juce::roundToInt (scale * 100.0f)) + ".png");
        if (! writePng (skin::renderPreview (scale), file))
            return 1;
        std::cout << file.getFullPathName() << "\n";
    }
    // Rectangles in panel coordinates of the 1065 x 752 composite, each cropped and enlarged 2.5
    // times. For example, detail_keys comes out 330 x 2.5 = 825 pixels wide.
    const std::pair<const char*, juce::Rectangle<int>> details[] = {
        { "detail_keys", { 30, 530, 330, 175 } },
        { "detail_head_right", { 740, 30, 320, 150 } },
        { "detail_osc", { 0, 180, 540, 340 } },
        { "detail_filter_env", { 520, 180, 545, 340 } },
        { "detail_head_left", { 0, 0, 420, 190 } },
        { "detail_lamps", { 800, 290, 120, 210 } },
    };
    for (auto& [name, area] : details)
        if (! writePng (skin::renderPreviewDetail (2.5f, area), folder.getChildFile (juce::String (name) + ".png")))
            return 1;
    // The && chain short-circuits, so one failed write skips the images after it. Any failure
    // returns 1, and unlike writeSkin this path prints no message.
    return writePng (skin::renderStripSheet (3.0f), folder.getChildFile ("strips.png"))
                   && writePng (skin::renderAboutScreen(), folder.getChildFile ("about_screen.png"))
                   && writePng (skin::renderCheatSheetAsShown(), folder.getChildFile ("cheat_sheet_shown.png"))
               ? 0 : 1;
}

// Writes one 256-pixel icon under a fixed file name.
int writeIcon (const juce::File& folder)
{
    const auto file = folder.getChildFile ("korvane-bis.png");
    if (! writePng (skin::drawApplicationIcon (256), file))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
}

int main (int argc, char** argv)
{
    // A mode is read only when there are three arguments. With two, argv[1] is the folder itself.
    const juce::String mode (argc == 3 ? argv[1] : "");
    const bool preview = mode == "--preview";
    const bool icon = mode == "--icon";
    // Accepts exactly one folder, optionally preceded by one of the two flags. Anything else
    // returns 2, which keeps usage errors apart from file errors, which return 1.
    if (! (argc == 2 || (argc == 3 && (preview || icon))))
    {
        std::cerr << "usage: korvane-skin-generator [--preview | --icon] OUTPUT_FOLDER\n";
        return 2;
    }

    // argv[argc - 1] is always the folder. A relative path is resolved against the working
    // directory; getChildFile keeps an absolute path as it is.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]));
    // createDirectory also succeeds when the folder already exists, so running again into the same
    // folder overwrites files there.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    if (icon)
        return writeIcon (folder);
    return preview ? writePreviews (folder) : writeSkin (folder);
}
