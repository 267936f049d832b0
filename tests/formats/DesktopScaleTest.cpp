/*
 * Builds XSETTINGS byte blocks in either byte order and checks that findXSettingsInteger returns
 * an integer only for an exact name match of integer type, and nothing for truncated, overstated
 * or null input. SettingsBlock writes a four-byte order marker, a serial and a settings count,
 * then appends settings through head, which rewrites the count after each one so the block stays
 * consistent between appends. find hands the bytes, optionally shortened from the end, to the
 * parser.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DesktopScale.h"

using korvane::standalone::findXSettingsInteger;

namespace
{

/** An XSETTINGS block as a settings manager writes it, in either byte order. */
struct SettingsBlock
{
    bool bigEndian = false;
    std::vector<unsigned char> bytes;
    std::uint32_t count = 0;

    explicit SettingsBlock (bool big) : bigEndian (big)
    {
        // The first byte marks the byte order, 1 for big-endian and 0 for little-endian, followed
        // by three pad bytes.
        bytes = { (unsigned char) (big ? 1 : 0), 0, 0, 0 };
        put32 (7);  // serial
        put32 (0);  // number of settings, counted below
    }

    void put16 (std::uint16_t v)
    {
        if (bigEndian) bytes.insert (bytes.end(), { (unsigned char) (v >> 8), (unsigned char) v });
        else           bytes.insert (bytes.end(), { (unsigned char) v, (unsigned char) (v >> 8) });
    }

    void put32 (std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back ((unsigned char) (v >> (bigEndian ? 24 - 8 * i : 8 * i)));
    }

    void putPadded (const std::string& text)
    {
        bytes.insert (bytes.end(), text.begin(), text.end());
        // Pads with zeros to the next multiple of four, so a block of 22 bytes grows to 24 and one
        // of 24 stays at 24.
        bytes.resize ((bytes.size() + 3) & ~(size_t) 3, 0);
    }

    SettingsBlock& head (int type, const std::string& name)
    {
        // Each setting starts with its type byte and one unused byte.
        bytes.insert (bytes.end(), { (unsigned char) type, 0 });
        put16 ((std::uint16_t) name.size());
        putPadded (name);
        put32 (1); // last change
        ++count;

        // The count at offsets 8 to 11 is rewritten in the block's own byte order, so a block is
        // valid after every append.
        for (int i = 0; i < 4; ++i)
            bytes[8 + (size_t) i] = (unsigned char) (count >> (bigEndian ? 24 - 8 * i : 8 * i));

        return *this;
    }

    SettingsBlock& integer (const std::string& name, std::int32_t v) { head (0, name).put32 ((std::uint32_t) v); return *this; }
    SettingsBlock& text (const std::string& name, const std::string& v) { head (1, name).put32 ((std::uint32_t) v.size()); putPadded (v); return *this; }
    // A colour value is four 16-bit channels, eight bytes in all.
    SettingsBlock& colour (const std::string& name) { head (2, name); for (int i = 0; i < 4; ++i) put16 (0xffff); return *this; }

    // cut drops that many bytes from the end of the block.
    std::optional<int> find (const char* name, size_t cut = 0) const
    {
        return findXSettingsInteger (bytes.data(), bytes.size() - cut, name);
    }
};

constexpr const char* scaling = "Gdk/WindowScalingFactor";

} // namespace

// The scaling factor is found among other settings of every type, in both byte orders.
TEST (DesktopScale, FindsTheScalingFactorAmongOtherSettings)
{
    for (bool big : { false, true })
    {
        SettingsBlock block (big);
        block.text ("Net/ThemeName", "Adwaita").colour ("Gtk/Colour").integer ("Xft/DPI", 196608).integer (scaling, 2);

        EXPECT_EQ (block.find (scaling), 2) << (big ? "big-endian" : "little-endian");
        EXPECT_EQ (block.find ("Xft/DPI"), 196608);
        EXPECT_EQ (block.find ("Gdk/Window"), std::nullopt) << "a prefix is not the name";
        EXPECT_EQ (block.find ("Net/ThemeName"), std::nullopt) << "a string is no integer";
    }
}

// A block cut anywhere, or one that claims more settings than it holds, gives
// nothing and is never read past its end (the sanitizer builds check that).
TEST (DesktopScale, CutOrOverstatedBlocksGiveNothing)
{
    SettingsBlock block (false);
    block.text ("Net/ThemeName", "Adwaita").integer (scaling, 2);

    // Every truncation from one byte up to all but the first byte must fail.
    for (size_t cut = 1; cut < block.bytes.size(); ++cut)
        EXPECT_EQ (block.find (scaling, cut), std::nullopt) << "cut by " << cut;

    SettingsBlock overstated (false);
    overstated.integer ("Xft/DPI", 1);
    // Sets the low byte of the little-endian count to 255 while only one setting follows.
    overstated.bytes[8] = 0xff;
    EXPECT_EQ (overstated.find (scaling), std::nullopt);
    EXPECT_EQ (findXSettingsInteger (nullptr, 0, scaling), std::nullopt);
}
