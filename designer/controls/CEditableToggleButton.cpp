/*
 * Adds to the designer's button an initial toggle state, a radio group, and an overlay image and
 * text colour for each of four toggled states. Values live in the control tree, while the panel
 * tree holds what the property rows edit. A panel edit passes through OnPanelPropertyChanged and
 * CommitToggleKey into the control tree; a change arriving from the tree itself enters at
 * OnControlPropertyChanged. Both then bring the shown toggle up to date, and the Insert methods
 * write the same values out as Java. One index order, normal, hover, pushed, disabled, ties
 * together the key arrays, tables, overlay ids and chooser ids.
 */
#include "designer/controls/CEditableToggleButton.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/ControlCodeLineWriter.h"
#include "designer/controls/JavaCodeTemplate.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/skins/Skin.h"

using namespace ControlKeys;
namespace TK = ToggleKeys;

namespace ToggleKeys
{
    const juce::Identifier isInitiallyToggled ("isInitiallyToggled");
    const juce::Identifier groupID ("groupID");
    // Position is the state number in each of these arrays: 0 normal, 1 hover, 2 pushed, 3
    // disabled. The number also goes to the runtime setters and JavaStateName, so an array in
    // another order would give a state its neighbour's image or colour.
    const juce::Identifier overlayIds[4] { "toggleButton.NormalStateImageOverlayUUID", "toggleButton.HoverStateImageOverlayUUID",
                                           "toggleButton.PushedStateImageOverlayUUID", "toggleButton.DisabledStateImageOverlayUUID" };
    const juce::Identifier overlayNames[4] { "toggleButton.NormalStateImageOverlayName", "toggleButton.HoverStateImageOverlayName",
                                             "toggleButton.PushedStateImageOverlayName", "toggleButton.DisabledStateImageOverlayName" };
    const juce::Identifier overlayFileNames[4] { "toggleButton.NormalStateImageOverlayFileName", "toggleButton.HoverStateImageOverlayFileName",
                                                 "toggleButton.PushedStateImageOverlayFileName", "toggleButton.DisabledStateImageOverlayFileName" };
    const juce::Identifier textColors[4] { "toggleButton.toggledNormalStateTextColor", "toggleButton.toggledHoverStateTextColor",
                                           "toggleButton.toggledPushedStateTextColor", "toggleButton.toggledDisabledStateTextColor" };
}

namespace ToggleTables
{
    // These words become part of the code-line tags, and RemoveInitCode spells the finished tags
    // out. Changing a word here without changing that list would leave lines behind on removal.
    const char* const stateWords[4] = { "Normal", "Hover", "Pushed", "Disabled" };
    const char* const overlayTransactions[4] = { "button.toggledNormalOverlayImage", "button.toggledHoverOverlayImage",
                                                 "button.toggledPushedOverlayImage", "button.toggledDisabledOverlayImage" };
    const char* const colourTransactions[4] = { "button.toggledNormalTextColor", "button.toggledHoverTextColor",
                                                "button.toggledPushedTextColor", "button.toggledDisabledTextColor" };
    const char* const colourLabels[4] = { "props.toggledNormalTextColor", "props.toggledHoverTextColor",
                                          "props.toggledPushedTextColor", "props.toggledDisabledTextColor" };
    const char* const colourTooltips[4] = { "props.tooltip.toggledNormalTextColor", "props.tooltip.toggledHoverTextColor",
                                            "props.tooltip.toggledPushedTextColor", "props.tooltip.toggledDisabledTextColor" };
    const char* const overlayLabels[4] = { "props.buttonToggledOverlayNormal", "props.buttonToggledOverlayHover",
                                           "props.buttonToggledOverlayPushed", "props.buttonToggledOverlayDisabled" };
    const char* const overlayTooltips[4] = { "props.tooltip.toggledNormalButtonOverlays", "props.tooltip.toggledHoverButtonOverlays",
                                             "props.tooltip.toggledPushedButtonOverlays", "props.tooltip.toggledDisabledButtonOverlays" };

    // Gives the state number of a key, or -1 when the key is of another kind. The array reference
    // accepts only tables of exactly four keys, matching the loop.
    int IndexOf (const juce::Identifier (&keys)[4], const juce::Identifier& key)
    {
        for (int i = 0; i < 4; ++i)
            if (keys[i] == key)
                return i;
        return -1;
    }

