/*
 * Keeps a text label, plain or editable, in step with its stored properties and lets the property
 * panel edit them. The control tree holds the settled values and the panel tree holds what the
 * user is typing. OnPanelPropertyChanged checks a panel edit, Commit moves it to the control tree,
 * and ApplyPropertiesToLabel then sets up the JUCE label from that tree. Colours take a separate
 * path, from the chooser callbacks to the control tree. Two flags, constructed and
 * ignorePanelCommit, hold back the change handlers while the class itself is writing to the trees.
 */
#include "designer/controls/CEditableTextLabel.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/PropertyBuilders.h"
#include "designer/controls/TransactionKeyTable.h"
#include "platform/TranslationTable.h"

namespace TextLabelKeys
{
    // These strings are the property names in saved trees, which CopyFromTree reads back, so
    // changing a spelling would make the stored value look absent and a default take its place.
    const juce::Identifier text ("the text");
    const juce::Identifier typeface ("typeface");
    const juce::Identifier fontHeight ("font height");
    const juce::Identifier bold ("bold");
    const juce::Identifier italic ("italic");
    const juce::Identifier horizontalOrientation ("horizontal orientation");
    const juce::Identifier verticalOrientation ("vertical orientation");
    const juce::Identifier singleClickEdit ("single click edit");
    const juce::Identifier textColor ("text color");
    const juce::Identifier multiline ("multiline");
    const juce::Identifier bgColor ("bg color");
    const juce::Identifier borderColor ("border color");
    const juce::Identifier borderWidth ("border width");
    const juce::Identifier editTextColor ("edit mode text color");
    const juce::Identifier editBgColor ("edit mode bg color");
    const juce::Identifier editBorderColor ("edit mode border color");
    const juce::Identifier isNumberEditor ("CEditableTextLabel.idIsNumberEditor");
    const juce::Identifier numberMin ("CEditableTextLabel.idNumberEditorMinValue");
    const juce::Identifier numberMax ("CEditableTextLabel.idNumberEditorMaxValue");
    const juce::Identifier numberInterval ("CEditableTextLabel.idNumberEditorInterval");
    const juce::Identifier hasHoverColor ("CEditableTextLabel.idHasCustomTextHoverColor");
    const juce::Identifier hoverColor ("CEditableTextLabel.idTextHoverColor");
    const juce::Identifier usesMouseWheel ("CEditableTextLabel.idNumberEditorUsesMouseWheel");
    // The constructor sets no opacity properties. CopyFromTree folds a saved opacity into the
    // alpha of the matching colour and then removes it.
    const juce::Identifier bgOpacity ("bg opacity");
    const juce::Identifier borderOpacity ("border opacity");
    const juce::Identifier editBgOpacity ("edit mode bg opacity");
    const juce::Identifier editBorderOpacity ("edit mode border opacity");
}

namespace TLK = TextLabelKeys;

