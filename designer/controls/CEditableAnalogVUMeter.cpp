/*
 * Dresses the runtime needle meter in its default skin and gives the designer its name, its Java
 * declaration and its property rows; the rest comes from the two base classes.
 */
#include "designer/controls/CEditableAnalogVUMeter.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"

CEditableAnalogVUMeter::CEditableAnalogVUMeter (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixAnalogVUMeter (owner),
      CEditableControl (this, server, typeId)
{
    ApplyDefaultSkin (103, 57, false);
    setInterceptsMouseClicks (true, false);
    SyncPropertiesPanelTree();
}

CEditableAnalogVUMeter::~CEditableAnalogVUMeter()
{
    // The timer stops first, so no tick can find the skin already emptied.
    stopTimer();
    skin.Clear();
}

juce::String CEditableAnalogVUMeter::GetDisplayName() const
{
    return Translate ("analog meter");
}

juce::String CEditableAnalogVUMeter::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixAnalogVUMeter( \"%NAME%\", \"%DISPLAY_NAME%\", this );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

void CEditableAnalogVUMeter::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);
    AddSkinChoiceProperty (components, "analog-vumeter");
    // The notes come from a second call so that they stand below the skin choice.
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}
