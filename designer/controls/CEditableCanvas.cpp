/*
 * Shows a canvas on the design surface as a grey box, writes the Java line that creates it and
 * fills its property panel. Sizes come from the control tree, so the generated line follows the
 * edited size and not the box on screen.
 */
#include "designer/controls/CEditableCanvas.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"

// Passes itself as the component that the control base works with. The 50 by 50 start size is set
// before the panel tree is synchronised.
CEditableCanvas::CEditableCanvas (CGlobalsServer* server)
    : CEditableControl (this, server, typeId)
{
    SetNativeSize (50, 50, nullptr, true);
    SyncPropertiesPanelTree();
}

CEditableCanvas::~CEditableCanvas() = default;

// The fill is opaque, so the base class has to draw its frame last or it would be covered.
void CEditableCanvas::PaintSelectionFrame (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.fillAll (juce::Colour (0xFF5B5B5Bu));
    g.setColour (juce::Colour (0xFF2A2A2Au));
    g.drawRect (area, 1.0f);
    CEditableControl::PaintSelectionFrame (g);
}

juce::String CEditableCanvas::GetDisplayName() const
{
    return Translate ("canvas");
}

// Width and height are read as text and cut to whole numbers, so a stored 120.7 is written as 120.
juce::String CEditableCanvas::GetDeclarationTemplate() const
{
    const auto& tree = GetControlTree();
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixCanvas( \"%NAME%\", \"%DISPLAY_NAME%\", this, %WIDTH%, %HEIGHT% );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%WIDTH%", juce::String (tree[ControlKeys::width].toString().getIntValue()) },
                               { "%HEIGHT%", juce::String (tree[ControlKeys::height].toString().getIntValue()) } });
}

void CEditableCanvas::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x18FF | commonMouseNotifications);
    auto value = GetPanelValue (ControlKeys::isHighResolution);
    components.add (new CBooleanPropertyComponent (value, Translate ("props.highRes"), " ",
                                                   Translate ("props.tooltip.highRes")));
    // The notes are requested in a call of their own so that they come after the high-resolution
    // switch.
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}
