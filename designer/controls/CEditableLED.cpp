/*
 * Turns the runtime light into a control of the designer: the constructor gives it a skin, the
 * panel offers the common rows and a choice of LED skins, and the Java declaration is filled in
 * from its names. Snapshots use the VU meter's three-state code, to which the LED lends a function
 * that sets its level.
 */
#include "designer/controls/CEditableLED.h"
#include "designer/controls/CEditableVUMeter.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"

CEditableLED::CEditableLED (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixLED (owner),
      CEditableControl (this, server, typeId)
{
    ApplyDefaultSkin (11, 11, false);
    // The LED takes the clicks itself; child components get none.
    setInterceptsMouseClicks (true, false);
    // Comes last, after the default skin has been applied.
    SyncPropertiesPanelTree();
}

CEditableLED::~CEditableLED()
{
    // Blinking ends before the skin is cleared, while the whole object still exists.
    StopBlinking();
    skin.Clear();
}

juce::String CEditableLED::GetDisplayName() const
{
    return Translate ("light");
}

juce::String CEditableLED::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixLED( \"%NAME%\", \"%DISPLAY_NAME%\", this );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

void CEditableLED::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);
    AddSkinChoiceProperty (components, "led");
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

bool CEditableLED::CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord)
{
    return CEditableVUMeter::CreateThreeStateSnapshot (*this, *this,
                                                       [this] (double level) { SetValue (level, true, false); },
                                                       holder, skinRecord);
}