    // Reads ARGB hexadecimal text: "80FF0000" is red at alpha 128, while "FF0000" and the default
    // "0" both have alpha 0, which InsertTextOverlayCode takes as no colour set.
    juce::Colour ReadToggleColour (const juce::ValueTree& tree, const juce::Identifier& key)
    {
        return juce::Colour ((juce::uint32) tree[key].toString().getHexValue64());
    }

    // Digits only once blanks at both ends are trimmed.
    bool IsGroupIdText (const juce::String& text)
    {
        // The test for empty text is needed because containsOnly is true for an empty string. " 12
        // " passes; "", "-1" and "1a" do not.
        const auto t = text.trim();
        return t.isNotEmpty() && t.containsOnly ("0123456789");
    }
}

using namespace ToggleTables;

CEditableToggleButton::CEditableToggleButton (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixToggle (owner, 0),
      CEditableButtonBase (this, server, typeId)
{
    // A default-constructed juce::Uuid is a random id, not a null one. Left alone, these would
    // look like four overlays already in use.
    for (auto& id : toggledOverlayIds)
        id = juce::Uuid::null();
    auto& tree = GetControlTree();
    // The defaults are written without an undo manager, so creating a toggle adds no undo steps
    // for them. They have to be in place before ShowColourPreview at the end, which reads the
    // initial state and the colours from the tree.
    tree.setProperty (TK::isInitiallyToggled, false, nullptr);
    tree.setProperty (TK::groupID, 0, nullptr);
    for (auto* keys : { &TK::overlayIds, &TK::overlayNames, &TK::overlayFileNames })
        for (auto& key : *keys)
            tree.setProperty (key, juce::String(), nullptr);
    for (auto& key : TK::textColors)
        tree.setProperty (key, "0", nullptr);
    ApplyDefaultSkin (32, 16, false);
    // The toggle takes mouse clicks itself and lets none through to child components.
    setInterceptsMouseClicks (true, false);
    SyncPropertiesPanelTree();
    ShowColourPreview();
}

CEditableToggleButton::~CEditableToggleButton()
{
    // The class is named because a destructor reaches no override further down anyway. The call
    // has to be made here: once this destructor ends, the toggled ids are gone and the base could
    // not clear them.
    CEditableToggleButton::ReleaseOverlays();
    skin.Clear();
}

bool CEditableToggleButton::IsInitiallyToggled() const
{
    return (bool) GetControlTree()[TK::isInitiallyToggled];
}

// Falls back to "0", which JUCE treats as belonging to no radio group, when the stored value is
// not a plain number: "abc" gives "0". Accepted text comes back untrimmed, which is why
// ApplyRadioGroup trims before converting.
juce::String CEditableToggleButton::GetGroupIdText() const
{
    const auto text = GetControlTree()[TK::groupID].toString();
    return IsGroupIdText (text) ? text : juce::String ("0");
}

void CEditableToggleButton::ApplyRadioGroup()
{
    // A loaded, pasted or undone group reaches the shown toggle as an edit
    // does, so the surface's test mode switches radio members like the module.
    setRadioGroupId (GetGroupIdText().trim().getIntValue(), juce::dontSendNotification);
}

void CEditableToggleButton::SetTestMode (bool isTestMode)
{
    CEditableControl::SetTestMode (isTestMode);
    // Runs on entering and on leaving test mode, so clicks made during a test never outlast it.
    // Listeners are not told, since no property has changed.
    setToggleState (IsInitiallyToggled(), juce::dontSendNotification);
    repaint();
}

juce::String CEditableToggleButton::GetDisplayName() const
{
    return Translate ("toggle button");
}

juce::String CEditableToggleButton::GetDeclarationTemplate() const
{
    // The last two values stand outside quotes in the Java call, so they must be valid literals:
    // true or false, and the digits GetGroupIdText lets through.
    return FillJavaTemplate ("%VARIABLE_NAME% = new OmbrixToggle( \"%NAME%\", \"%DISPLAY_NAME%\", this, %INITIALLYTOGGLED%, %OPTIONALGROUPID% );",
                             { { "%VARIABLE_NAME%", GetVariableName() },
                               { "%NAME%", GetName() },
                               { "%DISPLAY_NAME%", GetDisplayNameProperty() },
                               { "%INITIALLYTOGGLED%", IsInitiallyToggled() ? "true" : "false" },
                               { "%OPTIONALGROUPID%", GetGroupIdText() } });
}

//==============================================================================
void CEditableToggleButton::BuildPropertyPanel (CPropertyPanel& panel)
{
    // The two rows edit values of the panel tree. They take effect only when CommitToggleKey
    // accepts them, which lets a bad group id be turned back before it reaches the control tree.
    BuildButtonPropertyPanel (panel, "toggle", [this] (juce::Array<juce::PropertyComponent*>& components)
    {
        auto group = GetPanelValue (TK::groupID);
        components.add (new CTextPropertyComponent (group, Translate ("props.groupID"), 0, 5, {}, false,
                                                    Translate ("props.tooltip.groupID")));
        auto toggled = GetPanelValue (TK::isInitiallyToggled);
        components.add (new CBooleanPropertyComponent (toggled, Translate ("props.isInitiallyToggled"), " ",
                                                       Translate ("props.tooltip.isInitiallyToggled")));
    });
}

void CEditableToggleButton::AddButtonOverlayProperties (juce::Array<juce::PropertyComponent*>& components, const juce::String& key,
                                                        Skin* buttonSkin, const juce::Uuid& currentOverlayId)
{
    CEditableButtonBase::AddButtonOverlayProperties (components, key, buttonSkin, currentOverlayId);
    // Without custom state overlays the toggled images are not shown by UpdateOverlayImages
    // either, so their rows are left out.
    if (! HasCustomStateOverlays())
        return;
    for (int i = 0; i < 4; ++i)
        AddOverlayChoice (components, TK::overlayIds[i], overlayLabels[i], overlayTooltips[i], buttonSkin);
}

void CEditableToggleButton::AddExtraTextOverlayProperties (juce::Array<juce::PropertyComponent*>& components)
{
    CEditableButtonBase::AddExtraTextOverlayProperties (components);
    if (! HasCustomStateTextColours())
        return;
    for (int i = 0; i < 4; ++i)
    {
        // The chooser id is the only link between this row and its state: OnColorPreview,
        // OnColorCommitted and ShowColourPreview compare ids to find the index. The swatch starts
        // from the control tree's colour.
        auto* chooser = new CColorChooserPropertyComponent (Translate (colourLabels[i]),
                                                            ReadToggleColour (GetControlTree(), TK::textColors[i]),
                                                            Translate ("color dlg title"), toggledChooserIds[i], true,
                                                            Translate (colourTooltips[i]));
        chooser->AddListener (this);
        components.add (chooser);
    }
}

//==============================================================================
void CEditableToggleButton::OnColorChooserShown (const juce::Uuid& chooserId, juce::Colour colour)
{
    CEditableButtonBase::OnColorChooserShown (chooserId, colour);
}

void CEditableToggleButton::OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour)
{
    CEditableButtonBase::OnColorPreview (chooserId, colour);
    for (int i = 0; i < 4; ++i)
        if (chooserId == toggledChooserIds[i])
            WritePreviewColour (TK::textColors[i], colour);
}

