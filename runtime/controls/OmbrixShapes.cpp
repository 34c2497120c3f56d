/*
 * Paints the shapes by asking the virtual getters for colours, corners and line ends at each
 * repaint, so a subclass that overrides them changes the drawing without a paint of its own. The
 * cell container takes over one child and keeps it at the cell's full size.
 */
#include "runtime/controls/OmbrixShapes.h"

void OmbrixEllipse::paint (juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat().reduced ((float) borderSize * 0.5f);
    g.setColour (GetEllipseColor());
    g.fillEllipse (area);
    if (GetBorderSize() > 0)
    {
        g.setColour (GetBorderColor());
        g.drawEllipse (area, (float) GetBorderSize());
    }
}

void OmbrixRectangle::paint (juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat().reduced ((float) borderSize * 0.5f);
    g.setColour (GetRectangleColor());
    g.fillRoundedRectangle (area, (float) GetCornerSize());
    if (GetBorderSize() > 0)
    {
        g.setColour (GetBorderColor());
        g.drawRoundedRectangle (area, (float) GetCornerSize(), (float) GetBorderSize());
    }
}

void OmbrixLine::paint (juce::Graphics& g)
{
    g.setColour (GetLineColor());
    juce::Line<float> line ((float) GetStartX(), (float) GetStartY(), (float) GetEndX(), (float) GetEndY());
    if (HasArrow())
        g.drawArrow (line, GetLineWidth(), GetArrowWidth(), GetArrowLength());
    else
        g.drawLine (line, GetLineWidth());
}

// Takes ownership of ownedContent, so the caller must not delete it. Null is accepted and gives an
// empty cell.
CellContainer::CellContainer (juce::Component* ownedContent)
    : content (ownedContent)
{
    if (content != nullptr)
        addAndMakeVisible (content.get());
}

void CellContainer::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds());
}
