/*
 * Keeps a button's overlays and text colours in step between two property trees and the runtime
 * button: the control tree holds the committed values, the panel tree the copy being edited. A
 * panel edit enters at OnPanelPropertyChanged, which offers it to CEditableControl and then to
 * CommitButtonKey; a change in the control tree comes in through OnControlPropertyChanged. From
 * either side ShowColourPreview and ApplyOverlayAreaToRuntime push the control tree's values to
 * the button. While a colour chooser is open, colourPreview makes writes bypass undo until
 * OnColorCommitted turns the choice into one step.
 */
#include "designer/controls/CEditableButtonBase.h"
#include "platform/TranslationTable.h"
#include "platform/XmlInputCheck.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/PropertyBuilders.h"
#include "runtime/controls/panel/OmbrixButton.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/Skin.h"

using namespace ControlKeys;

namespace ButtonKeys
{
    // These texts are the property names in the trees, so renaming one would leave values stored
    // under the old name unread.
    const juce::Identifier addCustomStateOverlays ("ButtonBase.addCustomStateOverlays");
    const juce::Identifier addCustomStateTextColorOverlays ("ButtonBase.addCustomStateTextColorOverlays");
    const juce::Identifier hoverOverlayId ("ButtonBase.hoverStateImageOverlayUUID");
    const juce::Identifier pushedOverlayId ("ButtonBase.pushedStateImageOverlayUUID");
    const juce::Identifier disabledOverlayId ("ButtonBase.disabledStateImageOverlayUUID");
    const juce::Identifier hoverOverlayFileName ("ButtonBase.hoverStateOverlayFileName");
    const juce::Identifier pushedOverlayFileName ("ButtonBase.pushedStateOverlayFileName");
    const juce::Identifier disabledOverlayFileName ("ButtonBase.disabledStateOverlayFileName");
    const juce::Identifier hoverOverlayName ("ButtonBase.hoverStateOverlayName");
    const juce::Identifier pushedOverlayName ("ButtonBase.pushedStateOverlayName");
    const juce::Identifier disabledOverlayName ("ButtonBase.disabledStateOverlayName");
    // The three state colours are kept as hexadecimal ARGB text and read back by ReadColour.
    const juce::Identifier hoverTextColor ("ButtonBase.hoverStateTextColor");
    const juce::Identifier pushedTextColor ("ButtonBase.pushedStateTextColor");
    const juce::Identifier disabledTextColor ("ButtonBase.disabledStateTextColor");
}

namespace BK = ButtonKeys;

namespace ButtonBaseTables
{
    // The base's keys in the order a new button writes them, with their defaults.
    const std::pair<const juce::Identifier*, const char*> ownKeys[] = {
        { &BK::addCustomStateOverlays, nullptr }, { &BK::addCustomStateTextColorOverlays, nullptr },
        { &BK::hoverOverlayId, "" }, { &BK::pushedOverlayId, "" }, { &BK::disabledOverlayId, "" },
        { &BK::hoverOverlayFileName, "" }, { &BK::pushedOverlayFileName, "" }, { &BK::disabledOverlayFileName, "" },
        { &BK::hoverOverlayName, "" }, { &BK::pushedOverlayName, "" }, { &BK::disabledOverlayName, "" },
        { &BK::hoverTextColor, "0" }, { &BK::pushedTextColor, "0" }, { &BK::disabledTextColor, "0" },
    };

    // The row number is the button state: 0 normal, 1 hover, 2 pushed, 3 disabled. Rows hold
    // addresses rather than copies of the identifiers, because those in ControlKeys are defined
    // elsewhere and might not be constructed yet when this table is initialised.
    const CEditableButtonBase::TOverlayKeys overlayKeys[] = {
        { &overlay, &overlayName, &overlayFileName, "props.buttonOverlays", "props.tooltip.buttonOverlays",
          "button.setNormalOverlayImage", "control.SetImageOverlay" },
        { &BK::hoverOverlayId, &BK::hoverOverlayName, &BK::hoverOverlayFileName, "props.buttonOverlayHover",
          "props.tooltip.hoverButtonOverlays", "button.setHoverOverlayImage", "control.SetImageOverlayHover" },
        { &BK::pushedOverlayId, &BK::pushedOverlayName, &BK::pushedOverlayFileName, "props.buttonOverlayPushed",
          "props.tooltip.pushedButtonOverlays", "button.setPushedOverlayImage", "control.SetImageOverlayPushed" },
        { &BK::disabledOverlayId, &BK::disabledOverlayName, &BK::disabledOverlayFileName, "props.buttonOverlayDisabled",
          "props.tooltip.disabledButtonOverlays", "button.setDisabledOverlayImage", "control.SetImageOverlayDisabled" },
    };

