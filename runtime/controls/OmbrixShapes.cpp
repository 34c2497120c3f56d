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

void OmbrixCurveControl::SetEditable (bool shouldBeEditable)
{
    editable = shouldBeEditable;
    if (component != nullptr)
    {
        const bool interactive = IsInteractive();
        component->setInterceptsMouseClicks (interactive, interactive);
    }
}

float OmbrixCurveControl::Fraction (float v) const
{
    const float span = rangeMaximum - rangeMinimum;
    return span != 0.0f ? (v - rangeMinimum) / span : 0.0f;
}

juce::Rectangle<int> OmbrixCurveControl::HandleBounds (float x, float y) const
{
    const int s = handleSize;
    const float across = horizontal ? Fraction (x) : Fraction (y);
    const double down = horizontal ? 1.0 - (double) Fraction (y) : (double) Fraction (x);
    const int left = (int) ((float) (getWidth() - s) * across);
    const int top = (int) ((double) (getHeight() - s) * down);
    return { left, top, s, s };
}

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
