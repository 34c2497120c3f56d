/*
 * Fills a property panel for one control, or for the module when no control is given. Requests go
 * through ShowPropertiesOf, which drops those made during a fill and stores those made during a
 * hold. Holds are counted, so they can be nested, and closing the outermost one replays the stored
 * request.
 */
#include "designer/module/CPropertiesPane.h"
#include "platform/TranslationTable.h"

#include "designer/module/CEditableModule.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"

CPropertiesPane::CPropertiesPane (CGlobalsServer* services)
    : CBasePane (100, 300, "Properties"),
      CGlobalsClient (services)
{
    SetTitle (Translate ("tab:properties"));
    if (auto* lookAndFeel = GetDesignerLookAndFeel())
        if (&getLookAndFeel() != lookAndFeel)
            setLookAndFeel (lookAndFeel);
    GetBody().addAndMakeVisible (propertyPanel);
}

CPropertiesPane::~CPropertiesPane()
{
    // A component must not keep pointing to a look-and-feel object that could be gone before it.
    setLookAndFeel (nullptr);
}

void CPropertiesPane::ShowPropertiesOf (CEditableControl* control)
{
    // A row that asks while the panel is being built would rebuild the panel
    // under its own feet.
    if (bFilling)
        return;
    const juce::ScopedValueSetter<bool> filling (bFilling, true);

    if (holdCount > 0)
    {
        // Each held request overwrites the one before, so only the last is filled in.
        deferredControl = control;
        return;
    }

    auto* services = GetGlobalsServer();
    // With services present, their panel is filled; this pane's own serves only without them.
    auto* panel = services != nullptr ? services->GetPropertyPanel() : &propertyPanel;
    if (panel == nullptr)
        return;

    panel->clear();
    if (control != nullptr)
        control->BuildPropertyPanel (*panel);
    else if (auto* module = services != nullptr ? services->GetModule() : nullptr)
        module->BuildPropertyPanel (panel);
}

void CPropertiesPane::SetPropertyPanelUpdating (bool finished)
{
    if (! finished)
    {
        ++holdCount;
        return;
    }

    // Closing an inner hold takes the count from 2 to 1 and returns; closing the outer one goes
    // from 1 to 0 and carries on.
    if (holdCount-- != 1)
        return;

    // A control deleted while held is no longer the module's: the module's
    // own properties show instead.
    auto* control = deferredControl;
    deferredControl = nullptr;
    auto* services = GetGlobalsServer();
    auto* module = services != nullptr ? services->GetModule() : nullptr;
    if (module == nullptr || ! module->ContainsControl (control))
        control = nullptr;
    // The count is 0 by now, so this call fills the panel and is not deferred again.
    RefreshPropertiesOf (control);
}

void CPropertiesPane::paint (juce::Graphics& g)
{
    if (GetState() != stateCollapsed)
        g.fillAll (juce::Colour (0xff535353));
}

void CPropertiesPane::resized()
{
    CBasePane::resized();
    BodyResized();
}

void CPropertiesPane::BodyResized()
{
    propertyPanel.setBounds (0, 0, GetBody().getWidth(), GetBody().getHeight());
}