    // One state text colour: the property that holds it, the translation keys of its chooser row,
    // and the key that names its undo step.
    struct TStateColour
    {
        const juce::Identifier* key;
        const char* label;
        const char* tooltip;
        const char* transactionKey;
    };
    // Row i belongs to stateChooserIds[i] and to runtime state i + 1, because the normal colour
    // has its own property. Reordering the rows would connect choosers to the wrong colours.
    const TStateColour stateColours[] = {
        { &BK::hoverTextColor, "props.hoverTextColor", "props.tooltip.hoverTextColor", "button.setHoverStateTextColor" },
        { &BK::pushedTextColor, "props.pushedTextColor", "props.tooltip.pushedTextColor", "button.setPushedStateTextColor" },
        { &BK::disabledTextColor, "props.disabledTextColor", "props.tooltip.disabledTextColor", "button.setDisabledStateTextColor" },
    };

    bool IsRectangleKey (const juce::Identifier& key)
    {
        return key == textOverlayRectLeft || key == textOverlayRectTop || key == textOverlayRectWidth || key == textOverlayRectHeight;
    }

    bool IsJustificationKey (const juce::Identifier& key)
    {
        return key == textOverlayHorizontalJustification || key == textOverlayVerticalJustification;
    }

    bool IsOverlayIdKey (const juce::Identifier& key)
    {
        for (auto& k : overlayKeys)
            if (key == *k.id)
                return true;
        return false;
    }

    // The text is hexadecimal ARGB: ff0000ff gives opaque blue, while the default 0 gives alpha 0,
    // which the runtime takes as no colour of its own for that state.
    juce::Colour ReadColour (const juce::ValueTree& tree, const juce::Identifier& key)
    {
        return juce::Colour ((juce::uint32) tree[key].toString().getHexValue64());
    }
}

using namespace ButtonBaseTables;

// Marks the browse entry in an overlay list and names no picture. QueueBrowseIfPicked catches it
// before it can be committed as an overlay.
const juce::Uuid CEditableButtonBase::browseEntryId ("c4713c75099141b6b94ca1d575f85cc2");

const CEditableButtonBase::TOverlayKeys& CEditableButtonBase::GetOverlayKeys (int state)
{
    // States outside 0 to 3 are clamped, so 7 gives the disabled row instead of reading past the
    // table.
    return overlayKeys[juce::jlimit (0, 3, state)];
}

CEditableButtonBase::CEditableButtonBase (juce::Component* runtimeButton, CGlobalsServer* server, int typeId)
    : CEditableControl (runtimeButton, server, typeId)
{
    for (auto& id : appliedOverlayIds)
        id = juce::Uuid::null();
    auto& tree = GetControlTree();
    // A null default marks a switch, stored as the boolean false; the others are stored as text.
    // No undo manager is passed, so a new button starts without undo steps.
    for (auto& k : ownKeys)
        tree.setProperty (*k.first, k.second == nullptr ? juce::var (false) : juce::var (k.second), nullptr);
    // The button listens to its own action messages; QueueBrowseIfPicked uses one to put off the
    // file chooser.
    CEditableControl::addActionListener (this);
}

CEditableButtonBase::~CEditableButtonBase()
{
    // Named with its class because an override in a derived class is no longer reachable here;
    // CEditableButton therefore clears its runtime pictures in its own destructor.
    CEditableButtonBase::ReleaseOverlays();
    CEditableControl::removeActionListener (this);
}

OmbrixButton* CEditableButtonBase::GetRuntimeButton() const
{
    // Gives null when the component is not an OmbrixButton, so callers test the result before
    // using it.
    return dynamic_cast<OmbrixButton*> (component);
}

