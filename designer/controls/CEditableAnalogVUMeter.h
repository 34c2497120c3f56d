/*
 * Joins the runtime meter and the editing base class into one control and tells the designer its
 * type, names, skin and Java class. Both bases offer AddListener and RemoveListener, so the using
 * lines bring the two sets of overloads together; without them such a call would be ambiguous.
 */
#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"

//==============================================================================
// The designer's needle meter: the runtime meter wearing its skin, with no
// property of its own and no set-up lines.
//
// Message thread only.
class CEditableAnalogVUMeter : public OmbrixAnalogVUMeter,
                               public CEditableControl
{
public:
    static constexpr int typeId = 27;

    CEditableAnalogVUMeter (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableAnalogVUMeter() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixAnalogVUMeter"; }
    // Ignores case, so "Analog-VUMeter" matches too. The spelling must agree with GetSkinTag and
    // with the skin row made in BuildPropertyPanel.
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("analog-vumeter"); }
    juce::String GetSkinTag() const override { return "analog-vumeter"; }
    juce::String GetDefaultSkinId() const override { return "622362001b9246cd8d2a88ab13cb0b02"; }
    juce::String GetDeclarationTemplate() const override;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableAnalogVUMeter)
};
