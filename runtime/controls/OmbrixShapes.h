/*
 * Declares ellipse, rectangle and line components that hand their mouse callbacks to the handlers
 * inherited from OmbrixComponent, and a container that owns one child. The shapes keep their
 * settings in public fields, which paint reads mostly through the virtual getters. Writing a field
 * does not redraw the shape, so code that does so has to call repaint itself; the setters here do
 * both.
 */
#pragma once

#include "runtime/controls/OmbrixComponent.h"
#include "runtime/controls/OmbrixCurveControl.h"

// The runtime shapes: they only draw, and pass mouse events to the Java peer
// when it asks for them. Their property accessors are virtual so that the
// designer's editable shapes can answer from their own properties.

class OmbrixEllipse : public juce::Component,
                      public OmbrixComponent
{
public:
    // Hands itself to the OmbrixComponent base as its component. juce::Component is listed first
    // among the bases, so it is already constructed at that point.
    explicit OmbrixEllipse (OmbrixObjects* globals) : OmbrixComponent (globals, this) {}

    virtual juce::Colour GetEllipseColor() { return fillColour; }
    virtual juce::Colour GetBorderColor() { return borderColour; }
    virtual int GetBorderSize() { return borderSize; }

    // A size of 0 leaves the fill without an outline.
    void SetBorderSize (int size) { borderSize = size; repaint(); }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override        { NotifyJavaMouseMove (e); }
    // JUCE sends mouseDrag instead of mouseMove while a button is held, so both go to one handler
    // and movement is reported either way.
    void mouseDrag (const juce::MouseEvent& e) override        { NotifyJavaMouseMove (e); }
    void mouseExit (const juce::MouseEvent& e) override        { NotifyJavaMouseExit (e); }
    void mouseDown (const juce::MouseEvent& e) override        { NotifyJavaMouseDown (e); }
    void mouseUp (const juce::MouseEvent& e) override          { NotifyJavaMouseUp (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { NotifyJavaDoubleClick (e); }

    juce::Colour fillColour { juce::Colours::white };
    juce::Colour borderColour { juce::Colours::black };
    int borderSize = 0;
};

class OmbrixRectangle : public juce::Component,
                        public OmbrixComponent
{
public:
    explicit OmbrixRectangle (OmbrixObjects* globals) : OmbrixComponent (globals, this) {}

    virtual juce::Colour GetRectangleColor() { return fillColour; }
    virtual juce::Colour GetBorderColor() { return borderColour; }
    virtual int GetBorderSize() { return borderSize; }
    // The corner size of both the fill and the border, so the two outlines match; 0 gives square
    // corners.
    virtual int GetCornerSize() { return cornerSize; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override        { NotifyJavaMouseMove (e); }
    void mouseDrag (const juce::MouseEvent& e) override        { NotifyJavaMouseMove (e); }
    void mouseExit (const juce::MouseEvent& e) override        { NotifyJavaMouseExit (e); }
    void mouseDown (const juce::MouseEvent& e) override        { NotifyJavaMouseDown (e); }
    void mouseUp (const juce::MouseEvent& e) override          { NotifyJavaMouseUp (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { NotifyJavaDoubleClick (e); }

    juce::Colour fillColour { juce::Colours::white };
    juce::Colour borderColour { juce::Colours::black };
    int borderSize = 0;
    int cornerSize = 0;
};

class OmbrixLine : public juce::Component,
                   public OmbrixComponent
{
public:
    explicit OmbrixLine (OmbrixObjects* globals) : OmbrixComponent (globals, this) {}

    virtual juce::Colour GetLineColor() { return lineColour; }
    virtual float GetLineWidth() { return lineWidth; }
    virtual int GetStartX() { return startX; }
    virtual int GetStartY() { return startY; }
    virtual int GetEndX() { return endX; }
    virtual int GetEndY() { return endY; }
    virtual bool HasArrow() { return hasArrow; }
    // The arrow's width and length matter only while HasArrow returns true; otherwise paint draws
    // a plain line.
    virtual float GetArrowWidth() { return arrowWidth; }
    virtual float GetArrowLength() { return arrowLength; }
    // The line keeps no margin setting of its own; always 1.
    virtual float GetMinimumMargin() { return 1.0f; }

    void SetArrowLength (float length) { arrowLength = length; repaint(); }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override        { NotifyJavaMouseMove (e); }
    void mouseDrag (const juce::MouseEvent& e) override        { NotifyJavaMouseMove (e); }
    void mouseExit (const juce::MouseEvent& e) override        { NotifyJavaMouseExit (e); }
    void mouseDown (const juce::MouseEvent& e) override        { NotifyJavaMouseDown (e); }
    void mouseUp (const juce::MouseEvent& e) override          { NotifyJavaMouseUp (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { NotifyJavaDoubleClick (e); }

    juce::Colour lineColour { juce::Colours::black };
    float lineWidth = 1.0f;
    // Both points are relative to the component's top left corner, so moving the component moves
    // the line with it.
    int startX = 0, startY = 0, endX = 0, endY = 0;
    bool hasArrow = false;
    float arrowWidth = 8.0f, arrowLength = 8.0f;
};

// A layout cell that owns one content component.
class CellContainer : public juce::Component
{
public:
    explicit CellContainer (juce::Component* ownedContent);
    // The cell keeps ownership: the pointer is valid while the cell lives, and is null for an
    // empty cell.
    juce::Component* GetContent() const noexcept { return content.get(); }
    // JUCE does not resize children along with their parent, so the content is given the cell's
    // bounds here.
    void resized() override;

private:
    // Destroyed before the juce::Component base, so the content can still detach itself from this
    // cell as its parent.
    std::unique_ptr<juce::Component> content;
};