//==============================================================================
juce::Uuid CEditableButtonBase::ReadOverlayId (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return juce::Uuid::null();
    // Dashes and braces are dropped, so the plain and the {8-4-4-4-12} spelling of an id give the
    // same result. After that exactly 32 hexadecimal digits must remain; 31 digits or a stray
    // letter g give the null id.
    const auto hex = t.removeCharacters ("-{}");
    if (hex.length() != 32 || ! hex.containsOnly ("0123456789abcdefABCDEF"))
        return juce::Uuid::null();
    return juce::Uuid (hex);
}

juce::String CEditableButtonBase::OverlayIdText (const juce::Uuid& id)
{
    // A null id is written as empty text rather than as a row of zeros, and ReadOverlayId turns
    // empty text back into null.
    return id.isNull() ? juce::String() : id.toString();
}

juce::String CEditableButtonBase::JavaStateName (int state)
{
    static const char* const names[] = { "Normal", "Hover", "Pushed", "Disabled" };
    // State 2 gives OmbrixButton.ButtonState.Pushed; values out of range are clamped as in
    // GetOverlayKeys.
    return juce::String ("OmbrixButton.ButtonState.") + names[juce::jlimit (0, 3, state)];
}

bool CEditableButtonBase::HasCustomStateOverlays() const
{
    return (bool) GetControlTree()[BK::addCustomStateOverlays];
}

bool CEditableButtonBase::HasCustomStateTextColours() const
{
    // The colours count only while the text overlay is on too. Turning the text off leaves the
    // switch and the colours stored, so they return with the text.
    return (bool) GetControlTree()[BK::addCustomStateTextColorOverlays] && (bool) GetControlTree()[hasTextOverlay];
}

juce::Colour CEditableButtonBase::GetHoverTextColour() const    { return ReadColour (GetControlTree(), BK::hoverTextColor); }
juce::Colour CEditableButtonBase::GetPushedTextColour() const   { return ReadColour (GetControlTree(), BK::pushedTextColor); }
juce::Colour CEditableButtonBase::GetDisabledTextColour() const { return ReadColour (GetControlTree(), BK::disabledTextColor); }
juce::Colour CEditableButtonBase::GetTextOverlayColour() const  { return ReadColour (GetControlTree(), textOverlayTextColor); }

//==============================================================================
void CEditableButtonBase::AddStateColourChooser (juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key,
                                                 const char* label, const char* tooltip, const juce::Uuid& chooserId)
{
    auto* chooser = new CColorChooserPropertyComponent (Translate (label), ReadColour (GetControlTree(), key),
                                                        Translate ("color dlg title"), chooserId, true,
                                                        Translate (tooltip));
    // The chooser reports back to this object, and chooserId is what later tells the callbacks
    // which colour it edits.
    chooser->AddListener (this);
    components.add (chooser);
}

void CEditableButtonBase::AddExtraTextOverlayProperties (juce::Array<juce::PropertyComponent*>& components)
{
    auto value = GetPanelValue (BK::addCustomStateTextColorOverlays);
    components.add (new CBooleanPropertyComponent (value, " ", Translate ("props.hasCustomStateTextColors"),
                                                   Translate ("props.tooltip.hasCustomStateTextColors")));
    // The switch row is added before this test, so it stays reachable while the three chooser rows
    // are hidden.
    if (! HasCustomStateTextColours())
        return;
    for (int i = 0; i < 3; ++i)
        AddStateColourChooser (components, *stateColours[i].key, stateColours[i].label, stateColours[i].tooltip, stateChooserIds[i]);
}

// The order of the calls is the order of the rows: common rows, the button's own, skin, overlays,
// text overlay, notes. skinType must suit the button, since the skin is looked up by id and type
// together.
void CEditableButtonBase::BuildButtonPropertyPanel (CPropertyPanel& panel, const juce::String& skinType,
                                                    const std::function<void (juce::Array<juce::PropertyComponent*>&)>& addOwnRows)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, commonDisplayName | commonInternalName | commonVariableName | commonLeft | commonTop
                                         | commonWidth | commonHeight | commonLockSize | commonLockPosition
                                         | commonLockAspectRatio | commonMouseNotifications);
    addOwnRows (components);
    AddSkinChoiceProperty (components);
    auto* server = GetGlobalsServer();
    // Without a server the skin is null, and the overlay rows are still asked for.
    auto* buttonSkin = server != nullptr ? server->FindSkinByUUIDAndType (juce::Uuid (GetSkinIdText()), skinType) : nullptr;
    AddOverlayProperties (components, buttonSkin, ReadOverlayId (GetPanelTree()[overlay].toString()));
    AddTextOverlayProperties (components);
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