void CEditableToggleButton::OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour)
{
    // The toggled colours are committed while the preview still runs, then
    // the base ends the preview.
    for (int i = 0; i < 4; ++i)
        if (chooserId == toggledChooserIds[i])
            CommitPreviewColour (TK::textColors[i], colour);
    CEditableButtonBase::OnColorCommitted (chooserId, colour);
}

//==============================================================================
bool CEditableToggleButton::OnPanelPropertyChanged (const juce::Identifier& key)
{
    // The base has first claim on a key. False comes back only when neither the base nor
    // CommitToggleKey knows it.
    if (CEditableButtonBase::OnPanelPropertyChanged (key))
        return true;
    return CommitToggleKey (key);
}

// Commits one of this class's own keys from the panel tree to the control tree and then refreshes
// the shown toggle. Finding a transaction name doubles as the test for ownership: an unknown key
// has none and returns false with nothing changed. True means the key was dealt with, which
// includes a rejected group id and a browse request.
bool CEditableToggleButton::CommitToggleKey (const juce::Identifier& key)
{
    const int overlayIndex = IndexOf (TK::overlayIds, key);
    const int colourIndex = IndexOf (TK::textColors, key);
    const char* transactionKey = key == TK::isInitiallyToggled ? "button.initialToggle"
                               : key == TK::groupID ? "button.groupID"
                               : overlayIndex >= 0 ? overlayTransactions[overlayIndex]
                               : colourIndex >= 0 ? colourTransactions[colourIndex] : nullptr;
    if (transactionKey == nullptr)
        return false;

    const bool suspended = IsUndoSuspended();
    auto& tree = GetControlTree();
    auto& panel = GetPanelTree();

    // Picking the browse entry for a toggled overlay asks for a file instead.
    if (overlayIndex >= 0 && QueueBrowseIfPicked (key, transactionKey))
        return true;

    // For a text such as "12a" the panel gets the control tree's value back and the control tree
    // stays untouched. The warning is held back while undo is suspended.
    if (key == TK::groupID && ! IsGroupIdText (panel[key].toString()))
    {
        panel.setProperty (key, tree[key], nullptr);
        if (! suspended)
            CDesignerPrompts::Get().ShowWarning (Translate ("invalid group Id title"), Translate ("invalid group ID body"));
        return true;
    }

    // While undo is suspended or a colour preview runs, the value is written plainly: no undo step
    // is made and the other selected controls keep their values. Otherwise dragging through
    // colours could fill the undo history with passing shades.
    if (suspended || IsColourPreviewRunning())
        tree.setProperty (key, panel[key], nullptr);
    else
    {
        SetPropertyUndoable (key, MakeUndoTransactionName (transactionKey), panel.getPropertyAsValue (key, nullptr), true);
        PropagatePropertyToSelection (key);
    }
    if (! IsColourPreviewRunning())
        NotifyListenersWithText ("button setting");

    if (key == TK::isInitiallyToggled)
        setToggleState (IsInitiallyToggled(), juce::dontSendNotification);
    else if (key == TK::groupID)
        ApplyRadioGroup();
    else
    {
        // The control tree must already hold the new value here, because UpdateOverlayImages and
        // ShowColourPreview read from it, while ApplyOverlayState is given the panel tree.
        ApplyOverlayState (panel);
        UpdateOverlayImages();
        ShowColourPreview();
    }
    return true;
}

