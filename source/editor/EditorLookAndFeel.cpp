#include "EditorLookAndFeel.h"

#include "SkinImages.h"

namespace korvane
{

namespace
{
    class EmbeddedFontLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
        {
            if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
                if (auto face = font.isBold() ? getSkinBoldTypeface() : getSkinTypeface())
                    return face;

            return juce::LookAndFeel_V4::getTypefaceForFont (font);
        }
    };
}

// One look-and-feel for all open editors of the process; it stays the default
// until the last of them closes.
struct EditorTypefaceScope::Shared
{
    Shared()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~Shared()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    EmbeddedFontLookAndFeel lookAndFeel;
};

EditorTypefaceScope::EditorTypefaceScope() = default;
EditorTypefaceScope::~EditorTypefaceScope() = default;

} // namespace korvane
