#pragma once

#include "designer/controls/CEditableControl.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/panel/OmbrixCurveControl.h"

// The curve's keys, part of the stored format. The double keys may hold the
// text typed in the panel: every reader converts.
namespace CurveKeys
{
    extern const juce::Identifier backgroundColor;       // "CEditableCurve.idBackgroundColor"
    extern const juce::Identifier borderColor;           // "CEditableCurve.idBorderColor"
    extern const juce::Identifier curveColor;            // "CEditableCurve.idCurveColor"
    extern const juce::Identifier dottedLineColor;       // "CEditableCurve.idDottedLineColor"
    extern const juce::Identifier curveThickness;        // "CEditableCurve.idCurveThickness"
    extern const juce::Identifier borderThickness;       // "CEditableCurve.idBorderThickness"
    extern const juce::Identifier minValue;              // "CEditableCurve.idMinValue"
    extern const juce::Identifier maxValue;              // "CEditableCurve.idMaxValue"
    extern const juce::Identifier startValue;            // "CEditableCurve.idStartValue"
    extern const juce::Identifier endValue;              // "CEditableCurve.idEndValue"
    extern const juce::Identifier controlValueX;         // "CEditableCurve.idControlValueX"
    extern const juce::Identifier controlValueY;         // "CEditableCurve.idControlValueY"
    extern const juce::Identifier controlValue2X;        // "CEditableCurve.idControlValue2X"
    extern const juce::Identifier controlValue2Y;        // "CEditableCurve.idControlValue2Y"
    extern const juce::Identifier curveType;             // "CEditableCurve.idCurveType"
    extern const juce::Identifier isEditable;            // "CEditableCurve.idIsEditable"
    extern const juce::Identifier controlPt1EditType;    // "CEditableCurve.idControlPt1EditType"
    extern const juce::Identifier isHorizontal;          // "CEditableCurve.idIsHorizontal"
    extern const juce::Identifier hasRoundedCorners;     // "CEditableCurve.idHasRoundedCorners"
    extern const juce::Identifier useCustomCurve;        // "CEditableCurve.idUseCustomStateCurveColors"
    extern const juce::Identifier useCustomBackground;   // "CEditableCurve.idUseCustomStateBackgroundColors"
    extern const juce::Identifier useCustomBorder;       // "CEditableCurve.idUseCustomStateBorderColors"
    extern const juce::Identifier useCustomDottedLine;   // "CEditableCurve.idUseCustomStateDottedLineColors"

    // The sixteen state colours: [group][state], groups curve, background,
    // border, dotted line; states normal, hover, pushed, disabled.
    const juce::Identifier& StateColour (int group, int state);
}

//==============================================================================
// The designer's curve: the runtime curve drawn from the control's own
// properties. On the surface the author drags its handles as a user of the
// module would, and each finished drag is one undoable change; elsewhere, and
// on the resize edges, the mouse selects, moves and resizes it as any control.
//
// Message thread only.
class CEditableCurve : public OmbrixCurveControl,
                       public CEditableControl
{
public:
    static constexpr int typeId = 35;
    // Colour groups, in the order of the state-colour keys.
    enum { groupCurve = 0, groupBackground = 1, groupBorder = 2, groupDottedLine = 3 };

    CEditableCurve (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableCurve() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    // Accessors of the control tree. The doubles come back in single precision.
    juce::Colour GetBackgroundColor() const;
    juce::Colour GetBorderColor() const;
    juce::Colour GetCurveColor() const;
    juce::Colour GetDottedLineColor() const;
    juce::Colour GetStateColor (int group, int state) const;
    float GetCurveThicknessValue() const;
    float GetBorderThicknessValue() const;
    float GetMinValue() const;
    float GetMaxValue() const;
    float GetStartValueProperty() const;
    float GetEndValueProperty() const;
    float GetControlValueX() const;
    float GetControlValueY() const;
    float GetControlValue2X() const;
    float GetControlValue2Y() const;
    int GetCurveTypeProperty() const;            // 0 cubic, 1 quadratic
    bool IsCurveEditable() const;
    int GetControlPt1EditType() const;           // 0, 1 or 2
    bool IsHorizontalProperty() const;
    bool HasRoundedCorners() const;
    bool UsesCustomStateColors (int group) const;

    // Pushes the control tree into the runtime curve; nothing while a handle
    // drag writes its values.
    void ApplyPropertiesToCurve();
    // Pulls the start, end and control values into the range, each write
    // joining the undo step open at the time.
    void ClampValuesToRange();
    static bool IsPanelLayoutProperty (const juce::Identifier& key);

    // The chooser id of a colour key (a main or a state colour); null id when none.
    juce::Uuid GetChooserIdFor (const juce::Identifier& colourKey) const;

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override { return Translate ("curve"); }
    juce::String GetJavaClassName() const override { return "OmbrixCurve"; }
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

    //==========================================================================
    // The component's events, routed between the runtime curve and the base.
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (juce::Component::FocusChangeType cause) override;
    void focusLost (juce::Component::FocusChangeType cause) override;
    juce::String getTooltip() override { return GetTooltipText(); }

    // The end of a handle drag that changed a value: one undoable step.
    void OnHandleReleased (int handle) override;

private:
    struct TColourLink { juce::Uuid chooserId; const juce::Identifier* key; const char* transactionKey; };

    float ReadFloat (const juce::Identifier& key) const;
    juce::Colour ReadColour (const juce::Identifier& key) const;
    const TColourLink* FindColourLink (const juce::Uuid& chooserId) const;
    void SetDefaultsWhereMissing (juce::UndoManager* undoManager, bool onlyMissing);
    void PostRebuild();
    void WriteDragValue (const juce::Identifier& key, float value);

    juce::Array<TColourLink> colourLinks;
    bool editGuard = false;

    JUCE_DECLARE_NON_COPYABLE (CEditableCurve)
};
