#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"

// The runtime shapes: they only draw, and pass mouse events to the Java peer
// once it asks for them (until then they let every click through). Their
// property getters are virtual so that the designer's editable shapes can
// answer from their own properties; painting of the ellipse and rectangle
// reads the fields. Message thread only.

class OmbrixEllipse : public juce::Component,
                      public OmbrixComponent
{
public:
    explicit OmbrixEllipse (OmbrixObjects* globals);
    ~OmbrixEllipse() override;

    virtual juce::Colour GetEllipseColor() { return ellipseColor; }
    virtual juce::Colour GetBorderColor() { return borderColor; }
    virtual int GetBorderSize() { return borderSize; }

    // Each stores the value unchecked and repaints.
    void SetEllipseColor (juce::Colour colour) { ellipseColor = colour; repaint(); }
    void SetBorderColor (juce::Colour colour)  { borderColor = colour; repaint(); }
    void SetBorderSize (int size)              { borderSize = size; repaint(); }

    void CollectResources (juce::Array<OmbResource*>&) override {}

    void paint (juce::Graphics& g) override;

    juce::Colour ellipseColor { 0xffa5a5a5 };
    juce::Colour borderColor { 0xff232323 };
    int borderSize = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixEllipse)
    JUCE_DECLARE_NON_COPYABLE (OmbrixEllipse)
};

class OmbrixRectangle : public juce::Component,
                        public OmbrixComponent
{
public:
    explicit OmbrixRectangle (OmbrixObjects* globals);
    ~OmbrixRectangle() override;

    virtual juce::Colour GetRectangleColor() { return rectangleColor; }
    virtual juce::Colour GetBorderColor() { return borderColor; }
    virtual int GetBorderSize() { return borderSize; }
    virtual int GetCornerSize() { return cornerSize; }

    // Each stores the value unchecked and repaints.
    void SetRectangleColor (juce::Colour colour) { rectangleColor = colour; repaint(); }
    void SetBorderColor (juce::Colour colour)    { borderColor = colour; repaint(); }
    void SetBorderSize (int size)                { borderSize = size; repaint(); }
    void SetCornerSize (int size)                { cornerSize = size; repaint(); }

    void CollectResources (juce::Array<OmbResource*>&) override {}

    void paint (juce::Graphics& g) override;

    juce::Colour rectangleColor { 0xffa5a5a5 };
    juce::Colour borderColor { 0xff232323 };
    int borderSize = 0;
    // Less than 1 means square corners.
    int cornerSize = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixRectangle)
    JUCE_DECLARE_NON_COPYABLE (OmbrixRectangle)
};

// A straight line between two points of the module's panel, optionally with
// an arrowhead at the end point. The line places and sizes its own component
// from the points, the width and the arrow, and tells its Java peer the new
// bounds after every such change.
class OmbrixLine : public juce::Component,
                   public OmbrixComponent
{
public:
    explicit OmbrixLine (OmbrixObjects* globals);
    ~OmbrixLine() override;

    virtual juce::Colour GetLineColor() { return lineColor; }
    virtual float GetLineWidth() { return lineWidth; }
    virtual int GetStartX() { return startX; }
    virtual int GetStartY() { return startY; }
    virtual int GetEndX() { return endX; }
    virtual int GetEndY() { return endY; }
    virtual bool HasArrow() { return hasArrow; }
    virtual float GetArrowWidth() { return arrowWidth; }
    virtual float GetArrowLength() { return arrowLength; }
    virtual float GetMinimumMargin() { return 1.0f; }
    // margin = the larger of the minimum margin, half the line width and,
    // with an arrow, half the arrow width.
    virtual void UpdateMargin();
    // The undo manager is for the designer's subclass; this class ignores it.
    virtual void UpdateSize (juce::UndoManager* undo);
    virtual void UpdatePosition (juce::UndoManager* undo);
    // Margin, position and size, then the bounds go to Java, then a repaint.
    virtual void UpdateBounds (juce::UndoManager* undo);

    using OmbrixComponent::SetPosition;
    void SetLineColor (juce::Colour colour);
    void SetLineWidth (float width);
    void SetStartPosition (int x, int y);
    void SetEndPosition (int x, int y);
    void SetPosition (int newStartX, int newStartY, int newEndX, int newEndY);
    void SetHasArrow (bool shouldHaveArrow);
    void SetArrowWidth (float width);
    void SetArrowLength (float length);

    void CollectResources (juce::Array<OmbResource*>&) override {}

    void paint (juce::Graphics& g) override;

    juce::Colour lineColor { 0xffa5a5a5 };
    float lineWidth = 0.0f;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    bool hasArrow = false;
    float arrowWidth = 0.0f, arrowLength = 0.0f;
    float margin = 0.0f;
    // The peer's "_SetRectangle" (IIII)V, looked up when Java creates the line.
    jmethodID setRectangleMethod = nullptr;
    // Set by the designer's subclass, which keeps its bounds to itself.
    bool suppressBoundsCallback = false;

private:
    void RepaintModule (juce::Rectangle<int> area);

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixLine)
    JUCE_DECLARE_NON_COPYABLE (OmbrixLine)
};

// A layout cell that owns one content component (null for none) and keeps
// it centred at its own size. With the fitting switch on, the content first
// takes the cell's width less 4 pixels, never less than the minimum width.
class CellContainer : public juce::Component
{
public:
    explicit CellContainer (juce::Component* ownedContent);
    juce::Component* GetContent() const noexcept { return content.get(); }
    void SetFitsWidth (bool shouldFit) { fitsWidth = shouldFit; resized(); }
    bool GetFitsWidth() const noexcept { return fitsWidth; }
    void SetMinimumWidth (int width) { minimumWidth = width; resized(); }
    int GetMinimumWidth() const noexcept { return minimumWidth; }
    void resized() override;

private:
    std::unique_ptr<juce::Component> content;
    bool fitsWidth = false;
    int minimumWidth = 40;
};
