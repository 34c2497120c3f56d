#pragma once

#include "designer/controls/CEditableControl.h"
#include "runtime/controls/panel/OmbrixVUMeter.h"
#include <functional>

namespace VUMeterKeys
{
    extern const juce::Identifier logarithmic;   // "logarithmic": "linear" or "logarithmic"
}

//==============================================================================
// The designer's bar VU meter: the runtime meter wearing its skin, plus the
// display mode, which only shapes the one set-up line of the generated code.
// Its skin thumbnails show the meter empty, half and full side by side.
//
// Message thread only.
class CEditableVUMeter : public OmbrixVUMeter,
                         public CEditableControl
{
public:
    static constexpr int typeId = 12;

    CEditableVUMeter (OmbrixObjects* owner, CGlobalsServer* server);
    ~CEditableVUMeter() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using OmbrixComponent::AddListener;
    using OmbrixComponent::RemoveListener;
    using CGlobalsClient::GetUndoManager;

    bool IsLinear() const;

    // The thumbnail of a skin drawn at the levels 0, 0.5 and 1 with 16-pixel
    // gaps, each state fitted into 33 x 100; false for a skin of another tag
    // or a component without a size. The LED draws its thumbnails this way too.
    static bool CreateThreeStateSnapshot (CEditableControl& control, juce::Component& component,
                                          const std::function<void (double)>& showLevel,
                                          juce::Image& holder, const Skin& skinRecord);

    //==========================================================================
    // CEditableControl
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixVUMeter"; }
    bool IsSkinTag (const juce::String& tag) const override { return tag.equalsIgnoreCase ("vert-vumeter"); }
    juce::String GetSkinTag() const override { return "vert-vumeter"; }
    juce::String GetDefaultSkinId() const override { return "3741049ddda04d1ea77c4990d82e8617"; }
    juce::String GetDeclarationTemplate() const override;
    int InsertInitCode (CControlCodeLines* code, int lineIndex) override;
    void UpdateInitCode (CControlCodeLines* code, bool insertMissing) override;
    bool CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord) override;
    bool CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager) override;
    bool OnPanelPropertyChanged (const juce::Identifier& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableVUMeter)
};