namespace
{
    // Gives the undo text key for each property and also serves as the list of the label's own
    // properties: IsTextLabelProperty searches it. A key without an entry would be turned down by
    // OnPanelPropertyChanged, and a change to it in the control tree would not refresh the label.
    const TTransactionKey labelTransactions[] = {
        { &TLK::text, "textLabel.text" },
        { &TLK::typeface, "textLabel.typeface" },
        { &TLK::fontHeight, "textLabel.fontHeight" },
        { &TLK::bold, "textLabel.bold" },
        { &TLK::italic, "textLabel.italic" },
        { &TLK::horizontalOrientation, "undo.horzOrient" },
        { &TLK::verticalOrientation, "undo.vertOrient" },
        { &TLK::singleClickEdit, "textLabel.editTrigger" },
        { &TLK::textColor, "textLabel.textColor" },
        { &TLK::multiline, "textLabel.multiLine" },
        { &TLK::bgColor, "textLabel.bgColor" },
        { &TLK::bgOpacity, "textLabel.bgOpacity" },
        { &TLK::borderColor, "textLabel.borderColor" },
        { &TLK::borderOpacity, "textLabel.borderOpacity" },
        { &TLK::borderWidth, "textLabel.borderWidth" },
        { &TLK::editTextColor, "textLabel.editModeTextColor" },
        { &TLK::editBgColor, "textLabel.editModeBGColor" },
        { &TLK::editBgOpacity, "textLabel.editModeBGOpacity" },
        { &TLK::editBorderColor, "textLabel.editModeBorderColor" },
        { &TLK::editBorderOpacity, "textLabel.editModeBorderOpacity" },
        { &TLK::isNumberEditor, "textLabel.isNumberEditor" },
        { &TLK::numberMin, "textLabel.numberEditorMinValue" },
        { &TLK::numberMax, "textLabel.numberEditorMaxValue" },
        { &TLK::numberInterval, "textLabel.numberEditorInterval" },
        { &TLK::hasHoverColor, "textLabel.hasCustomTextHoverColor" },
        { &TLK::hoverColor, "textLabel.textHoverColor" },
        { &TLK::usesMouseWheel, "textLabel.numberEditorUsesMouseWheel" },
    };

    // The colour keys in the order of the chooser ids, and whether a move
    // through the chooser shows on the design surface at once.
    const juce::Identifier* const labelColourKeys[] = { &TLK::textColor, &TLK::bgColor, &TLK::borderColor,
                                                        &TLK::editTextColor, &TLK::editBgColor, &TLK::editBorderColor,
                                                        &TLK::hoverColor };

    // Accepts " 12 " because of the trim, and refuses an empty text, "-5", "1.5" and "000".
    bool IsPositiveDigitRun (const juce::String& text)
    {
        const auto t = text.trim();
        return t.isNotEmpty() && t.containsOnly ("0123456789") && t.getLargeIntValue() > 0;
    }

    // An optional minus sign and digits at the start; 0 without any.
    int LeadingWholeNumber (const juce::String& text)
    {
        // There is no trimming here, so a leading space or plus sign gives 0. Reading stops at the
        // first character that is not a digit: "-12ab" gives -12.
        auto p = text.getCharPointer();
        const bool negative = *p == '-';
        if (negative)
            ++p;
        juce::int64 v = 0;
        while (juce::CharacterFunctions::isDigit (*p))
        {
            // Capping after each digit keeps the next multiplication by ten well inside 64 bits,
            // however long the text is. "2147483650" gives 2147483647, and with a minus sign in
            // front -2147483647.
            v = juce::jmin<juce::int64> (v * 10 + (*p - '0'), std::numeric_limits<int>::max());
            ++p;
        }
        return (int) (negative ? -v : v);
    }

}