void CEditableToggleButton::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // Taken before the base handler runs, so it describes the trees as the change arrived. A value
    // just committed from the panel is equal in both, and CommitToggleKey does the refresh and
    // notice itself. After an undo they can differ, for example group 3 in the panel and 0 in the
    // control tree, and the block at the end does that work.
    const bool differed = GetPanelTree()[key] != tree[key];
    CEditableButtonBase::OnControlPropertyChanged (tree, key);
    if (IndexOf (TK::overlayIds, key) >= 0)
        ApplyOverlayState (GetPanelTree());
    if (IndexOf (TK::textColors, key) >= 0)
        ShowColourPreview();
    if (differed && (key == TK::isInitiallyToggled || key == TK::groupID))
    {
        if (key == TK::isInitiallyToggled)
            setToggleState (IsInitiallyToggled(), juce::dontSendNotification);
        else
            ApplyRadioGroup();
        NotifyListenersWithText ("button setting");
    }
}

//==============================================================================
void CEditableToggleButton::ApplyOverlayState (juce::ValueTree& tree)
{
    // While a copy is in progress the ids, names and file names may not match one another yet, so
    // no overlay record is updated from them.
    if (copying)
        return;
    CEditableButtonBase::ApplyOverlayState (tree);
    // The ids come from the tree passed in, but the images shown afterwards come from the control
    // tree. With overlays switched off, the toggled records are left as they are.
    if ((bool) tree[hasOverlays])
        for (int i = 3; i >= 0; --i)
            UpdateOverlayRecord (TK::overlayNames[i], TK::overlayFileNames[i], ReadOverlayId (tree[TK::overlayIds[i]].toString()),
                                 toggledOverlayIds[i]);
    NotifyCodeChangedUnlessPreviewing();
    UpdateOverlayImages();
}

