#pragma once

#include "designer/controls/CEditableContinuousControl.h"
#include "runtime/controls/panel/OmbrixKnob.h"

// The knob's keys, part of the stored format. Steps and angles may hold the
// text typed in the panel: every reader converts.
namespace KnobKeys
{
    extern const juce::Identifier hasKnobRing;            // "hasKnobRing"
    extern const juce::Identifier knobRingUUID;           // "knobRingUUID"
    extern const juce::Identifier ringSize;               // "ring size"
    extern const juce::Identifier ringLevelAtCenter;      // "ring level at center pos"
    extern const juce::Identifier numDiscreteSteps;       // "num discrete steps"
    extern const juce::Identifier startAngle;             // "start angle"
    extern const juce::Identifier endAngle;               // "end angle"
    extern const juce::Identifier displayPct;             // "knob:displayPct"
    extern const juce::Identifier knobControlsRingValue;  // "knob:knobControlsRingValue"
}

//==============================================================================
// The designer's rotary knob: a real runtime knob that also carries the
// editing machinery. It adds the optional outer dial ring (its skin, and the
// margin by which the control grows around it), discrete steps, the travel
// angles and percent display; its Java lines are the constructor line and the
// set-up lines after the base lines.
//
// Message thread only.
class CEditableKnob : public OmbrixKnob,
                      public CEditableContinuousControl
{
public:
    static constexpr int typeId = 1;

    // The owner is the runtime owner (none for preview knobs); so may the
    // services be.
    CEditableKnob (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableKnob() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    bool HasKnobRing() const;
    bool KnobControlsRingValue() const;
    bool HasValidRingSkin() const;
    juce::Uuid GetRingSkinId() const;

    // Caches the ring state that the next ring fitting starts from.
    void GetRingSkinUUID();
    // Loads or clears the ring skin and, when asked, fits the bounds around it.
    void ApplyRingSkin (bool adjustSize);
    void AddRingMargin();
    void RemoveRingMargin();
    void RefitRingMargin();
    // Pushes range, default, steps, angles, ring behaviour and skew to the
    // runtime knob; nothing while the range texts are out of order.
    void ApplyRangeToRuntimeKnob();
    static bool IsRuntimeKnobProperty (const juce::Identifier& key);
    // Appends the ring chooser with thumbnails; false when none can be built.
    bool AddRingSkinChoiceProperty (juce::Array<juce::PropertyComponent*>& components, const juce::String& label);
    // The filled ring-skin line, or empty.
    juce::String BuildRingSkinLine() const;

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixKnob"; }
    void OnAfterUndo() override { GetRingSkinUUID(); }
    void OnAfterRedo() override { GetRingSkinUUID(); }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("knob"); }
    juce::String GetSkinTag() const override { return "knob"; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    juce::String GetDefaultSkinId() const override { return defaultSkinId; }
    void SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& value) override;
    int GetNumExtraSkins() const override { return HasValidRingSkin() ? 1 : 0; }
    bool GetExtraSkinInfo (int index, juce::String& idText, juce::String& skinName, juce::String& skinType) const override;
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    void NotifyPropertyListeners (const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    // Whether the stored keys may go in unheard, their effects applied once.
    bool RestoresQuietly (const juce::ValueTree& saved) const;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;


    static const char* const defaultSkinId;

private:
    void SetBoundsAndTree (juce::Rectangle<int> bounds, int ring, juce::UndoManager* undoManager);

    // Made for a stored tree: the runtime knob takes its range with the keys.
    bool rangeAwaitsRestore = false;
    bool cachedHasRing = false;
    juce::Uuid cachedRingId { juce::Uuid::null() };

    JUCE_DECLARE_NON_COPYABLE (CEditableKnob)
};