// One class serves two control types: the editable form takes the type id that follows the plain
// label's.
CEditableTextLabel::CEditableTextLabel (bool editable, OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixLabel (owner),
      CEditableControl (this, server, labelTypeId + (editable ? 1 : 0)),
      editableText (editable)
{
    SetNativeSize (80, 30, nullptr, true);
    // The destructor takes this registration back.
    CEditableControl::addActionListener (this);

    // Defaults are written with no undo manager, so creating a label leaves no undo steps for
    // them. CopyFromTree repeats many of these values for saved trees that lack them, so the two
    // lists need to be changed together.
    auto& tree = GetControlTree();
    tree.setProperty (TLK::text, Translate ("default text label"), nullptr);
    tree.setProperty (TLK::typeface, "<Sans-Serif>", nullptr);
    tree.setProperty (TLK::fontHeight, 14, nullptr);
    tree.setProperty (TLK::bold, false, nullptr);
    tree.setProperty (TLK::italic, false, nullptr);
    tree.setProperty (TLK::horizontalOrientation, 1, nullptr);
    tree.setProperty (TLK::verticalOrientation, 1, nullptr);
    tree.setProperty (TLK::singleClickEdit, false, nullptr);
    tree.setProperty (TLK::textColor, "ff000000", nullptr);
    tree.setProperty (TLK::multiline, false, nullptr);
    // Colours are hexadecimal text with alpha in the top two digits. "414141" therefore has alpha
    // 0 and is fully transparent, as is "0", while "ff000000" is opaque black.
    tree.setProperty (TLK::bgColor, "414141", nullptr);
    tree.setProperty (TLK::borderColor, "0", nullptr);
    tree.setProperty (TLK::borderWidth, 1, nullptr);
    tree.setProperty (TLK::editTextColor, "ff000000", nullptr);
    tree.setProperty (TLK::editBgColor, "414141", nullptr);
    tree.setProperty (TLK::editBorderColor, "0", nullptr);
    tree.setProperty (TLK::isNumberEditor, false, nullptr);
    tree.setProperty (TLK::numberMin, 0, nullptr);
    tree.setProperty (TLK::numberMax, 100, nullptr);
    tree.setProperty (TLK::numberInterval, 1, nullptr);
    tree.setProperty (TLK::hasHoverColor, false, nullptr);
    tree.setProperty (TLK::hoverColor, "ff000000", nullptr);
    tree.setProperty (TLK::usesMouseWheel, false, nullptr);

    setText (GetText(), juce::dontSendNotification);
    setEditable (false, editable, false);
    SyncPropertiesPanelTree();
    ApplyPropertiesToLabel();
    setInterceptsMouseClicks (true, true);
    // Set last, because OnControlPropertyChanged returns at once until then and so does not
    // refresh the label from a half-filled tree.
    constructed = true;
}

CEditableTextLabel::~CEditableTextLabel()
{
    CEditableControl::removeActionListener (this);
}

//==============================================================================
juce::Colour CEditableTextLabel::ReadColour (const juce::Identifier& key) const
{
    // A missing property reads as an empty text and gives 0, which is transparent black.
    return juce::Colour ((juce::uint32) GetControlTree()[key].toString().getHexValue32());
}

int CEditableTextLabel::ReadInt (const juce::Identifier& key) const
{
    // Going through text makes a stored 14 and a stored "14" read alike. A missing property or one
    // without a number gives 0.
    return GetControlTree()[key].toString().getIntValue();
}

juce::String CEditableTextLabel::GetText() const           { return GetControlTree()[TLK::text].toString(); }
juce::Colour CEditableTextLabel::GetTextColor() const      { return ReadColour (TLK::textColor); }
juce::Colour CEditableTextLabel::GetBgColor() const        { return ReadColour (TLK::bgColor); }
juce::Colour CEditableTextLabel::GetBorderColor() const    { return ReadColour (TLK::borderColor); }
juce::Colour CEditableTextLabel::GetEditModeTextColor() const   { return ReadColour (TLK::editTextColor); }
juce::Colour CEditableTextLabel::GetEditModeBgColor() const     { return ReadColour (TLK::editBgColor); }
juce::Colour CEditableTextLabel::GetEditModeBorderColor() const { return ReadColour (TLK::editBorderColor); }
juce::Colour CEditableTextLabel::GetTextHoverColor() const { return ReadColour (TLK::hoverColor); }
int CEditableTextLabel::GetBorderWidth() const             { return ReadInt (TLK::borderWidth); }
int CEditableTextLabel::GetNumberEditorMinValue() const    { return ReadInt (TLK::numberMin); }
int CEditableTextLabel::GetNumberEditorMaxValue() const    { return ReadInt (TLK::numberMax); }
int CEditableTextLabel::GetNumberEditorInterval() const    { return ReadInt (TLK::numberInterval); }
bool CEditableTextLabel::IsNumberEditor() const            { return (bool) GetControlTree()[TLK::isNumberEditor]; }
bool CEditableTextLabel::HasCustomTextHoverColor() const   { return (bool) GetControlTree()[TLK::hasHoverColor]; }
bool CEditableTextLabel::NumberEditorUsesMouseWheel() const { return (bool) GetControlTree()[TLK::usesMouseWheel]; }

int CEditableTextLabel::GetHorizontalJustification() const
{
    // A value out of range becomes 1, the constructor's default, and is not moved to the nearest
    // limit: 7 gives 1, not 3.
    const auto h = ReadInt (TLK::horizontalOrientation);
    return h >= 0 && h <= 3 ? h : 1;
}

int CEditableTextLabel::GetVerticalJustification() const
{
    // The vertical range is one shorter than the horizontal one, so 3 is valid there but becomes 1
    // here.
    const auto v = ReadInt (TLK::verticalOrientation);
    return v >= 0 && v <= 2 ? v : 1;
}

juce::String CEditableTextLabel::GetDisplayName() const
{
    return Translate (editableText ? "editable text" : "text label");
}

bool CEditableTextLabel::IsTextLabelProperty (const juce::Identifier& key)
{
    return FindTransactionKey (labelTransactions, key) != nullptr;
}

//==============================================================================
void CEditableTextLabel::ApplyPropertiesToLabel()
{
    // Reads the control tree and writes to the label alone, so it can be run again at no cost to
    // the stored values. A panel edit has to be committed before this is called, or the label
    // would show the old value.
    const auto& tree = GetControlTree();
    // Without a notification, the label's listeners do not take this for an edit of the text.
    setText (GetText(), juce::dontSendNotification);
    SetFont (tree[TLK::typeface].toString(), (float) ReadInt (TLK::fontHeight), (bool) tree[TLK::bold],
             (bool) tree[TLK::italic]);

    if (editableText)
    {
        const bool single = (bool) tree[TLK::singleClickEdit];
        // Exactly one of single click and double click opens the editor. The last argument means
        // that text typed in the label is kept when the focus moves away.
        setEditable (single, ! single, false);
        setWantsKeyboardFocus (true);
        setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    }
    else
    {
        setEditable (false, false, false);
        setWantsKeyboardFocus (false);
    }

    setColour (juce::Label::textColourId, GetTextColor());
    normalTextColour = GetTextColor();
    setColour (juce::Label::backgroundColourId, GetBgColor());
    setColour (juce::Label::outlineColourId, GetBorderColor());

    const auto border = juce::BorderSize<int> (GetBorderWidth());
    if (getBorderSize() != border)
        setBorderSize (border);
    // The tree holds small ordinals, while JUCE wants justification flags, so they are converted
    // before being compared with the label's present flags.
    const auto flags = JustificationFlagsFromOrdinals (GetHorizontalJustification(), GetVerticalJustification());
    if (getJustificationType().getFlags() != flags)
        setJustificationType (juce::Justification (flags));

    SetMultiLineEdit ((bool) tree[TLK::multiline]);
    SetHasCustomTextHoverColor (HasCustomTextHoverColor());
    textHoverColour = GetTextHoverColor();
    setInterceptsMouseClicks (true, true);
    repaint();
}

//==============================================================================
void CEditableTextLabel::AddColourRow (juce::Array<juce::PropertyComponent*>& components, const juce::Identifier& key,
                                       int chooser, const char* label, const char* tooltip, bool withAlpha)
{
    // The row starts from the control tree's colour and is not bound to a panel value. Its changes
    // come back through the listener with the chooser's id, so the index given here must be the
    // place of the same key in labelColourKeys; a mismatch would write the chosen colour to
    // another property.
    auto* row = new CColorChooserPropertyComponent (Translate (label), ReadColour (key), Translate ("color dlg title"),
                                                    chooserIds[chooser], withAlpha, Translate (tooltip));
    row->AddListener (this);
    components.add (row);
}

// The rows depend on the label's state: some exist just for editable text, number editing or a
// custom hover colour. A change that alters the set of rows therefore needs a rebuild, which the
// change handlers request.
void CEditableTextLabel::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x18FF | commonMouseNotifications);

    auto textValue = GetPanelValue (TLK::text);
    components.add (new CTextPropertyComponent (textValue,
                        Translate (editableText ? "props.textLabelInitialText" : "props.textLabelText"), 0, 10192,
                        IsNumberEditor() ? juce::String ("-0123456789") : juce::String(), false,
                        Translate (editableText ? "props.tooltip.textLabelInitialText" : "props.tooltip.textLabelText")));
    auto typefaceValue = GetPanelValue (TLK::typeface);
    CreateTypefaceChoiceProperty (components, typefaceValue);
    // The filter lets "0" through; OnPanelPropertyChanged turns it down when the row is committed.
    auto heightValue = GetPanelValue (TLK::fontHeight);
    components.add (new CTextPropertyComponent (heightValue, Translate ("props.fontHeight"), 1, 4, "0123456789", false,
                                                Translate ("props.tooltip.fontHeight")));

    // Bold and italic cannot be switched while this typeface is chosen. That is why a change of
    // typeface also rebuilds the panel.
    const bool heavy = GetControlTree()[TLK::typeface].toString() == "Arial Black";
    auto addToggle = [&] (const juce::Identifier& key, const char* label, const char* tooltip, bool enabled)
    {
        auto value = GetPanelValue (key);
        // The row carries the name; its tick box has a blank for a label.
        auto* row = new CBooleanPropertyComponent (value, Translate (label), " ", Translate (tooltip));
        row->setEnabled (enabled);
        components.add (row);
    };
    addToggle (TLK::bold, "props.bold", "props.tooltip.bold", ! heavy);
    addToggle (TLK::italic, "props.italic", "props.tooltip.italic", ! heavy);

    auto horizontal = GetPanelValue (TLK::horizontalOrientation);
    CreateHorizontalJustificationProperty (components, horizontal, true, Translate ("props.text.tooltip.horzOrient"));
    auto vertical = GetPanelValue (TLK::verticalOrientation);
    CreateVerticalJustificationProperty (components, vertical, Translate ("props.text.tooltip.vertOrient"));
    addToggle (TLK::multiline, "props.multiLine", "props.tooltip.multiLine", true);

    if (editableText)
    {
        // Names and values pair up by position: the single click choice stores true and the double
        // click choice false.
        auto trigger = GetPanelValue (TLK::singleClickEdit);
        components.add (new CChoicePropertyComponent (trigger, Translate ("props.editTrigger"),
                            { Translate ("props.editOnSingleClick"), Translate ("props.editOnDoubleClick") },
                            { true, false }, Translate ("props.tooltip.editTrigger")));
    }
    // The numbers 0 to 6 in these calls are places in labelColourKeys. They stay fixed even when
    // the rows in between are left out.
    AddColourRow (components, TLK::textColor, 0, "props.textColor", "props.tooltip.textColor", true);
    AddColourRow (components, TLK::bgColor, 1, "props.textBGColor", "props.tooltip.textBGColor", true);
    AddColourRow (components, TLK::borderColor, 2, "props.textBorderColor", "props.tooltip.textBorderColor", true);
    auto widthValue = GetPanelValue (TLK::borderWidth);
    components.add (new CTextPropertyComponent (widthValue, Translate ("props.borderWidth"), 1, 3, "0123456789", false,
                                                Translate ("props.tooltip.borderWidth")));
    if (editableText)
    {
        AddColourRow (components, TLK::editTextColor, 3, "props.editModeTextColor", "props.tooltip.editModeTextColor", false);
        AddColourRow (components, TLK::editBgColor, 4, "props.editModeTextBGColor", "props.tooltip.editModeTextBGColor", true);
        AddColourRow (components, TLK::editBorderColor, 5, "props.editModeTextBorderColor",
                      "props.tooltip.editModeTextBorderColor", true);
    }
    addToggle (TLK::hasHoverColor, "props.hasCustomTextHoverColor", "props.tooltip.hasCustomTextHoverColor", true);
    if (HasCustomTextHoverColor())
        AddColourRow (components, TLK::hoverColor, 6, "props.textHoverColor", "props.tooltip.textHoverColor", false);
    addToggle (TLK::isNumberEditor, "props.isNumberEditor", "props.tooltip.isNumberEditor", true);
    if (IsNumberEditor())
    {
        // Four characters allow -999 to 9999 for the limits. The interval's filter has no minus
        // sign, so it stops at 0 to 9999.
        auto addNumber = [&] (const juce::Identifier& key, const char* label, const char* tooltip, const char* allowed)
        {
            auto value = GetPanelValue (key);
            components.add (new CTextPropertyComponent (value, Translate (label), 1, 4, allowed, false,
                                                        Translate (tooltip)));
        };
        addNumber (TLK::numberMin, "props.numberEditorMinValue", "props.tooltip.minNumberEditorValue", "0123456789-");
        addNumber (TLK::numberMax, "props.numberEditorMaxValue", "props.tooltip.maxNumberEditorValue", "0123456789-");
        addNumber (TLK::numberInterval, "props.numberEditorInterval", "props.tooltip.numberEditorInterval", "0123456789");
        addToggle (TLK::usesMouseWheel, "props.usesMouseWheel", "props.tooltip.usesMouseWheel", true);
    }
    AddCommonProperties (components, commonNotes);
    panel.addProperties (GetDisplayName(), components);
}

