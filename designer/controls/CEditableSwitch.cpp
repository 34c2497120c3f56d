/*
 * Joins the runtime switch to the designer's property system, with the starting position as its
 * one added property. An edit in the panel is committed to the control tree, and ApplyInitialState
 * then reads it back from there and shows it on the switch. The number of positions comes from the
 * skin, so a skin change can alter both the stored position and the choices in the panel.
 */
#include "designer/controls/CEditableSwitch.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"

namespace SwitchKeys
{
    const juce::Identifier initialState ("initialState");
}

CEditableSwitch::CEditableSwitch (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixSwitch (owner),
      CEditableControl (this, server, typeId)
{
    // Set without undo, since creating the control is not an edit of this property. The position
    // is shown last, when the skin that gives the positions is in place.
    GetControlTree().setProperty (SwitchKeys::initialState, 0, nullptr);
    ApplyDefaultSkin (35, 35, false);
    SyncPropertiesPanelTree();
    ApplyInitialState();
}

CEditableSwitch::~CEditableSwitch()
{
    // Runs before the base class destructors, so both base parts still exist while the skin is
    // cleared.
    skin.Clear();
}

int CEditableSwitch::GetInitialState() const
{
    // A missing or non-numeric property reads as 0, the first position.
    return GetControlTree()[SwitchKeys::initialState].toString().getIntValue();
}

void CEditableSwitch::ApplyInitialState()
{
    SetValue ((double) GetInitialState(), true, false);
}

juce::String CEditableSwitch::GetDisplayName() const
{
    return Translate ("switch");
}

juce::String CEditableSwitch::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixSwitch( \"%NAME%\", \"%DISPLAY_NAME%\", this, %INITIAL_STATE% );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%INITIAL_STATE%", juce::String (GetInitialState()) } });
}

void CEditableSwitch::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);
    AddSkinChoiceProperty (components);
    const int positions = GetNumStates();
    // Without positions there is nothing to choose and the row is left out. A skin with 3
    // positions offers 0, 1 and 2.
    if (positions > 0)
    {
        juce::StringArray names;
        juce::Array<juce::var> values;
        for (int i = 0; i < positions; ++i)
        {
            names.add (juce::String (i));
            values.add (i);
        }
        auto value = GetPanelValue (SwitchKeys::initialState);
        components.add (new CChoicePropertyComponent (value, Translate ("props.switchState"), names, values,
                                                      Translate ("props.tooltip.switchState")));
    }
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

void CEditableSwitch::NotifyPropertyListeners (const juce::Identifier& key)
{
    CEditableControl::NotifyPropertyListeners (key);
    if (key == SwitchKeys::initialState)
        ApplyInitialState();
}

bool CEditableSwitch::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    const bool copied = CEditableControl::CopyFromTree (saved, undoManager);
    // Runs even when the copy fails, so the switch shows what the tree now holds.
    ApplyInitialState();
    return copied;
}

bool CEditableSwitch::OnPanelPropertyChanged (const juce::Identifier& key)
{
    // Has to be read before the base class handles the key, because that may put the new skin in
    // place.
    const int positionsBefore = GetNumStates();
    if (CEditableControl::OnPanelPropertyChanged (key))
    {
        const int positionsAfter = GetNumStates();
        if (key == ControlKeys::skin && positionsAfter != positionsBefore)
        {
            const int state = GetInitialState();
            // Going from 4 positions to 3 resets a stored 3 to 0 but keeps a stored 2. A stored 0
            // needs no write, even if the new skin has no positions.
            if (state >= positionsAfter && state > 0)
            {
                auto* server = GetGlobalsServer();
                auto* undo = server != nullptr ? server->GetUndoManager (true) : nullptr;
                GetControlTree().setProperty (SwitchKeys::initialState, 0, undo);
                NotifyListenersWithText ("control setting");
            }
            ApplyInitialState();
            // The choice row lists the positions one by one, so it must be made anew.
            TriggerPropertyPanelRebuild();
        }
        return true;
    }
    if (key == SwitchKeys::initialState)
    {
        // The commit comes first because ApplyInitialState reads the control tree, not the panel.
        CommitPanelProperty (key, "switch.state", true);
        ApplyInitialState();
        return true;
    }
    return false;
}
