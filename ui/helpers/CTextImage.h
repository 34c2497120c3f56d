#pragma once

#include "platform/JuceIncludes.h"

#include <memory>
#include <unordered_map>
#include <vector>

//==============================================================================
// One line of text in a row that is painted again and again with the same
// words: a list row, a variable's name or type. The software renderer builds
// and clips an edge table for every glyph at every paint, which made the
// rows' text the larger part of painting the debugger's lists; here the
// glyphs are drawn once into a transparent image no bigger than the text and
// each paint copies the image. A change of text, font, colour, area or
// justification draws the image again, so what is shown is what
// juce::Graphics::drawText (text, area, justification, true) shows.
//
// Message thread only, like the component that paints it.
class CTextImage
{
public:
    // Draws with the context's current font in `colour`, which the context
    // keeps afterwards as setColour would.
    void Draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
               juce::Colour colour);

    // Lets go of the image (a row that scrolled out of sight keeps none).
    void Release();

private:
    bool Matches (const juce::String& text, const juce::Font& font, juce::Colour colour, juce::Rectangle<int> area,
                  juce::Justification justification) const;

    juce::Image image;
    juce::Point<int> origin;   // of the image, where the area is
    juce::String drawnText;
    juce::Font drawnFont;
    juce::Colour drawnColour;
    juce::Rectangle<int> drawnArea;
    juce::Justification drawnJustification { juce::Justification::left };
    bool empty = true;   // the text draws nothing (all blank, or clipped away)
};

//==============================================================================
// Text images shared by the rows of one view that may have any number of
// rows (a variables tree with an array of thousands opened): at most
// `capacity` texts keep their images, the ones drawn longest ago give theirs
// up first, so scrolling through many rows does not keep a picture of each.
class CTextImageCache
{
public:
    explicit CTextImageCache (size_t capacity = 256);

    // As CTextImage::Draw.
    void Draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
               juce::Colour colour);

    size_t GetNumImages() const { return entries.size(); }
    // Whether the image of this text, drawn so, is kept.
    bool HoldsImage (const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
                     juce::Colour colour) const;

private:
    struct TEntry
    {
        CTextImage image;
        juce::String text;
        juce::Rectangle<int> area;
        juce::Colour colour;
        int justification = 0;
        juce::uint64 lastUse = 0;
    };

    static juce::uint64 KeyOf (const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
                               juce::Colour colour);
    TEntry* Find (const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
                  juce::Colour colour) const;

    const size_t capacity;
    juce::uint64 uses = 0;
    std::unordered_multimap<juce::uint64, std::unique_ptr<TEntry>> entries;
};