//==============================================================================
void CEditableButtonBase::StartColourPreview (const juce::Uuid& chooserId)
{
    colourPreview = true;
    previewedChooserId = chooserId;
}

void CEditableButtonBase::OnColorChooserShown (const juce::Uuid& chooserId, juce::Colour colour)
{
    CEditableControl::OnColorChooserShown (chooserId, colour);
    // Kept so that CommitPreviewColour can return to it, however many colours are tried in
    // between.
    openingColour = colour;
    StartColourPreview (chooserId);
    ShowColourPreview();
}

// Writes only the panel copy, without undo. The resulting panel change takes the colour on to the
// control tree through CommitButtonKey.
void CEditableButtonBase::WritePreviewColour (const juce::Identifier& key, juce::Colour colour)
{
    GetPanelTree().setProperty (key, ColourToPropertyText (colour), nullptr);
}

void CEditableButtonBase::OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour)
{
    // The normal text colour belongs to CEditableControl, so only the runtime button is refreshed
    // here. The state colours are matched by chooser id below.
    if (chooserId == GetColourChooserId())
    {
        CEditableControl::OnColorPreview (chooserId, colour);
        ShowColourPreview();
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (chooserId == stateChooserIds[i])
            WritePreviewColour (*stateColours[i].key, colour);
}

// If the chooser opened on red and green was tried before blue was chosen, undo leads from blue to
// red and never shows green. Choosing the opening colour again leaves the second write without a
// change, so no step arises. OnColorChooserShown must have run first, as it sets openingColour.
void CEditableButtonBase::CommitPreviewColour (const juce::Identifier& key, juce::Colour chosen)
{
    // While the preview still runs, the opening colour goes back without a
    // step; the last write then leads from it to the choice as one step.
    WritePreviewColour (key, openingColour);
    colourPreview = false;
    WritePreviewColour (key, chosen);
}

void CEditableButtonBase::OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour)
{
    CEditableControl::OnColorCommitted (chooserId, colour);
    bool own = false;
    for (int i = 0; i < 3; ++i)
        if (chooserId == stateChooserIds[i])
        {
            CommitPreviewColour (*stateColours[i].key, colour);
            own = true;
        }
    juce::ignoreUnused (own);
    // Cleared for the normal text colour as well, which does not pass through CommitPreviewColour.
    // The following ShowColourPreview then takes its last branch and returns the button to its
    // enabled, normal look.
    colourPreview = false;
    previewedChooserId = juce::Uuid::null();
    ShowColourPreview();
}

