/*
 * Joins the runtime button, which draws and reacts, to the designer base, which owns the property
 * trees, the panel and the code lines. Both halves live in one object, so the designer half
 * changes the runtime half directly. The using declarations settle which AddListener and
 * RemoveListener overloads are visible, since both bases bring their own.
 */
#pragma once

#include "designer/controls/CEditableButtonBase.h"
#include "runtime/controls/panel/OmbrixButton.h"

namespace PushButtonKeys
{
    extern const juce::Identifier autoRepeat;   // "autoRepeat"
}

//==============================================================================
// The designer's push button: the runtime button wearing its skin and
// overlays, plus whether the Java button repeats its click while held.
//
// Message thread only.
class CEditableButton : public OmbrixButton,
                        public CEditableButtonBase
{
public:
    // Handed to the designer base by the constructor; the frame animation uses 24.
    static constexpr int typeId = 3;

    CEditableButton (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableButton() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    //==========================================================================
    void SetTestMode (bool isTestMode) override;
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixButton"; }
    // Ignores case, and CreateSnapshotImage relies on it to refuse skins made for other kinds of
    // control.
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("button"); }
    juce::String GetSkinTag() const override { return "button"; }
    juce::String GetDefaultSkinId() const override { return "3c831cf89a814ec7bd41ae7b2d1d8393"; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void RemoveInitCode (CControlCodeLines* code) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;
    // Reads the applied normal id, so that id has to be up to date before the call.
    void UpdateOverlayImages() override;
    void ReleaseOverlays() override;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableButton)
};
