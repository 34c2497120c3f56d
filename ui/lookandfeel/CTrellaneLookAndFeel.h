#pragma once

#include "platform/JuceIncludes.h"
#include "host/ui/OmbrixLookAndFeel.h"
#include <functional>

// A title-bar button of a designer document window: a glyph shape drawn over
// the title-bar background, a second shape while toggled on.
// (The framework button already carries a settable tooltip.)
class TrellaneLookAndFeel_DocumentWindowButton : public juce::Button
{
public:
    TrellaneLookAndFeel_DocumentWindowButton (const juce::String& name, juce::Colour colour,
                                              const juce::Path& normalShape, const juce::Path& toggledShape);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Colour colour;
    juce::Path normalShape, toggledShape;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrellaneLookAndFeel_DocumentWindowButton)
};

// The designer's look and feel: the host look and feel with the designer's
// colour table, the refreshed default list appearance, its own text buttons,
// combo boxes, window title bars and buttons, tab widths and property rows.
// Made once by the main controller and installed as the default. Message thread only.
class CTrellaneLookAndFeel : public OmbrixLookAndFeel
{
public:
    enum ColourIds
    {
        titleBarButtonBackgroundColourId = 0x103e802,
        dialogTitleBarColourId = 0x103e801,
        closeButtonColourId = 0x103e803,
        comboFocusOutlineColourId = 0x103e806,
        propertyRowBackgroundColourId = 0x1008308,
        propertySeparatorColourId = 0x1008309,
        treeTextColourId = 0x420be401,
        treeSelectedTextColourId = 0x420be402,
        treeDisabledTextColourId = 0x420be403
    };

    CTrellaneLookAndFeel();
    ~CTrellaneLookAndFeel() override;

    // Tells whether a button is a pane title bar's bonus text button (whose
    // disabled state keeps its normal outline and greys its text). Unset: none is.
    static std::function<bool (const juce::Button&)>& IsTitleBarBonusButtonHook();
    // Tells whether a property row paints the designer's own row background
    // (rather than the framework's). Unset: no row does.
    static std::function<bool (const juce::PropertyComponent&)>& UsesDesignerRowBackgroundHook();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool over, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool over, bool down) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawPropertyComponentBackground (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;

    // The drop-down arrow pictures: 0 normal, 1 hover, 2 pushed (29 x 29).
    juce::Image comboArrowImages[3];
    int comboArrowWidth = 29, comboArrowHeight = 29;

    // Draws arrow state into the rectangle, scaled.
    void DrawComboArrow (juce::Graphics&, int state, juce::Rectangle<int> area) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTrellaneLookAndFeel)
};