//==============================================================================
void CEditableButtonBase::ShowColourPreview()
{
    // Sets the runtime button from the control tree in two stages: first the state that makes the
    // edited colour visible, then the overlay, its text and its colours. It can be called at any
    // time, with or without a preview running.
    auto* button = GetRuntimeButton();
    if (button == nullptr)
        return;
    const auto& tree = GetControlTree();

    // Cleared before the branches, so that leaving the pushed preview releases the button; only
    // that branch sets it again.
    button->pressed = false;
    if (colourPreview && previewedChooserId == stateChooserIds[0])
    {
        button->setState (juce::Button::buttonOver);
        button->SetOverlayStateTextColor (GetHoverTextColour().getARGB(), 1);
    }
    else if (colourPreview && previewedChooserId == stateChooserIds[1])
    {
        button->setState (juce::Button::buttonDown);
        button->pressed = true;
        button->SetOverlayStateTextColor (GetPushedTextColour().getARGB(), 2);
    }
    else if (colourPreview && previewedChooserId == stateChooserIds[2])
    {
        // The disabled look needs a button that is really disabled, which is why the branch
        // without a preview has to enable it again.
        button->setEnabled (false);
        button->setState (juce::Button::buttonNormal);
        button->SetOverlayStateTextColor (GetDisabledTextColour().getARGB(), 3);
    }
    else if (colourPreview)
    {
        // A preview is running but for none of the three states, so the colour being edited is the
        // normal one.
        button->SetOverlayTextColor (GetTextOverlayColour().getARGB());
    }
    else
    {
        button->setEnabled (true);
        button->setState (juce::Button::buttonNormal);
    }

    // One runtime switch serves both pictures and text, so it may go off only when both properties
    // are off. Comparing first saves a repaint when nothing changes.
    const bool show = (bool) tree[hasOverlays] || (bool) tree[hasTextOverlay];
    if (button->overlayShown != show)
    {
        button->ShowOverlay (show);
        button->repaint();
    }

    if ((bool) tree[hasTextOverlay])
    {
        // Numbers are read through their text, so a height stored as the number 12 and one stored
        // as the text 12 give the same font.
        button->SetOverlayTextFont (tree[textOverlayTypeface].toString(), (float) tree[textOverlayFontHeight].toString().getIntValue(),
                                    (bool) tree[textOverlayBold], (bool) tree[textOverlayItalics]);
        button->SetOverlayText (tree[textOverlayText].toString());
        const auto colour = GetTextOverlayColour().getARGB();
        if (button->overlayTextColours[0] != colour)
        {
            button->SetOverlayTextColor (colour);
            button->repaint();
        }
        // As the Java lines give them: the state colours only while their
        // switch is on; none (alpha 0, the normal colour shows) otherwise.
        const bool states = HasCustomStateTextColours();
        // These calls come after the preview branches and have the last word: with the state
        // switch off, even a previewed state colour is set back to 0.
        button->SetOverlayStateTextColor (states ? GetHoverTextColour().getARGB() : 0, 1);
        button->SetOverlayStateTextColor (states ? GetPushedTextColour().getARGB() : 0, 2);
        button->SetOverlayStateTextColor (states ? GetDisabledTextColour().getARGB() : 0, 3);
        ApplyOverlayAreaToRuntime();
    }
    else
    {
        // Empty text removes what was drawn before; the typeface, size and colours stay in the
        // tree for the next time the text is switched on.
        button->SetOverlayText ({});
    }
}

void CEditableButtonBase::ApplyOverlayAreaToRuntime()
{
    auto* button = GetRuntimeButton();
    if (button == nullptr)
        return;
    const auto& tree = GetControlTree();
    const int w = tree[textOverlayRectWidth].toString().getIntValue();
    // A width of 0 means no rectangle has been chosen yet, even with the switch on, and the
    // runtime then gets an empty area instead. Negative widths are passed on.
    if ((bool) tree[textOverlayHasCustomRect] && w != 0)
        button->SetOverlayArea ({ tree[textOverlayRectLeft].toString().getIntValue(), tree[textOverlayRectTop].toString().getIntValue(),
                                  w, tree[textOverlayRectHeight].toString().getIntValue() });
    else
        button->SetOverlayArea ({});
    button->SetOverlayTextJustification (JustificationFlagsFromOrdinals (tree[textOverlayHorizontalJustification].toString().getIntValue(),
                                                                         tree[textOverlayVerticalJustification].toString().getIntValue()));
    // Repaints without comparing, since the area or the justification may have changed.
    button->repaint();
}

//==============================================================================
juce::Point<int> CEditableButtonBase::GetOverlayImageSize() const
{
    // Measures the normal picture only, whichever state is being edited. A missing server, id,
    // resource or readable picture gives 0 by 0, and callers take a side below 1 as no size.
    auto* server = GetGlobalsServer();
    auto* resources = server != nullptr ? server->GetResourceManagerShared() : nullptr;
    if (appliedOverlayIds[stateNormal].isNull() || resources == nullptr)
        return {};
    auto resource = resources->FindResource (appliedOverlayIds[stateNormal], false);
    if (resource == nullptr)
        return {};
    // A picture's drawing has the picture's size; damaged pictures and unsafe
    // SVG text are refused before the framework reads them.
    const auto data = resource->GetData();
    if (auto drawable = XmlInputCheck::CreateDrawable (data.getData(), data.getSize()))
    {
        auto bounds = drawable->getDrawableBounds();
        // Fractions are cut off: a drawing 24.7 wide counts as 24, and one narrower than 1 as
        // having no width.
        return { (int) bounds.getWidth(), (int) bounds.getHeight() };
    }
    return {};
}

