#pragma once

#include "platform/JuceIncludes.h"

class OmbrixKeyboard;

// The flat bar slider of the keyboard window's velocity, bend and modulation
// controls: a yellow bar on black, growing from the left or, when bipolar,
// from the centre pixel.
class YellowSlider : public juce::Slider
{
public:
    YellowSlider (const juce::String& componentName, bool isBipolar);
    ~YellowSlider() override;

    void paint (juce::Graphics& g) override;

    // The bar's rectangle for the current value, inside a slider of the
    // given size (kept apart from painting so that its geometry can be read).
    juce::Rectangle<int> GetBarBounds (int width, int height) const;

    bool bipolar = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YellowSlider)
};

// Carries the on-screen keyboard below a label strip: the octave names and a
// yellow band over the keys the computer keyboard plays.
class SpecialQJXFrame : public juce::Component
{
public:
    SpecialQJXFrame (OmbrixKeyboard* keyboardInFrame, const juce::Font& labelFont);
    ~SpecialQJXFrame() override;

    void paint (juce::Graphics& g) override;

    OmbrixKeyboard* keyboard = nullptr;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpecialQJXFrame)
};

// The keyboard window's flat horizontal scroll bar: dark track, yellow thumb,
// arrow buttons of 2 pixels.
class QJXScrollbarLF : public juce::LookAndFeel_V2
{
public:
    QJXScrollbarLF() = default;

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getScrollbarButtonSize (juce::ScrollBar& bar) override;
};
