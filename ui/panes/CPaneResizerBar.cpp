#include "ui/panes/CPaneResizerBar.h"
#include "ui/helpers/ListenerCalls.h"

CPaneResizerBar::CPaneResizerBar (bool isVertical)
    : bVertical (isVertical)
{
    setRepaintsOnMouseActivity (true);
    setMouseCursor (isVertical ? juce::MouseCursor::LeftRightResizeCursor
                               : juce::MouseCursor::UpDownResizeCursor);
}

void CPaneResizerBar::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CPaneResizerBar::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void CPaneResizerBar::paint (juce::Graphics& g)
{
    if (! isEnabled())
    {
        g.fillAll (PaneColours::Find (*this, PaneColourIds::resizerBarDisabled));
        return;
    }

    const bool over = isMouseOver();
    const bool down = isMouseButtonDown();

    if (over || down)
        getLookAndFeel().drawStretchableLayoutResizerBar (g, getWidth(), getHeight(), bVertical, over, down);
    else
        g.fillAll (PaneColours::Find (*this, PaneColourIds::resizerBar));
}

void CPaneResizerBar::mouseDown (const juce::MouseEvent&)
{
    bDragging = true;
    dragStart = bVertical ? getX() : getY();
    dragPosition = dragStart;
}

void CPaneResizerBar::mouseDrag (const juce::MouseEvent& e)
{
    const auto offset = e.position - e.mouseDownPosition;
    dragPosition = dragStart + juce::roundToInt (bVertical ? offset.x : offset.y);
    CallListenersLastFirst (listeners, [this] (Listener& l) { l.ResizerBarMoved (this); });
}

void CPaneResizerBar::mouseUp (const juce::MouseEvent&)
{
    bDragging = false;
}

//==============================================================================
CResizerBar::CResizerBar (juce::StretchableLayoutManager* layout, int itemIndex, bool isVertical)
    : juce::StretchableLayoutResizerBar (layout, itemIndex, isVertical),
      bVertical (isVertical)
{
}

void CResizerBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff989898));
    getLookAndFeel().drawStretchableLayoutResizerBar (g, getWidth(), getHeight(), bVertical,
                                                       isMouseOver(), isMouseButtonDown());
}
