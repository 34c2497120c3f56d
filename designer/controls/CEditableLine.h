#pragma once

#include "designer/controls/CEditableControl.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/panel/OmbrixShapes.h"

// The line's keys, part of the stored format. The end points are the master
// data: the component's box and the base keys "left", "top", "width" and
// "height" follow them. After a panel edit a key may hold the typed text:
// every reader converts.
namespace LineKeys
{
    extern const juce::Identifier startX;        // "CEditableLine.startX"
    extern const juce::Identifier startY;        // "CEditableLine.startY"
    extern const juce::Identifier endX;          // "CEditableLine.endX"
    extern const juce::Identifier endY;          // "CEditableLine.endY"
    extern const juce::Identifier thickness;     // "CEditableLine.lineThickness"
    extern const juce::Identifier colour;        // "CEditableLine.lineColor"
    extern const juce::Identifier hasArrow;      // "CEditableLine.hasArrow"
    extern const juce::Identifier arrowWidth;    // "CEditableLine.arrowWidth"
    extern const juce::Identifier arrowLength;   // "CEditableLine.arrowLength"
}

//==============================================================================
// The designer's straight line: the runtime line drawn from the control's own
// properties. It is edited by its two end points (handles on the surface, or
// the panel), is hit only near its stroke, and starts as a background object
// with no Java lines; made live, it writes seven set-up lines.
//
// Message thread only.
class CEditableLine : public OmbrixLine,
                      public CEditableControl
{
public:
    static constexpr int typeId = 31;
    static constexpr int handleSize = 10;
    // The resize edges of the two handles.
    enum { edgeStartHandle = 4, edgeEndHandle = 5 };

    CEditableLine (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableLine() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    // The runtime line reads its geometry and style from the control tree.
    juce::Colour GetLineColor() override;
    float GetLineWidth() override;
    int GetStartX() override;
    int GetStartY() override;
    int GetEndX() override;
    int GetEndY() override;
    bool HasArrow() override;
    float GetArrowWidth() override;
    float GetArrowLength() override;
    float GetMinimumMargin() override { return 5.0f; }
    void UpdateSize (juce::UndoManager* undo) override;
    void UpdatePosition (juce::UndoManager* undo) override;

    // Refits the component (and the base geometry keys) around the end points.
    void RecomputeBounds (juce::UndoManager* undo);

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override { return Translate ("line"); }
    juce::String GetJavaClassName() const override { return "OmbrixLine"; }
    juce::String GetSkinTag() const override { return "line"; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("line"); }
    bool TakesSkinSize() const override { return false; }
    bool CanBeBackgroundObject() const override { return true; }
    bool HasSetPositionCode() const override { return false; }
    bool HasSetSizeCode() const override { return false; }
    bool AllowsEdgeResize() const override { return false; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    void RemoveInitCode (CControlCodeLines* code) override;

    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    void actionListenerCallback (const juce::String& message) override;

    void OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour) override;
    void OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour) override;
    const juce::Uuid& GetColourChooserId() const noexcept { return colourChooserId; }

    //==========================================================================
    // Editing on the surface
    bool hitTest (int x, int y) override;
    bool IntersectsRectangle (juce::Rectangle<int> area) const override;
    void PaintSelectionFrame (juce::Graphics& g) override;
    int GetResizeEdge (const juce::MouseEvent& event) override;
    juce::MouseCursor::StandardCursorType GetMouseCursorType (const juce::MouseEvent& event) override;
    void OnMouseDrag (const juce::MouseEvent& event) override;
    void ConstrainPosition (int& x, int& y) override;
    int GetControlWidth() const override;
    int GetControlHeight() const override;
    // Moves the component's corner to (x, y), both end points with it.
    void SetControlPosition (int x, int y, juce::UndoManager* undoManager) override;
    // Places the end points' box (not the margin) with its corner at the point.
    void SetControlPosition (juce::Point<int> position, juce::UndoManager* undoManager) override;

    // The resize edge for a point in component coordinates.
    int GetResizeEdgeAt (juce::Point<int> point);

private:
    juce::UndoManager* BoundsUndoManager();
    void PostRebuild();
    int ReadInt (const juce::Identifier& key, int fallback) const;
    double ReadDouble (const juce::Identifier& key, double fallback) const;

    juce::Uuid colourChooserId;

    JUCE_DECLARE_NON_COPYABLE (CEditableLine)
};
