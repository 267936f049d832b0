/*
 * Resolves each SkinImage to its embedded PNG bytes and frame count in one switch, which both
 * getSkinImage and getSkinImageFrameCount call. Images are decoded through juce::ImageCache, and
 * the two DejaVu typefaces are built from embedded font data once each and then shared.
 */
#include "SkinImages.h"

#include "KorvaneSkin.h"

namespace
{
// One embedded picture: the byte pointer and length from KorvaneSkin, and how many frames are
// stacked in it.
struct EmbeddedImage
{
    const char* data;
    int size;
    int frames;
};

// Frame counts live beside the data, e.g. 91 for the standard knob and 1 for each key, so callers
// need only the enum value.
EmbeddedImage embeddedImage (SkinImage image)
{
    using namespace KorvaneSkin;
    switch (image)
    {
        case SkinImage::standardKnob:              return { knob_standard_png, knob_standard_pngSize, 91 };
        case SkinImage::threePositionKnob:         return { knob_3_positions_png, knob_3_positions_pngSize, 3 };
        case SkinImage::fivePositionKnob:          return { knob_5_positions_png, knob_5_positions_pngSize, 5 };
        case SkinImage::sixPositionKnob:           return { knob_6_positions_png, knob_6_positions_pngSize, 6 };
        case SkinImage::qualitySwitch:             return { quality_switch_png, quality_switch_pngSize, 3 };
        case SkinImage::voicesKnob:                return { knob_voices_png, knob_voices_pngSize, 8 };
        case SkinImage::velocityKnob:              return { knob_velocity_png, knob_velocity_pngSize, 10 };
        case SkinImage::sliderThumb:               return { slider_thumb_png, slider_thumb_pngSize, 1 };
        case SkinImage::presenceSwitch:            return { presence_switch_png, presence_switch_pngSize, 2 };
        case SkinImage::slideSwitchSyncLfo:        return { slide_switch_synclfo_png, slide_switch_synclfo_pngSize, 2 };
        case SkinImage::slideSwitchFilterSmooth:   return { slide_switch_filtersmooth_png, slide_switch_filtersmooth_pngSize, 2 };
        case SkinImage::slideSwitchFilterKeyTrack: return { slide_switch_filterkt_png, slide_switch_filterkt_pngSize, 2 };
        case SkinImage::slideSwitchGlideAuto:      return { slide_switch_glideauto_png, slide_switch_glideauto_pngSize, 2 };
        case SkinImage::lamp:                      return { lamp_png, lamp_pngSize, 2 };
        case SkinImage::whiteKeyC:                 return { key_white_c_png, key_white_c_pngSize, 1 };
        case SkinImage::whiteKeyD:                 return { key_white_d_png, key_white_d_pngSize, 1 };
        case SkinImage::whiteKeyE:                 return { key_white_e_png, key_white_e_pngSize, 1 };
        case SkinImage::whiteKeyF:                 return { key_white_f_png, key_white_f_pngSize, 1 };
        case SkinImage::whiteKeyG:                 return { key_white_g_png, key_white_g_pngSize, 1 };
        case SkinImage::whiteKeyA:                 return { key_white_a_png, key_white_a_pngSize, 1 };
        case SkinImage::whiteKeyB:                 return { key_white_b_png, key_white_b_pngSize, 1 };
        case SkinImage::whiteKeyTopC:              return { key_white_top_c_png, key_white_top_c_pngSize, 1 };
        case SkinImage::blackKeyCSharp:            return { key_black_c_sharp_png, key_black_c_sharp_pngSize, 1 };
        case SkinImage::blackKeyDSharp:            return { key_black_d_sharp_png, key_black_d_sharp_pngSize, 1 };
        case SkinImage::blackKeyFSharp:            return { key_black_f_sharp_png, key_black_f_sharp_pngSize, 1 };
        case SkinImage::blackKeyGSharp:            return { key_black_g_sharp_png, key_black_g_sharp_pngSize, 1 };
        case SkinImage::blackKeyASharp:            return { key_black_a_sharp_png, key_black_a_sharp_pngSize, 1 };
        case SkinImage::panelBackground:           return { panel_background_png, panel_background_pngSize, 1 };
        case SkinImage::cheatSheet:                return { cheat_sheet_png, cheat_sheet_pngSize, 1 };
        case SkinImage::aboutPicture:              return { about_picture_png, about_picture_pngSize, 1 };
        case SkinImage::honeycombTile:             return { honeycomb_tile_png, honeycomb_tile_pngSize, 1 };
        case SkinImage::deleteTarget:              return { delete_target_png, delete_target_pngSize, 1 };
        case SkinImage::padlockOpen:               return { padlock_open_png, padlock_open_pngSize, 1 };
        case SkinImage::padlockClosed:             return { padlock_closed_png, padlock_closed_pngSize, 1 };
    }
    // Every enumerator has its own case, so this is reached only by a value outside the enum: null
    // data, zero size, one frame.
    return { nullptr, 0, 1 };
}

// Builds a typeface from font bytes held in memory, read straight from the embedded arrays.
juce::Typeface::Ptr loadTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}
}

juce::Image getSkinImage (SkinImage image)
{
    const auto embedded = embeddedImage (image);
    // Null data comes only from the fallback case and yields an empty Image with no decode
    // attempt.
    if (embedded.data == nullptr)
        return {};
    // ImageCache keys on the data pointer, so repeated calls reuse the decoded image while it
    // stays cached.
    return juce::ImageCache::getFromMemory (embedded.data, embedded.size);
}

// Needs no decoding; the count comes straight from the switch.
int getSkinImageFrameCount (SkinImage image)
{
    return embeddedImage (image).frames;
}

juce::Typeface::Ptr getSkinTypeface()
{
    // A function-local static is built once, on the first call, even with threads racing, and
    // later calls return the same typeface.
    static const auto face = loadTypeface (KorvaneSkin::DejaVuSans_ttf, KorvaneSkin::DejaVuSans_ttfSize);
    return face;
}

juce::Typeface::Ptr getSkinBoldTypeface()
{
    // Same one-time construction as the regular face, from the bold font data.
    static const auto face = loadTypeface (KorvaneSkin::DejaVuSansBold_ttf, KorvaneSkin::DejaVuSansBold_ttfSize);
    return face;
}
