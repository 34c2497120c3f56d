#pragma once

#include "designer/controls/CEditableControl.h"
#include "ui/lists/CIxoListbox.h"

//==============================================================================
// A list box that only the design surface knows: kept for projects that hold
// one, placed and edited like any control, with no Java class, no skin and
// no lines in the module's source. It shows three sample rows.
//
// Message thread only.
class CEditableListbox : public CIxoListbox,
                         public CEditableControl
{
public:
    static constexpr int typeId = 6;

    explicit CEditableListbox (CGlobalsServer* server);
    ~CEditableListbox() override;

    using CEditableControl::AddListener;
    using CEditableControl::RemoveListener;
    using CEditableControl::actionListenerCallback;

    void InitialiseNewControl() override;
    juce::String GetDisplayName() const override;

private:
    JUCE_DECLARE_NON_COPYABLE (CEditableListbox)
};
