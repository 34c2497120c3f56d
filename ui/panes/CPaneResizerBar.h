#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/PaneColours.h"

// A 4-pixel bar between two panes of a row (vertical) or between two rows
// (horizontal). Dragging it only records a drag position and tells its
// listeners; the row or the manager moves it.
class CPaneResizerBar : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void ResizerBarMoved (CPaneResizerBar* bar) {}
    };

    enum ColourIds
    {
        barColourId         = PaneColourIds::resizerBar,
        disabledBarColourId = PaneColourIds::resizerBarDisabled
    };

    static constexpr int thickness = 4;

    explicit CPaneResizerBar (bool isVertical);

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    bool IsVertical() const noexcept { return bVertical; }
    bool IsDragging() const noexcept { return bDragging; }
    // The x (vertical) or y (horizontal) the user is dragging the bar to.
    int GetDragPosition() const noexcept { return dragPosition; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

private:
    bool bDragging = false;
    bool bVertical;
    int dragPosition = 0;
    int dragStart = 0;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPaneResizerBar)
};

// The framework's stretchable-layout bar, painted in the designer's bar colour.
class CResizerBar : public juce::StretchableLayoutResizerBar
{
public:
    CResizerBar (juce::StretchableLayoutManager* layout, int itemIndex, bool isVertical);

    void paint (juce::Graphics& g) override;

private:
    bool bVertical;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CResizerBar)
};
