/*
 * Holds the single table of skin images. Each entry pairs an output file name with the width,
 * height and frame count the image must have, and with a function that draws it. The table is
 * built on the first call to skinCatalogue and lives until the program ends. findSpec searches
 * that table by file name and returns a pointer into it. Drawings that take a parameter, such as
 * the switch knobs, slide switches, keys and padlocks, are wrapped in lambdas so that every entry
 * shares the same no-argument draw signature.
 */
#include "SkinCatalogue.h"

#include "KeyArt.h"
#include "KnobArt.h"
#include "PanelArt.h"
#include "SheetArt.h"
#include "SwitchArt.h"

namespace skin
{
const std::vector<SkinImageSpec>& skinCatalogue()
{
    // Function-local static, so the vector is built once and the references and pointers handed
    // out stay valid for the rest of the run. For the uniform strips the height is the frame
    // height times the frame count: 38 x 91 = 3458 for the standard knob, and 143 x 8 = 1144 for
    // the voices knob.
    static const std::vector<SkinImageSpec> catalogue {
        { "knob_standard.png", 38, 3458, 91, drawStandardKnobStrip },
        { "knob_3_positions.png", 38, 114, 3, [] { return drawSwitchKnobStrip (3); } },
        { "knob_5_positions.png", 38, 190, 5, [] { return drawSwitchKnobStrip (5); } },
        { "knob_6_positions.png", 38, 228, 6, [] { return drawSwitchKnobStrip (6); } },
        { "quality_switch.png", 96, 172, 3, drawQualitySwitchStrip },
        { "knob_voices.png", 143, 1144, 8, drawVoicesKnobStrip },
        { "knob_velocity.png", 143, 1430, 10, drawVelocityKnobStrip },
        { "slider_thumb.png", 10, 20, 1, drawSliderThumb },
        { "presence_switch.png", 22, 92, 2, drawPresenceSwitchStrip },
        { "slide_switch_synclfo.png", 54, 21, 2, [] { return drawSlideSwitchStrip ("SYNC"); } },
        { "slide_switch_filtersmooth.png", 54, 21, 2, [] { return drawSlideSwitchStrip ("SMOOTH"); } },
        { "slide_switch_filterkt.png", 54, 21, 2, [] { return drawSlideSwitchStrip ("KEY"); } },
        { "slide_switch_glideauto.png", 54, 21, 2, [] { return drawSlideSwitchStrip ("LEGATO"); } },
        { "lamp.png", 10, 20, 2, drawLampStrip },
        { "key_white_c.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::c); } },
        { "key_white_d.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::d); } },
        { "key_white_e.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::e); } },
        { "key_white_f.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::f); } },
        { "key_white_g.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::g); } },
        { "key_white_a.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::a); } },
        { "key_white_b.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::b); } },
        { "key_white_top_c.png", 41, 508, 1, [] { return drawWhiteKey (WhiteKey::topC); } },
        { "key_black_c_sharp.png", 27, 314, 1, [] { return drawBlackKey (BlackKey::cSharp); } },
        { "key_black_d_sharp.png", 27, 314, 1, [] { return drawBlackKey (BlackKey::dSharp); } },
        { "key_black_f_sharp.png", 27, 314, 1, [] { return drawBlackKey (BlackKey::fSharp); } },
        { "key_black_g_sharp.png", 27, 314, 1, [] { return drawBlackKey (BlackKey::gSharp); } },
        { "key_black_a_sharp.png", 27, 314, 1, [] { return drawBlackKey (BlackKey::aSharp); } },
        { "panel_background.png", 1065, 752, 1, drawPanelBackground },
        { "cheat_sheet.png", 2110, 2100, 1, drawCheatSheet },
        { "about_picture.png", 1056, 400, 1, drawAboutPicture },
        { "honeycomb_tile.png", 1180, 196, 1, drawHoneycombTile },
        { "delete_target.png", 290, 93, 1, drawDeleteTarget },
        { "padlock_open.png", 480, 416, 1, [] { return drawPadlock (true); } },
        { "padlock_closed.png", 480, 416, 1, [] { return drawPadlock (false); } },
    };
    return catalogue;
}

// Linear search by exact string comparison over the whole table. It returns the first entry whose
// name matches, or nullptr when no entry has that name.
const SkinImageSpec* findSpec (const juce::String& fileName)
{
    for (auto& entry : skinCatalogue())
        if (fileName == entry.fileName)
            return &entry;
    return nullptr;
}
}
