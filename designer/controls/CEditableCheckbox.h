#pragma once

#include "designer/controls/CEditableControl.h"

//==============================================================================
// A check box that only the design surface knows: kept for projects that
// hold one, placed and edited like any control, with no Java class, no skin
// and no lines in the module's source.
//
// Message thread only.
class CEditableCheckbox : public juce::ToggleButton,
                          public CEditableControl
{
public:
    static constexpr int typeId = 13;

    explicit CEditableCheckbox (CGlobalsServer* server);
    ~CEditableCheckbox() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;

    void InitialiseNewControl() override;
    juce::String GetDisplayName() const override;
    // The box shows its own state; a frame over it would hide the tick.
    void PaintSelectionFrame (juce::Graphics&) override {}

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableCheckbox)
};