//==============================================================================
juce::String CEditableTextLabel::FitNumberText (const juce::String& text) const
{
    // With limits 0 and 100, "--3" and "-5" both become "0" and "250" becomes "100". A number text
    // inside the range is returned as typed, so leading zeros are not removed here;
    // OnPanelPropertyChanged does that after a change of mode or limits.
    const int minimum = GetNumberEditorMinValue(), maximum = GetNumberEditorMaxValue();
    const int lo = juce::jmin (minimum, maximum), hi = juce::jmax (minimum, maximum);
    // Only a real number text counts: "--3" is made of allowed characters
    // but is no number, and would stay in the field as typed.
    if (! CNumberEditor::IsNumberText (text))
        return juce::String (minimum);
    const int v = LeadingWholeNumber (text);
    if (v < lo)
        return juce::String (minimum);
    if (v > hi)
        return juce::String (maximum);
    return text;
}

// Puts the control's value back in the panel. Writing to the panel tree calls
// OnPanelPropertyChanged again, and the flag makes that call return at once, so the restored value
// is not checked and committed like a user's edit.
void CEditableTextLabel::RevertPanel (const juce::Identifier& key)
{
    ignorePanelCommit = true;
    GetPanelTree().setProperty (key, GetControlTree()[key], nullptr);
    ignorePanelCommit = false;
}

