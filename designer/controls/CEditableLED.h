#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/controls/panel/OmbrixLED.h"

//==============================================================================
// The designer's LED: the runtime light wearing its skin, with no property of
// its own and no set-up lines. A size-locked LED keeps its size when another
// skin is chosen, without asking.
//
// Message thread only.
class CEditableLED : public OmbrixLED,
                     public CEditableControl
{
public:
    static constexpr int typeId = 18;

    CEditableLED (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableLED() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    // CEditableControl
    bool TakesSkinSize() const override { return ! IsSizeLocked(); }
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixLED"; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("led"); }
    juce::String GetSkinTag() const override { return "led"; }
    juce::String GetDefaultSkinId() const override { return "d75da00c94d245eb93d491c0d52905d3"; }
    juce::String GetDeclarationTemplate() const override;
    bool CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord) override;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableLED)
};
