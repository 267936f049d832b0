#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvane
{

/** A control's frames stacked vertically in one image, the first at the top. The
    frame height is the image height divided by the frame count (a remainder at the
    bottom is never shown); an empty image gives frames of size 0. */
struct ImageStrip
{
    ImageStrip() = default;
    ImageStrip (const juce::Image& stripImage, int frames) noexcept
        : image (stripImage), numFrames (juce::jmax (1, frames)),
          frameWidth (stripImage.getWidth()), frameHeight (stripImage.getHeight() / numFrames)
    {
    }

    juce::Rectangle<int> frameArea (int frame) const noexcept
    {
        return { 0, juce::jlimit (0, numFrames - 1, frame) * frameHeight, frameWidth, frameHeight };
    }

    /** Draws frame into area, scaled to fit it exactly. */
    void draw (juce::Graphics& g, int frame, juce::Rectangle<int> area) const
    {
        if (! image.isValid() || frameHeight <= 0)
            return;

        const auto src = frameArea (frame);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     src.getX(), src.getY(), src.getWidth(), src.getHeight());
    }

    juce::Image image;
    int numFrames = 1;
    int frameWidth = 0, frameHeight = 0;
};

} // namespace korvane