// With a 64 by 32 picture, a rectangle of 0 by 20 becomes 64 by 32 even without force, since one
// side is empty. One of 40 by 20 stays unless force is set. With undoable false the two writes
// leave no undo step.
void CEditableButtonBase::FitOverlayRectToImage (bool force, bool undoable)
{
    auto& tree = GetControlTree();
    // Nothing is fitted unless overlays are on, a normal picture is applied and the author uses a
    // custom rectangle.
    if (! (bool) tree[hasOverlays] || appliedOverlayIds[stateNormal].isNull() || ! (bool) tree[textOverlayHasCustomRect])
        return;
    const int w = tree[textOverlayRectWidth].toString().getIntValue();
    const int h = tree[textOverlayRectHeight].toString().getIntValue();
    if (w >= 1 && h >= 1 && ! force)
        return;
    // A picture that cannot be read has no size to give: the author's
    // rectangle stays as it is rather than collapsing to nothing.
    const auto natural = GetOverlayImageSize();
    // A rectangle that already has the picture's size is left alone, so no needless writes are
    // made.
    if (natural.x < 1 || natural.y < 1 || (natural.x == w && natural.y == h))
        return;
    auto* server = GetGlobalsServer();
    auto* undo = undoable && server != nullptr ? server->GetUndoManager (true) : nullptr;
    tree.setProperty (textOverlayRectWidth, natural.x, undo);
    tree.setProperty (textOverlayRectHeight, natural.y, undo);
    ApplyOverlayAreaToRuntime();
}

// The side just edited leads and the other follows. With a 64 by 32 picture the ratio is 2: a
// height of 25 gives a width of 50, and a width of 25 gives a height of 12, as 12.5 is cut off.
// Switching the option on keeps the width and recomputes the height.
void CEditableButtonBase::KeepOverlayRectAspect (const juce::Identifier& key)
{
    if (key != textOverlayRectWidth && key != textOverlayRectHeight && key != preserveAspectRatioInImageOverlayRect)
        return;
    // The edited side is read from the control tree, so the new value must have been committed
    // there before this call.
    auto& tree = GetControlTree();
    if (! (bool) tree[hasOverlays] || ! (bool) tree[textOverlayHasCustomRect] || ! (bool) tree[preserveAspectRatioInImageOverlayRect])
        return;
    const auto natural = GetOverlayImageSize();
    // Both sides are at least 1 after this test, so the ratio is above zero and the division below
    // is defined.
    if (natural.x < 1 || natural.y < 1)
        return;
    const double ratio = (double) natural.x / (double) natural.y;
    auto* server = GetGlobalsServer();
    auto* undo = server != nullptr ? server->GetUndoManager (true) : nullptr;
    if (key == textOverlayRectHeight)
        tree.setProperty (textOverlayRectWidth, (int) (tree[textOverlayRectHeight].toString().getIntValue() * ratio), undo);
    else
        tree.setProperty (textOverlayRectHeight, (int) (tree[textOverlayRectWidth].toString().getIntValue() / ratio), undo);
}

//==============================================================================
bool CEditableButtonBase::CommitButtonKey (const juce::Identifier& key)
{
    const char* transactionKey = nullptr;
    if (key == BK::addCustomStateOverlays)               transactionKey = "button.setCustomStateOverlays";
    else if (key == BK::addCustomStateTextColorOverlays) transactionKey = "button.setCustomStateTextColors";
    for (auto& k : overlayKeys)
        if (key == *k.id)
            transactionKey = k.transactionKey;
    for (auto& c : stateColours)
        if (key == *c.key)
            transactionKey = c.transactionKey;
    if (transactionKey == nullptr)
        return false;

    auto* server = GetGlobalsServer();
    // With undo suspended, a colour preview running or no server, the value is copied straight
    // into the control tree: no undo step, and nothing passed on to the other selected controls.
    const bool suspended = server != nullptr && server->undoSuspendCount > 0;
    auto& tree = GetControlTree();
    if (suspended || colourPreview || server == nullptr)
    {
        tree.setProperty (key, GetPanelTree()[key], nullptr);
    }
    else
    {
        // The regular path makes a named undo step and then gives the same property to the rest of
        // the selection.
        SetPropertyUndoable (key, MakeUndoTransactionName (transactionKey), GetPanelTree().getPropertyAsValue (key, nullptr), true);
        PropagatePropertyToSelection (key);
    }

    // Has to come before the fit, which measures the picture whose id has been applied.
    ApplyOverlayState (GetPanelTree());
    // Only a new normal picture brings a new size to fit the rectangle to; a
    // state colour or a state overlay leaves the author's rectangle alone
    // (one still 0 on a side is fitted all the same).
    FitOverlayRectToImage (key == overlay, true);
    ShowColourPreview();

    // The colour switch adds or removes the three chooser rows, so the panel has to be built anew.
    // State colours and state overlays change no rows and skip this.
    if (key == BK::addCustomStateOverlays || key == BK::addCustomStateTextColorOverlays)
        TriggerPropertyPanelRebuild();
    else if (key == overlay)
        TriggerPropertyPanelRebuild();
    return true;
}

