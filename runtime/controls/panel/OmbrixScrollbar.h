#pragma once

#include "runtime/controls/base/OmbrixComponent.h"

// The look of the runtime scroll bar: a flat background and a rounded thumb
// that lightens under the mouse; no arrow buttons.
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
// mouse handling, passes mouse events on to the Java peer, and tells the peer
// of every move the user makes through its "OnChange" (I)V. Message thread.
class OmbrixScrollbar : public juce::ScrollBar,
                        public OmbrixComponent,
                        private juce::ScrollBar::Listener
{
public:
    OmbrixScrollbar (OmbrixObjects* globals, bool vertical, bool autoHide = false);
    ~OmbrixScrollbar() override;

    void ApplySkin (Skin&) override {}
    juce::String GetSkinType() override { return "scrollbar"; }
    bool IsInteractive() override { return true; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // The thumb corner size is kept at 0 or more.
    void SetThumbCornerSize (double size);

    OmbrixScrollbarLookAndFeel& GetScrollbarLookAndFeel() noexcept { return scrollbarLookAndFeel; }

    // The peer's "OnChange" (I)V, looked up when Java creates the bar.
    jmethodID onChangeMethod = nullptr;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    juce::LookAndFeel* previousLookAndFeel = nullptr;
    OmbrixScrollbarLookAndFeel scrollbarLookAndFeel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixScrollbar)
    JUCE_DECLARE_NON_COPYABLE (OmbrixScrollbar)
};