void CEditableTextLabel::Commit (const juce::Identifier& key)
{
    // While undo is suspended the panel's value goes straight to the control tree, with no undo
    // step and no copy to the rest of the selection.
    if (IsUndoSuspended())
    {
        GetControlTree().setProperty (key, GetPanelTree()[key], nullptr);
        return;
    }
    auto* server = GetGlobalsServer();
    // A count above zero means that this change belongs to one already under way, as when a new
    // limit corrects the text. It then asks SetPropertyUndoable for no transaction of its own and
    // is not passed on to the other selected controls.
    const bool joining = server != nullptr && server->undoGroupCount > 0;
    SetPropertyUndoable (key, MakeUndoTransactionName (FindTransactionKey (labelTransactions, key)),
                         GetPanelTree().getPropertyAsValue (key, nullptr), ! joining);
    if (! joining)
        PropagatePropertyToSelection (key);
}

// Returns true when the key has been dealt with, including when the value was refused and put
// back. The order matters: the guard for the class's own writes comes first, then the base class's
// properties, then the checks that must precede the commit, and last the follow-up work that reads
// the committed values.
bool CEditableTextLabel::OnPanelPropertyChanged (const juce::Identifier& key)
{
    if (ignorePanelCommit)
        return true;
    if (CEditableControl::OnPanelPropertyChanged (key))
        return true;
    if (! IsTextLabelProperty (key))
        return false;

    auto* server = GetGlobalsServer();
    const bool suspended = IsUndoSuspended();

    // Checked on the panel's text before the commit, so a height of "0" or an empty one does not
    // get from here into the control tree. The old height returns to the row, and the warning is
    // left out while undo is suspended.
    if (key == TLK::fontHeight && ! IsPositiveDigitRun (GetPanelTree()[key].toString()))
    {
        RevertPanel (key);
        if (! suspended)
            CDesignerPrompts::Get().ShowWarning (Translate ("invalid font size title"),
                                                 Translate ("invalid font size body"));
        return true;
    }

    // The limits are read from the control tree, so when a limit itself is being changed the text
    // is still measured against the old one here. The new limit is applied after the commit below.
    if (IsNumberEditor() && (key == TLK::text || key == TLK::numberMin || key == TLK::numberMax))
    {
        const auto typed = GetPanelTree()[TLK::text].toString();
        const auto fitted = FitNumberText (typed);
        if (fitted != typed)
        {
            // The corrected text runs through this same commit.
            GetPanelTree().setProperty (TLK::text, fitted, nullptr);
            // The nested call has already committed the corrected text, so going on would commit
            // it a second time. For a changed limit the method continues, because that limit is
            // not committed yet.
            if (key == TLK::text)
                return true;
        }
    }

    Commit (key);

    // Now the new mode or limit is in the control tree and the text must follow it. With the text
    // "80" and limits 0 and 100, lowering the maximum to 50 passes the earlier check but gives
    // "50" here. Switching number editing on over a text that is no number gives the minimum.
    if ((key == TLK::isNumberEditor || key == TLK::numberMin || key == TLK::numberMax) && IsNumberEditor() && ! suspended
        && server != nullptr)
    {
        const auto current = GetText();
        const auto fitted = FitNumberText (current);
        // A text that already fits is still rewritten as a plain number, so "007" becomes "7".
        const auto result = fitted == current ? juce::String (LeadingWholeNumber (current)) : fitted;
        if (result != current)
        {
            // The write to the panel runs this method again for the text. The raised count makes
            // that inner Commit join the present change, and it must be lowered as soon as the
            // write returns, or later edits would join too.
            ++server->undoGroupCount;
            GetPanelTree().setProperty (TLK::text, result, nullptr);
            --server->undoGroupCount;
        }
    }

    ApplyPropertiesToLabel();
    NotifyListenersWithText ("text changed");
    // These three keys decide which rows exist or are enabled: the number rows, the hover colour
    // row, and bold and italic.
    if (key == TLK::isNumberEditor || key == TLK::hasHoverColor || key == TLK::typeface)
        TriggerPropertyPanelRebuild();
    return true;
}