// Clears only what the shown toggle draws; the tree keeps its ids, so UpdateOverlayImages can set
// the images again. The untoggled normal state has its own setter, hence the first loop starts at
// 1 and the second at 0.
void CEditableToggleButton::ClearRuntimeOverlays()
{
    SetImageOverlay (juce::Uuid::null());
    for (int state = 1; state < 4; ++state)
        SetButtonStateImageOverlay (juce::Uuid::null(), state);
    for (int state = 0; state < 4; ++state)
        SetToggledStateImageOverlay (juce::Uuid::null(), state);
}

void CEditableToggleButton::UpdateOverlayImages()
{
    // Everything is cleared first, so an image that no longer applies cannot stay on show. With
    // overlays off nothing is set again; with overlays but no custom states only the normal image
    // is; with both, all eight are.
    ClearRuntimeOverlays();
    const auto& tree = GetControlTree();
    if ((bool) tree[hasOverlays])
    {
        SetImageOverlay (GetAppliedOverlayId (stateNormal));
        if (HasCustomStateOverlays())
        {
            for (int state = stateHover; state <= stateDisabled; ++state)
                SetButtonStateImageOverlay (ReadOverlayId (tree[*GetOverlayKeys (state).id].toString()), state);
            for (int i = 0; i < 4; ++i)
                SetToggledStateImageOverlay (ReadOverlayId (tree[TK::overlayIds[i]].toString()), i);
        }
    }
    repaint();
}

void CEditableToggleButton::ReleaseOverlays()
{
    CEditableButtonBase::ReleaseOverlays();
    for (auto& id : toggledOverlayIds)
        id = juce::Uuid::null();
    ClearRuntimeOverlays();
}

// Brings the toggle's colours and its posed state into line with the tree and any running preview.
// A toggled colour can be judged only while its state is showing, so the toggle is put into that
// state for the preview and back to its initial one afterwards.
void CEditableToggleButton::ShowColourPreview()
{
    CEditableButtonBase::ShowColourPreview();
    const auto& tree = GetControlTree();
    const bool states = HasCustomStateTextColours();
    // Passing 0, fully transparent, withdraws a colour set earlier once custom state colours are
    // switched off.
    for (int i = 0; i < 4; ++i)
        SetToggledOverlayStateTextColor (states ? ReadToggleColour (tree, TK::textColors[i]).getARGB() : 0, i);

    int previewed = -1;
    for (int i = 0; i < 4; ++i)
        if (IsPreviewOf (toggledChooserIds[i]))
            previewed = i;

    if (previewed >= 0)
    {
        // The pose follows the index: 1 shows the mouse-over look, 2 sets pressed and the down
        // state, 3 disables the button, 0 is plain. All are toggled on, since these colours belong
        // to the toggled look.
        pressed = previewed == 2;
        setEnabled (previewed != 3);
        setState (previewed == 1 ? juce::Button::buttonOver : previewed == 2 ? juce::Button::buttonDown : juce::Button::buttonNormal);
        setToggleState (true, juce::dontSendNotification);
    }
    else if (IsColourPreviewRunning())
    {
        // Some other colour of the button is being previewed, so the toggled look must not hide
        // it. The enabled and over or down states stay as they are here.
        setToggleState (false, juce::dontSendNotification);
        pressed = false;
    }
    else
    {
        setToggleState (IsInitiallyToggled(), juce::dontSendNotification);
        pressed = false;
        setEnabled (true);
        setState (juce::Button::buttonNormal);
    }
    repaint();
}

//==============================================================================
bool CEditableToggleButton::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    if (! CEditableButtonBase::CopyFromTree (saved, undoManager))
        return false;
    if (IsInitiallyToggled() && ! IsColourPreviewRunning())
        setToggleState (true, juce::dontSendNotification);
    ApplyRadioGroup();

    auto& tree = GetControlTree();
    // Keys still absent after the base copy get the constructor's defaults; present ones keep
    // their value, even an empty one. No undo manager is passed, so filling gaps is not an undo
    // step.
    for (auto* keys : { &TK::overlayIds, &TK::overlayNames, &TK::overlayFileNames })
        for (auto& key : *keys)
            if (! tree.hasProperty (key))
                tree.setProperty (key, juce::String(), nullptr);
    for (auto& key : TK::textColors)
        if (! tree.hasProperty (key))
            tree.setProperty (key, "0", nullptr);

    // The old overlays go before the saved ones are restored. This call also runs the base's
    // release, and the base copy runs again further down, after the toggled overlays are restored.
    CEditableToggleButton::ReleaseOverlays();
    for (int i = 3; i >= 0; --i)
        RestoreOverlayFromTree (saved, TK::overlayNames[i], TK::overlayIds[i], toggledOverlayIds[i], undoManager);

    // The flag marks the second base call and must be false again before returning, or the next
    // copy would start with it set.
    skipBaseCopy = true;
    CEditableButtonBase::CopyFromTree (saved, undoManager);
    skipBaseCopy = false;
    return true;
}

