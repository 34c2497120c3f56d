#pragma once

#include "platform/JuceIncludes.h"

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