void CEditableTextLabel::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // Ignores writes made by the constructor and by the base class's copy in CopyFromTree, both of
    // which refresh the label themselves afterwards.
    if (! constructed)
        return;
    CEditableControl::OnControlPropertyChanged (tree, key);
    // An undo changes the control tree without a panel edit, so the rebuild has to be requested
    // here as well as in OnPanelPropertyChanged.
    if (key == TLK::isNumberEditor || key == TLK::hasHoverColor || key == TLK::typeface)
        TriggerPropertyPanelRebuild();
    if (IsTextLabelProperty (key))
        ApplyPropertiesToLabel();
}

bool CEditableTextLabel::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    // Clearing the flag keeps the label from being refreshed while the base class has copied just
    // part of the tree. It is set again before the result is tested, so a failed copy does not
    // leave the handler switched off.
    constructed = false;
    const bool copied = CEditableControl::CopyFromTree (saved, undoManager);
    constructed = true;
    if (! copied)
        return false;

    auto& tree = GetControlTree();
    auto fill = [&] (const juce::Identifier& key, const juce::var& value, juce::UndoManager* um)
    {
        // A saved value wins; the default goes in only where the key is absent.
        if (! tree.hasProperty (key))
            tree.setProperty (key, value, um);
    };
    // An opacity percentage of older files becomes the colour's alpha.
    auto fold = [&] (const juce::Identifier& opacityKey, const juce::Identifier& colourKey)
    {
        // Without a saved percentage the colour keeps the alpha it already has.
        if (! tree.hasProperty (opacityKey))
            return;
        const int percent = tree[opacityKey].toString().getIntValue();
        // The division drops the fraction: 50 percent gives 12750 / 100 = 127, and 100 percent
        // gives 255. Values outside 0 to 100 end at 0 or 255.
        const auto alpha = (juce::uint8) juce::jlimit (0, 255, percent * 255 / 100);
        tree.setProperty (colourKey, ColourToPropertyText (ReadColour (colourKey).withAlpha (alpha)), undoManager);
        // With the percentage gone, copying the resulting tree later does not replace the alpha
        // again.
        tree.removeProperty (opacityKey, undoManager);
    };
    fill (TLK::multiline, false, undoManager);
    // Each colour is filled in before its opacity is folded, because the fold reads the colour to
    // change its alpha. Without the fill, a missing background would be read as black instead of
    // the default grey.
    fill (TLK::bgColor, "414141", undoManager);
    fold (TLK::bgOpacity, TLK::bgColor);
    fill (TLK::borderColor, "0", undoManager);
    fill (TLK::borderWidth, 1, undoManager);
    fold (TLK::borderOpacity, TLK::borderColor);
    fill (TLK::editTextColor, "ff000000", undoManager);
    fill (TLK::editBgColor, "414141", undoManager);
    fold (TLK::editBgOpacity, TLK::editBgColor);
    fill (TLK::editBorderColor, "0", undoManager);
    fill (TLK::isNumberEditor, false, undoManager);
    fill (TLK::numberMin, 0, undoManager);
    fill (TLK::numberMax, 100, undoManager);
    // These four defaults bypass the undo manager, so undoing the copy does not take them out
    // again.
    fill (TLK::hasHoverColor, false, nullptr);
    fill (TLK::hoverColor, "ff000000", nullptr);
    fill (TLK::usesMouseWheel, false, nullptr);
    fill (TLK::numberInterval, 1, nullptr);
    fold (TLK::editBorderOpacity, TLK::editBorderColor);
    // The panel tree is brought into line after the fills and folds, so that it takes the finished
    // values.
    SyncPropertiesPanelTree();
    ApplyPropertiesToLabel();
    return true;
}