//==============================================================================
int CEditableToggleButton::InsertImageOverlayCode (CControlCodeLines* code, int lineIndex)
{
    int count = CEditableButtonBase::InsertImageOverlayCode (code, lineIndex);
    const auto& tree = GetControlTree();
    if (code == nullptr || lineIndex < 0 || ! (bool) tree[hasOverlays] || GetUUIDString().isEmpty() || ! HasCustomStateOverlays())
        return count;
    auto* server = GetGlobalsServer();
    for (int i = 0; i < 4; ++i)
    {
        const auto id = ReadOverlayId (tree[TK::overlayIds[i]].toString());
        // A null id, no server and an overlay without a name all end in an empty name. The state
        // is then skipped, so the Java code never asks for an image with an empty name.
        const auto name = id.isNull() || server == nullptr ? juce::String() : server->GetOverlayName (id);
        if (name.isEmpty())
            continue;
        ControlCodeLines::InsertTagged (*this, *code, lineIndex + count, juce::String ("control.SetImageOverlayToggled") + stateWords[i],
                                        FillJavaTemplate ("%VARIABLE_NAME%.SetButtonToggledStateImageOverlay( \"%IMAGE_NAME%\", %STATE% );",
                                                          { { "%VARIABLE_NAME%", GetVariableName() }, { "%IMAGE_NAME%", name },
                                                            { "%STATE%", JavaStateName (i) } }));
        ++count;
    }
    return count;
}

void CEditableToggleButton::InsertTextOverlayCode (CControlCodeLines* code, int& lineIndex)
{
    CEditableButtonBase::InsertTextOverlayCode (code, lineIndex);
    if (code == nullptr || lineIndex < 0 || ! HasCustomStateTextColours())
        return;
    for (int i = 0; i < 4; ++i)
    {
        const auto colour = ReadToggleColour (GetControlTree(), TK::textColors[i]);
        // Alpha 0 stands for no colour chosen, as with the default "0", so no setter is written
        // for that state.
        if (colour.getAlpha() == 0)
            continue;
        const auto components = juce::String (colour.getRed()) + ", " + juce::String (colour.getGreen()) + ", "
                                + juce::String (colour.getBlue()) + ", " + juce::String (colour.getAlpha());
        lineIndex = ControlCodeLines::InsertTagged (*this, *code, lineIndex,
                        juce::String ("control.textToggled") + stateWords[i] + "StateOverlayColor",
                        FillJavaTemplate ("%VARIABLE_NAME%.SetToggledOverlayStateTextColor( new Color( %RGBA% ), %STATE% );",
                                          { { "%VARIABLE_NAME%", GetVariableName() }, { "%RGBA%", components },
                                            { "%STATE%", JavaStateName (i) } }));
    }
}

void CEditableToggleButton::RemoveInitCode (CControlCodeLines* code)
{
    if (code == nullptr)
        return;
    CEditableButtonBase::RemoveInitCode (code);
    // The list must hold every tag the two Insert methods build from stateWords. A tag missing
    // here would leave its old line in place, and the next insertion would add a second one.
    ControlCodeLines::RemoveTagged (*this, *code, {
        "control.SetImageOverlayToggledNormal", "control.SetImageOverlayToggledHover", "control.SetImageOverlayToggledPushed",
        "control.SetImageOverlayToggledDisabled", "control.textToggledNormalStateOverlayColor",
        "control.textToggledHoverStateOverlayColor", "control.textToggledPushedStateOverlayColor",
        "control.textToggledDisabledStateOverlayColor" });
}
