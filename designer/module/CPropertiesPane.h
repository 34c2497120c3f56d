#pragma once

#include "designer/controls/CPropertyPanel.h"
#include "ui/panes/CBasePane.h"
#include "services/CGlobalsClient.h"

class CEditableControl;

//==============================================================================
// The pane that holds the property panel: the properties of the selected
// control, or of the module when none is selected. Filling can be held back
// while many changes happen at once; the end of the outermost hold fills the
// panel once, for the last request. Message thread only.
class CPropertiesPane : public CBasePane,
                        public CGlobalsClient
{
public:
    explicit CPropertiesPane (CGlobalsServer* services);
    ~CPropertiesPane() override;

    // Fills the panel with the control's properties, or the module's for null;
    // while held, only remembers the request.
    void ShowPropertiesOf (CEditableControl* control);
    void RefreshPropertiesOf (CEditableControl* control) { ShowPropertiesOf (control); }

    // false opens a hold, true closes one.
    void SetPropertyPanelUpdating (bool finished) override;
    CPropertyPanel* GetPropertyPanel() override { return &propertyPanel; }
    int GetHoldCount() const noexcept { return holdCount; }

    // The collapsed pane hides its panel, which keeps its sections; a restore
    // shows it again.
    void OnCollapsed() override { propertyPanel.setVisible (false); }
    void OnRestored() override { propertyPanel.setVisible (true); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void BodyResized() override;

private:
    CPropertyPanel propertyPanel;
    int holdCount = 0;
    CEditableControl* deferredControl = nullptr;
    bool bFilling = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPropertiesPane)
};
