/*
 * Puts three centred, read-only labels into a fixed 600 x 400 box; their texts are put together
 * once in the constructor, and painting only fills the background.
 */
#include "designer/dialogs/About.h"
#include "platform/TranslationTable.h"

namespace AboutBoxParts
{
    // The year the maker's copyright begins.
    constexpr int firstCopyrightYear = 2014;

    void SetUp (juce::Label& label, const char* name, const juce::String& text, float height,
                juce::Rectangle<int> bounds)
    {
        label.setName (name);
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (height, juce::Font::plain).withTypefaceStyle ("Regular"));
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false, false, false);
        label.setBounds (bounds);
    }
}

About::About()
{
    using namespace AboutBoxParts;
    const auto line = Translate ("copyright") + " " + juce::String (juce::CharPointer_UTF8 ("\xc2\xa9")) + " "
                      + juce::String (firstCopyrightYear) + "-" + juce::String (juce::Time::getCurrentTime().getYear())
                      + " Zorvik Audio";
    SetUp (title, "trellane label", Translate ("Ombrix Trellane"), 24.0f, { 0, 32, 400, 32 });
    SetUp (copyright, "copyright label", line, 15.0f, { 0, 120, 400, 24 });
    SetUp (version, "version label", Translate ("version") + " " + programVersion, 15.0f, { 0, 88, 400, 24 });
    addAndMakeVisible (title);
    addAndMakeVisible (copyright);
    addAndMakeVisible (version);
    setSize (600, 400);
}

void About::paint (juce::Graphics& g)
{
    auto& lookAndFeel = getLookAndFeel();
    // The id is tested first because findColour asserts in debug builds on a colour that was not
    // registered; dark grey stands in.
    g.fillAll (lookAndFeel.isColourSpecified (0x103e800) ? lookAndFeel.findColour (0x103e800) : juce::Colour (0xff282828));
}
