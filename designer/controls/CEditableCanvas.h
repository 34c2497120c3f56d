#pragma once

#include "designer/controls/CEditableControl.h"

//==============================================================================
// The designer's pixel canvas. Nothing of the module runs on the design
// surface, so it is a grey placeholder of the canvas's size; the Java side
// is created with that size. Only the canvas offers the high-density flag.
//
// Message thread only.
class CEditableCanvas : public juce::Component,
                        public juce::SettableTooltipClient,
                        public CEditableControl
{
public:
    static constexpr int typeId = 19;

    explicit CEditableCanvas (CGlobalsServer* server);
    ~CEditableCanvas() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;

    void PaintSelectionFrame (juce::Graphics& g) override;
    void BuildPropertyPanel (CPropertyPanel& panel) override;
    juce::String GetDisplayName() const override;
    juce::String GetJavaClassName() const override { return "OmbrixCanvas"; }
    juce::String GetDeclarationTemplate() const override;
    bool IsAspectRatioLocked() const override { return false; }
    bool CanLockAspectRatio() const override { return false; }
    bool WantsMouseNotificationsByDefault() const override { return true; }

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableCanvas)
};
