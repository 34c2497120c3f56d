#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/controls/panel/OmbrixSwitch.h"

namespace SwitchKeys
{
    extern const juce::Identifier initialState;   // "initialState"
}

//==============================================================================
// The designer's multi-position switch: the runtime switch wearing its skin,
// plus the position it starts in. The number of positions belongs to the
// skin, so a skin change that leaves the starting position outside the new
// range sets it back to the first.
//
// Message thread only.
class CEditableSwitch : public OmbrixSwitch,
                        public CEditableControl
{
public:
    static constexpr int typeId = 22;

    CEditableSwitch (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableSwitch() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    int GetInitialState() const;
    // Shows the starting position.
    void ApplyInitialState();

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixSwitch"; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("switch"); }
    juce::String GetSkinTag() const override { return "switch"; }
    juce::String GetDefaultSkinId() const override { return "e176734c54ba478ea9a188b2e0df274d"; }
    juce::String GetDeclarationTemplate() const override;
    void NotifyPropertyListeners (const juce::Identifier& key) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableSwitch)
};
