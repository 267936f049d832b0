#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// Every image of the skin: its file, its exact size and frame count, and the
// function that draws it.
namespace skin
{
struct SkinImageSpec
{
    const char* fileName;
    int width;
    int height;
    int frames;
    std::function<juce::Image()> draw;
};

const std::vector<SkinImageSpec>& skinCatalogue();
const SkinImageSpec* findSpec (const juce::String& fileName);
}