bool CEditableButtonBase::OnPanelPropertyChanged (const juce::Identifier& key)
{
    // Picking the browse entry writes its id into the panel copy: the file
    // chooser decides, once, on a later turn of the message loop.
    for (int state = stateNormal; state <= stateDisabled; ++state)
        if (key == *overlayKeys[state].id && QueueBrowseIfPicked (key, overlayKeys[state].transactionKey))
            return true;

    if (CEditableControl::OnPanelPropertyChanged (key))
    {
        auto& panel = GetPanelTree();
        // With overlays on, another skin calls for new overlay rows, as these are built from the
        // skin. Another normal picture does so in either case.
        if (((key == skin || key == hasOverlays) && (bool) GetControlTree()[hasOverlays]) || key == overlay)
            TriggerPropertyPanelRebuild();
        // The shown button draws its picture only while its overlay is on, so
        // the overlay switch refreshes it as the text-overlay keys do.
        if (IsTextOverlayProperty (key) || key == hasOverlays)
            ShowColourPreview();
        if (key == hasOverlays || IsJustificationKey (key) || IsRectangleKey (key) || key == textOverlayHasCustomRect
            || key == preserveAspectRatioInImageOverlayRect)
            ApplyOverlayState (panel);
        // Without force, switching the custom rectangle on fills in only an empty one; a size the
        // author entered earlier is kept.
        if (key == textOverlayHasCustomRect && (bool) GetControlTree()[hasOverlays] && (bool) GetControlTree()[textOverlayHasCustomRect])
            FitOverlayRectToImage (false, true);
        // Switching the aspect option off recomputes nothing, so the rectangle stays as it was.
        if (key == textOverlayRectWidth || key == textOverlayRectHeight
            || (key == preserveAspectRatioInImageOverlayRect && (bool) panel[preserveAspectRatioInImageOverlayRect]))
            KeepOverlayRectAspect (key);
        return true;
    }
    return CommitButtonKey (key);
}

// The way back from the control tree: brings the panel copy and the runtime button up to date
// after a committed value changes.
void CEditableButtonBase::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    if (key == overlay || key == hasOverlays)
    {
        // The panel copy is written first because the ApplyOverlayState call further down reads
        // it. No undo manager is passed, since the control tree's own change is the one to undo.
        GetPanelTree().setProperty (key, tree[key], nullptr);
        ApplyOverlayState (tree);
        if (key == hasOverlays)
            TriggerPropertyPanelRebuild();
    }
    else
    {
        CEditableControl::OnControlPropertyChanged (tree, key);
        if (key == skin)
            TriggerPropertyPanelRebuild();
    }

    // The runtime shows its overlay while either kind is on.
    if (IsTextOverlayProperty (key) || IsJustificationKey (key) || IsRectangleKey (key) || key == hasOverlays)
        ShowColourPreview();
    // Each of these keys can change where the overlay lies or how its text is aligned, even when
    // the text itself is the same.
    if (key == hasOverlays || IsJustificationKey (key) || IsRectangleKey (key) || key == textOverlayHasCustomRect
        || key == preserveAspectRatioInImageOverlayRect)
        ApplyOverlayAreaToRuntime();
    if (IsOverlayIdKey (key))
        ApplyOverlayState (GetPanelTree());
    if (key == BK::addCustomStateTextColorOverlays || key == BK::hoverTextColor || key == BK::pushedTextColor
        || key == BK::disabledTextColor)
        ShowColourPreview();
}