//==============================================================================
const juce::Identifier* CEditableTextLabel::ColourKeyFor (const juce::Uuid& chooserId, bool& previews) const
{
    // The index found in chooserIds selects the key in labelColourKeys, which has seven entries,
    // so the loop bound and both orders must change together. An unknown id gives null and leaves
    // previews untouched.
    for (int i = 0; i < 7; ++i)
        if (chooserIds[i] == chooserId)
        {
            // The first three are the text, background and border colours of the label at rest.
            // The edit mode and hover colours wait for the commit.
            previews = i < 3;
            return labelColourKeys[i];
        }
    return nullptr;
}

void CEditableTextLabel::OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour)
{
    bool previews = false;
    auto* key = ColourKeyFor (chooserId, previews);
    // A preview goes straight into the control tree with no undo step, and
    // OnControlPropertyChanged then repaints the label. The panel tree is not written here.
    if (key != nullptr && previews)
        GetControlTree().setProperty (*key, ColourToPropertyText (colour), nullptr);
}

void CEditableTextLabel::OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour)
{
    // The preview flag is needed just for the call: a commit is accepted for any of the seven
    // colours.
    bool previews = false;
    auto* key = ColourKeyFor (chooserId, previews);
    if (key == nullptr)
        return;
    CommitChosenColour (*key, colour);
    ApplyPropertiesToLabel();
    NotifyListenersWithText ("text changed");
}
