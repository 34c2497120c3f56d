#pragma once

#include "runtime/controls/OmbrixComponent.h"

// The look of the runtime scroll bar: a flat background and a rounded thumb
// that brightens under the mouse.
class OmbrixScrollbarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OmbrixScrollbarLookAndFeel() = default;

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override { return 8; }

    float thumbCornerSize = 4.0f;
};

// The scroll bar a Java module puts on its panel. It keeps the framework's
// dragging and reports every mouse event to the Java peer.
class OmbrixScrollbar : public juce::ScrollBar,
                        public OmbrixComponent
{
public:
    OmbrixScrollbar (OmbrixObjects* globals, bool vertical);
    ~OmbrixScrollbar() override;

    juce::String GetSkinType() override { return "scrollbar"; }
    void ReleaseSkinAndDelete() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    OmbrixScrollbarLookAndFeel& GetScrollbarLookAndFeel() noexcept { return lookAndFeel; }

private:
    // The thumb area of the bar, as the framework lays it out (no buttons).
    void GetThumbGeometry (int& areaStart, int& areaSize, int& thumbStart, int& thumbSize);

    OmbrixScrollbarLookAndFeel lookAndFeel;
    bool draggingThumb = false;
    int dragStartPosition = 0;
    int lastPosition = 0;
    double dragStartRangeStart = 0.0;

    JUCE_DECLARE_NON_COPYABLE (OmbrixScrollbar)
};
