/*
 * Adds one property, autoRepeat, to what CEditableButtonBase already does for a button, and
 * carries it through the default, the panel row, the generated Java line and copies of a control.
 * The overrides that extend a base method call it first and then deal only with what is left.
 * Overlay pictures reach the runtime button in UpdateOverlayImages, which reads the control tree
 * and the applied normal id, and they leave it in ReleaseOverlays and the destructor.
 */
#include "designer/controls/CEditableButton.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"

using namespace ControlKeys;

namespace PushButtonKeys
{
    const juce::Identifier autoRepeat ("autoRepeat");
}

// OmbrixButton is the first base, so it is built before the designer half that receives its
// address, and destroyed after it.
CEditableButton::CEditableButton (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixButton (owner),
      CEditableButtonBase (this, server, typeId)
{
    // Written without an undo manager, so making a button records no undo step for this default.
    GetControlTree().setProperty (PushButtonKeys::autoRepeat, false, nullptr);
    ApplyDefaultSkin (32, 16, false);
    setInterceptsMouseClicks (true, false);
    SyncPropertiesPanelTree();
    ShowColourPreview();
}

CEditableButton::~CEditableButton()
{
    // Null ids clear the pictures of all four states, 0 being the normal one, while the runtime
    // half still exists.
    for (int state = 0; state < 4; ++state)
        SetButtonStateImageOverlay (juce::Uuid::null(), state);
    skin.Clear();
}

void CEditableButton::SetTestMode (bool isTestMode)
{
    CEditableControl::SetTestMode (isTestMode);
    // The button comes up whichever way the mode changes; dontSendNotification keeps this reset
    // from looking like a click.
    setToggleState (false, juce::dontSendNotification);
    repaint();
}

juce::String CEditableButton::GetDisplayName() const
{
    return Translate ("button");
}

juce::String CEditableButton::GetDeclarationTemplate() const
{
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixButton( \"%NAME%\", \"%DISPLAY_NAME%\", this );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%NAME%", GetName() } });
}

void CEditableButton::BuildPropertyPanel (CPropertyPanel& panel)
{
    BuildButtonPropertyPanel (panel, "button", [this] (juce::Array<juce::PropertyComponent*>& components)
    {
        auto repeat = GetPanelValue (PushButtonKeys::autoRepeat);
        components.add (new CBooleanPropertyComponent (repeat, " ", Translate ("props.autoRepeat"),
                                                       Translate ("props.button.tooltip.autoRepeat")));
    });
}

int CEditableButton::InsertInitCode (CControlCodeLines* code, int lineIndex)
{
    if (code == nullptr || lineIndex < 0)
        return lineIndex;
    auto index = CEditableButtonBase::InsertInitCode (code, lineIndex);
    // A negative index from the base falls back to the caller's line, so the repeat line still has
    // a valid place.
    if (index < 0)
        index = lineIndex;
    if (GetUUIDString().isEmpty())
        return index;
    const bool repeat = (bool) GetControlTree()[PushButtonKeys::autoRepeat];
    // For a variable named play with repeat on, the line reads play.SetAutoRepeat( true );
    return ControlCodeLines::InsertTagged (*this, *code, index, "button.autoRepeat",
                                           FillJavaTemplate ("%VARIABLE_NAME%.SetAutoRepeat( %REPEAT% );",
                                                             { { "%VARIABLE_NAME%", GetVariableName() },
                                                               { "%REPEAT%", repeat ? "true" : "false" } }));
}

void CEditableButton::RemoveInitCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    CEditableButtonBase::RemoveInitCode (code);
    // The button.autoRepeat tag must stay the one InsertInitCode writes, or the old line would
    // remain in the code.
    ControlCodeLines::RemoveTagged (*this, *code, { "control.SetImageOverlay", "button.autoRepeat" });
}

bool CEditableButton::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    const bool copied = CEditableButtonBase::CopyFromTree (saved, undoManager);
    // A copied tree without the property gets false, through the same undo manager as the copy, so
    // both are undone together.
    if (copied && ! GetControlTree().hasProperty (PushButtonKeys::autoRepeat))
    {
        GetControlTree().setProperty (PushButtonKeys::autoRepeat, false, undoManager);
        SyncPropertiesPanelTree();
    }
    return copied;
}

bool CEditableButton::OnPanelPropertyChanged (const juce::Identifier& key)
{
    if (CEditableButtonBase::OnPanelPropertyChanged (key))
        return true;
    if (key != PushButtonKeys::autoRepeat)
        return false;

    WritePanelProperty (key, "button.autoRepeat", true);
    NotifyListenersWithText ("button setting");
    return true;
}

void CEditableButton::UpdateOverlayImages()
{
    // Clearing first matters: a state whose id is empty or malformed, or a switched-off overlay,
    // must not keep its former picture.
    SetImageOverlay (juce::Uuid::null());
    for (int state = 1; state < 4; ++state)
        SetButtonStateImageOverlay (juce::Uuid::null(), state);
    const auto& tree = GetControlTree();
    if ((bool) tree[hasOverlays])
    {
        if (HasCustomStateOverlays())
            for (int state = stateHover; state <= stateDisabled; ++state)
                SetButtonStateImageOverlay (ReadOverlayId (tree[*GetOverlayKeys (state).id].toString()), state);
        SetImageOverlay (GetAppliedOverlayId (stateNormal));
    }
    repaint();
}

void CEditableButton::ReleaseOverlays()
{
    CEditableButtonBase::ReleaseOverlays();
    SetImageOverlay (juce::Uuid::null());
}
