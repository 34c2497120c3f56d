#include "designer/controls/ControlPictures.h"
#include <gtest/gtest.h>

// A control's picture bytes come from the author's files and from projects:
// drawings that would send the framework's SVG reader into endless recursion
// (nested too deep, or linking back to themselves) are refused, not drawn.
TEST (ControlPictures, DecodeMeasuresGoodDrawingsAndRefusesOnesThatRecurse)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String head ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"30\" height=\"12\">");
    struct Case { const char* what; juce::String text; bool decodes; };
    const Case cases[] = {
        { "a plain drawing", head + "<rect width=\"30\" height=\"12\"/></svg>", true },
        { "nested 20,000 levels", head + juce::String::repeatedString ("<g>", 20000) + juce::String::repeatedString ("</g>", 20000) + "</svg>", false },
        { "a use of itself", head + "<use id=\"u\" xlink:href=\"#u\"/></svg>", false },
    };
    for (const auto& c : cases)
    {
        int width = -1, height = -1;
        EXPECT_EQ (ControlPictures::Decode (juce::MemoryBlock (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()), width, height), c.decodes) << c.what;
        EXPECT_EQ (width, c.decodes ? 30 : 0) << c.what;
        EXPECT_EQ (height, c.decodes ? 12 : 0) << c.what;
    }
}