void CEditableButtonBase::SetPanelCopyProperty (CEditableControl* source, const juce::Identifier& key, const juce::var& value)
{
    auto* server = GetGlobalsServer();
    auto* undo = server != nullptr ? server->GetUndoManager (false) : nullptr;
    auto& panel = GetPanelTree();
    // A picture taken from another control brings that control's overlay switch with it. The
    // switch is written first, so ApplyOverlayState sees the picture and the switch together.
    if (key == overlay && source != nullptr)
    {
        const auto theirs = source->GetControlTree()[hasOverlays];
        if ((bool) theirs != (bool) GetControlTree()[hasOverlays])
            panel.setProperty (hasOverlays, theirs, undo);
        panel.setProperty (key, value, undo);
        ApplyOverlayState (panel);
    }
    else
    {
        panel.setProperty (key, value, undo);
    }
    // Done for every key, because the panel copy alone does not move or repaint the runtime
    // button.
    ApplyOverlayAreaToRuntime();
    ShowColourPreview();
}

// Returns true whenever the browse entry was picked, even if a request is already waiting, so the
// caller stops there and the entry's id goes no further.
bool CEditableButtonBase::QueueBrowseIfPicked (const juce::Identifier& key, const juce::String& transactionKey)
{
    if (ReadOverlayId (GetPanelTree()[key].toString()) != browseEntryId)
        return false;
    if (! browsePending)
    {
        // Set before the message goes out. A further pick while it is set neither queues a second
        // chooser nor changes which overlay the first one is for.
        browsePending = true;
        queuedOverlayKey = key;
        queuedTransactionKey = transactionKey;
        // Action messages are delivered asynchronously, so the chooser opens after the current
        // property change has finished.
        sendActionMessage ("queuedCustomOverlayChange");
    }
    return true;
}

void CEditableButtonBase::actionListenerCallback (const juce::String& message)
{
    // The text must match the one QueueBrowseIfPicked sends; other messages go to
    // CEditableControl.
    if (message == "queuedCustomOverlayChange")
        BrowseCustomOverlay (queuedOverlayKey, queuedTransactionKey);
    else
        CEditableControl::actionListenerCallback (message);
}

//==============================================================================
bool CEditableButtonBase::CreateSnapshotImage (juce::Image& holder, const Skin* skinRecord)
{
    auto* button = GetRuntimeButton();
    if (button == nullptr || (skinRecord != nullptr && ! IsSkinTag (skinRecord->GetSkinType())))
        return false;
    int w = button->getWidth(), h = button->getHeight();
    if (skinRecord != nullptr)
    {
        // The skin goes on before the size is decided, because a skin without a default size
        // leaves the size to the button.
        SetSkinById (skinRecord->GetID());
        if (button->getWidth() < 1 || button->getHeight() < 1)
            return false;
        if (skinRecord->GetDefaultWidth() > 0 && skinRecord->GetDefaultHeight() > 0)
        {
            w = skinRecord->GetDefaultWidth();
            h = skinRecord->GetDefaultHeight();
        }
    }
    if (w < 1 || h < 1)
        return false;
    // Only shrinks, by the side that exceeds its limit most. A button of 200 by 60 is 4 times too
    // wide and becomes 50 by 15; one of 32 by 16 keeps its size.
    if (w > 50 || h > 100)
    {
        const double scale = 1.0 / juce::jmax ((double) w / 50.0, (double) h / 100.0);
        w = (int) (w * scale);
        h = (int) (h * scale);
    }
    button->setBounds (0, 0, w, h);

    juce::Image renderings[2];
    for (int v = 0; v < 2; ++v)
    {
        button->SetValue ((double) v, true, false);
        // Scaling can cut a side to 0: 1000 by 10 becomes 50 by 0. The images are therefore at
        // least 1 pixel on each side. They start transparent, so areas the skin leaves open stay
        // clear.
        renderings[v] = juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
        juce::Graphics g (renderings[v]);
        button->paintEntireComponent (g, true);
    }
    button->SetValue (0.0, true, false);

    // Both renderings and a gap of 16 pixels: a width of 50 gives 116, with the second picture
    // starting at 66.
    juce::Image composed (juce::Image::ARGB, 2 * w + 16, juce::jmax (1, h), true);
    {
        // The inner block ends the Graphics object before the finished image is handed over.
        juce::Graphics g (composed);
        g.drawImageAt (renderings[0], 0, 0);
        g.drawImageAt (renderings[1], w + 16, 0);
    }
    holder = composed;
    return true;
}
