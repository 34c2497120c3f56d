#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/controls/panel/OmbrixDigitalCounter.h"

// Keys of the counter; the two orientations are the text label's keys too.
namespace CounterKeys
{
    extern const juce::Identifier numDigits;              // "numDigits"
    extern const juce::Identifier horizontalOrientation;  // "horizontal orientation"
    extern const juce::Identifier verticalOrientation;    // "vertical orientation"
}

//==============================================================================
// The designer's digital counter: the runtime counter wearing its skin, with
// the number of digits and where they sit inside the control's rectangle.
// Its Java lines are the declaration, which carries the digits, and one
// justification line.
//
// Message thread only.
class CEditableDigitalCounter : public OmbrixDigitalCounter,
                                public CEditableControl
{
public:
    static constexpr int typeId = 21;
    static constexpr int defaultDigits = 2;

    CEditableDigitalCounter (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableDigitalCounter() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    // Shows the tree's digits and justification.
    void ApplyPropertiesToCounter();
    // The Java name of the two orientations; empty for a justified one.
    static juce::String JustificationJavaName (int horizontal, int vertical);

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixDigitalCounter"; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("digital-counter"); }
    juce::String GetSkinTag() const override { return "digital-counter"; }
    juce::String GetDefaultSkinId() const override { return "c0314d110819469ba06e47e07c6d396a"; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    void RemoveInitCode (CControlCodeLines* code) override;
    void OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    int GetHorizontalJustification() const override;
    int GetVerticalJustification() const override;

private:
    bool ignorePanelCommit = false;

    JUCE_DECLARE_NON_COPYABLE (CEditableDigitalCounter)
};
