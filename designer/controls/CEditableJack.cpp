/*
 * Implements audio, MIDI and poly jacks with one class, where a constant family table supplies
 * whatever differs and a flag picks input or output. The constructor, the names, the Java
 * declaration and the menu read from that pair. A jack does not convert itself: choosing a
 * conversion only sends a request carrying its id.
 */
#include "designer/controls/CEditableJack.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"

// Entries go by position and mostly in pairs, input before output. The last one is the menu item
// for changing family: audio jacks offer poly, poly jacks offer mono.
const CEditableJack::TFamily CEditableJack::audioFamily {
    "voltage input", "voltage output", "OmbrixAudioJack",
    "JackType.JackType_AudioInput", "JackType.JackType_AudioOutput",
    "jack", "d69c8f35874a4a3aa1e5cdd7dbf0f04d", 31, 7, 8,
    OmbrixJack::audioInput, OmbrixJack::audioOutput, CEditableJack::menuToPoly
};

// The closing 0 means no change of family, so a MIDI jack can only switch direction.
const CEditableJack::TFamily CEditableJack::midiFamily {
    "midi input", "midi output", "OmbrixMidiJack",
    "JackType.JackType_MidiInput", "JackType.JackType_MidiOutput",
    "midijack", "6aed033a810243b497e24720c5ccfdba", 57, 9, 10,
    OmbrixJack::midiInput, OmbrixJack::midiOutput, 0
};

// The runtime here draws poly jacks with their own kinds, whose skin type is
// the poly jack's.
const CEditableJack::TFamily CEditableJack::polyFamily {
    "poly input", "poly output", "OmbrixPolyJack",
    "JackType.JackType_PolyInput", "JackType.JackType_PolyOutput",
    "polyjack", "5e576e7982c7401cb80f4236872f36e0", 31, 29, 30,
    OmbrixJack::polyInput, OmbrixJack::polyOutput, CEditableJack::menuToMono
};

// The base classes are built before the members, so they must read the parameters and not family
// or isInput. One flag picks both the runtime kind and the type id, which keeps them matched: a
// poly input gets polyInput and 29.
CEditableJack::CEditableJack (const TFamily& jackFamily, bool input, OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixJack (owner, input ? jackFamily.inputKind : jackFamily.outputKind),
      CEditableControl (this, server, input ? jackFamily.inputTypeId : jackFamily.outputTypeId),
      family (jackFamily),
      isInput (input)
{
    ApplyDefaultSkin (family.fallbackSize, family.fallbackSize, false);
    SyncPropertiesPanelTree();
}

CEditableJack::~CEditableJack()
{
    skin.Clear();
}

juce::String CEditableJack::GetDisplayName() const
{
    return Translate (isInput ? family.inputNameKey : family.outputNameKey);
}

juce::String CEditableJack::GetDeclarationTemplate() const
{
    // For an audio input this gives "new OmbrixAudioJack( ..., this, JackType.JackType_AudioInput
    // );" once the placeholders are filled.
    const auto jackTemplate = juce::String ("%VARIABLE_NAME% = new ") + family.javaClass
                              + "( \"%NAME%\", \"%DISPLAY_NAME%\", this, %DIRECTION% );";
    return FillJavaTemplate (jackTemplate,
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() },
                               { "%DIRECTION%", isInput ? family.inputDirection : family.outputDirection } });
}

void CEditableJack::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);
    AddSkinChoiceProperty (components, family.skinTag);
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

void CEditableJack::AddContextMenuItems (juce::PopupMenu& menu)
{
    CEditableControl::AddContextMenuItems (menu);
    menu.addSeparator();
    // Only the opposite direction is offered, and HandleContextMenuResult checks the same
    // condition again.
    if (isInput)
        menu.addItem (menuToOutput, Translate ("menu_popup:convert to output"));
    else
        menu.addItem (menuToInput, Translate ("menu_popup:convert to input"));
    if (family.familyMenuItem == menuToPoly)
        menu.addItem (menuToPoly, Translate ("menu_popup:convert to poly"));
    else if (family.familyMenuItem == menuToMono)
        menu.addItem (menuToMono, Translate ("menu_popup:convert to mono"));
}

bool CEditableJack::HandleContextMenuResult (int result)
{
    if (CEditableControl::HandleContextMenuResult (result))
        return true;

    switch (result)
    {
        // A jack that already has the wanted direction sends nothing, yet the result still counts
        // as handled.
        case menuToInput:
            if (! isInput)
                SendConversionRequest ("Convert To Input Jack");
            return true;
        case menuToOutput:
            if (isInput)
                SendConversionRequest ("Convert To Output Jack");
            return true;
        case menuToMono:
        case menuToPoly:
            // The result must be the very item this family offers. For a poly jack menuToMono
            // passes, while menuToPoly is reported as not handled.
            if (family.familyMenuItem != result)
                return false;
            SendConversionRequest (result == menuToMono ? "Convert To Mono Jack" : "Convert To Poly Jack");
            return true;
        default:
            return false;
    }
}

void CEditableJack::SendConversionRequest (const char* request)
{
    // The module converts on a later turn of the message loop, when this
    // jack's menu is long gone.
    sendActionMessage (juce::String (request) + GetUUIDString());
}
