/*
 * Keeps the designer's scroll bar in step with its stored properties. The control tree is the
 * source of truth: panel edits and colour choices are written there, and
 * ApplyPropertiesToScrollbar then pushes the whole set into the runtime bar.
 * OnControlPropertyChanged does the same for changes made to the tree, except while suppress is
 * set, which lets the constructor and CopyFromTree write many keys and apply them once at the end.
 */
#include "designer/controls/CEditableScrollbar.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/TransactionKeyTable.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/TextValidation.h"

namespace ScrollbarKeys
{
    const juce::Identifier isVertical ("scrollbar.Is Vertical");
    const juce::Identifier autoHide ("scrollbar.Auto Hide");
    const juce::Identifier thumbSize ("scrollbar.initial thumb size");
    const juce::Identifier singleStepSize ("scrollbar.single step size");
    const juce::Identifier scrollPosition ("scrollbar.initial scroll position");
    const juce::Identifier thumbColor ("scrollbar.thumb color");
    const juce::Identifier backgroundColor ("scrollbar.background color");
    const juce::Identifier cornerSize ("scrollbar.thumb corner size");
}

namespace SBK = ScrollbarKeys;

namespace
{
    // Besides naming the undo step, this table decides which keys the scroll bar treats as its
    // own: OnPanelPropertyChanged turns down a key that has no row here. A new panel property
    // therefore needs a row.
    const TTransactionKey scrollbarTransactions[] = {
        { &ControlKeys::minValue, "control.min" },
        { &ControlKeys::maxValue, "control.max" },
        { &SBK::isVertical, "scrollbar.vertical" },
        { &SBK::autoHide, "scrollbar.autoHide" },
        { &SBK::thumbSize, "scrollbar.thumbSize" },
        { &SBK::scrollPosition, "scrollbar.scrollPos" },
        { &SBK::singleStepSize, "scrollbar.stepSize" },
        { &SBK::thumbColor, "scrollbar.thumbColor" },
        { &SBK::backgroundColor, "scrollbar.bgColor" },
        { &SBK::cornerSize, "scrollbar.cornerSize" },
    };

    // A stored integer: an int, or the leading integer of typed text.
    int ReadScrollbarInt (const juce::var& stored)
    {
        // Text that starts with no number, such as a lone minus sign, reads as 0.
        return (int) stored;
    }
}

CEditableScrollbar::CEditableScrollbar (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixScrollbar (owner, true, false),
      CEditableControl (this, server, typeId)
{
    // Without this, a change reported halfway through the defaults would apply a property set with
    // keys still missing.
    suppress = true;
    WriteDefaults (nullptr, false);
    suppress = false;

    setAutoHide (false);
    SetNativeSize (12, 100, nullptr, true);
    setBounds (getX(), getY(), 12, 100);
    ApplyPropertiesToScrollbar();
    // The control takes the clicks itself and its child components get none, so a click on the bar
    // can select or drag it.
    setInterceptsMouseClicks (true, false);
    SyncPropertiesPanelTree();
}

CEditableScrollbar::~CEditableScrollbar() = default;

// With onlyMissing set, stored values stay and just the gaps are filled, as CopyFromTree needs;
// otherwise the defaults overwrite what is there.
void CEditableScrollbar::WriteDefaults (juce::UndoManager* undoManager, bool onlyMissing)
{
    auto& tree = GetControlTree();
    auto write = [&] (const juce::Identifier& key, const juce::var& v)
    {
        if (! onlyMissing || ! tree.hasProperty (key))
            tree.setProperty (key, v, undoManager);
    };
    write (SBK::isVertical, true);
    write (SBK::autoHide, false);
    write (ControlKeys::minValue, 0);
    write (ControlKeys::maxValue, 100);
    write (SBK::thumbSize, 20);
    write (SBK::singleStepSize, 20);
    write (SBK::scrollPosition, 0);
    write (ControlKeys::lockAspectRatio, false);
    // Colours are stored as hex text with alpha first: ff7a7a7a is opaque, with 122 for red, green
    // and blue.
    write (SBK::thumbColor, "ff7a7a7a");
    write (SBK::backgroundColor, "ff141414");
    write (SBK::cornerSize, "4.0");
}

//==============================================================================
bool CEditableScrollbar::IsVertical() const           { return (bool) GetControlTree()[SBK::isVertical]; }
int CEditableScrollbar::GetMinValue() const           { return ReadScrollbarInt (GetControlTree()[ControlKeys::minValue]); }
int CEditableScrollbar::GetMaxValue() const           { return ReadScrollbarInt (GetControlTree()[ControlKeys::maxValue]); }
int CEditableScrollbar::GetInitialThumbSize() const   { return ReadScrollbarInt (GetControlTree()[SBK::thumbSize]); }
int CEditableScrollbar::GetInitialScrollPosition() const { return ReadScrollbarInt (GetControlTree()[SBK::scrollPosition]); }

juce::Colour CEditableScrollbar::GetThumbColor() const
{
    // getHexValue32 returns a signed int, and an opaque colour sets its top bit, so the cast
    // brings back the unsigned value that Colour expects.
    return juce::Colour ((juce::uint32) GetControlTree()[SBK::thumbColor].toString().getHexValue32());
}

juce::Colour CEditableScrollbar::GetBackgroundColor() const
{
    return juce::Colour ((juce::uint32) GetControlTree()[SBK::backgroundColor].toString().getHexValue32());
}

juce::String CEditableScrollbar::GetDisplayName() const { return Translate ("scrollbar"); }

// Reads the whole property set again, so it can be called after any change without knowing which
// key it was. The values must be in the tree by then.
void CEditableScrollbar::ApplyPropertiesToScrollbar()
{
    auto& tree = GetControlTree();
    if (IsVertical() != isVertical())
        setOrientation (IsVertical());

    setBounds (getX(), getY(), (int) tree[ControlKeys::width], (int) tree[ControlKeys::height]);
    SetControlPosition ((int) tree[ControlKeys::left], (int) tree[ControlKeys::top], nullptr);

    const int start = GetMinValue();
    // The panel accepts a maximum below the minimum, but the bar's limits must not be reversed. A
    // minimum of 50 with a maximum of 20 becomes the empty range 50 to 50.
    const int end = juce::jmax (start, GetMaxValue());
    setRangeLimits ((double) start, (double) end, juce::dontSendNotification);
    // The limits have to be set first, because the bar fits the thumb inside them: position 90
    // with thumb size 20 in a range of 0 to 100 ends up at 80. No notification is sent, as nobody
    // scrolled.
    setCurrentRange ((double) GetInitialScrollPosition(), (double) GetInitialThumbSize(), juce::dontSendNotification);

    auto& look = GetScrollbarLookAndFeel();
    look.setColour (juce::ScrollBar::thumbColourId, GetThumbColor());
    look.setColour (juce::ScrollBar::backgroundColourId, GetBackgroundColor());
    SetThumbCornerSize ((double) (float) tree[SBK::cornerSize].toString().getDoubleValue());
    repaint();
}

// Exchanges width and height when the orientation flips, so that 12 by 100 becomes 100 by 12.
// While a project loads, the size is left as stored.
void CEditableScrollbar::SwapSize()
{
    auto* server = GetGlobalsServer();
    if (server != nullptr && server->IsLoadingProject())
        return;
    SetControlSize (getHeight(), getWidth(), nullptr, false);
}

//==============================================================================
void CEditableScrollbar::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    AddCommonProperties (components, 0x19FF);

    auto toggle = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
    {
        auto value = GetPanelValue (key);
        components.add (new CBooleanPropertyComponent (value, " ", Translate (labelKey), Translate (tooltipKey)));
    };
    auto text = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey,
                                     int maximumLength, const juce::String& allowed) -> CTextPropertyComponent*
    {
        auto value = GetPanelValue (key);
        auto* row = new CTextPropertyComponent (value, Translate (labelKey), 1, maximumLength, allowed, false,
                                                Translate (tooltipKey));
        components.add (row);
        return row;
    };
    // Unlike the other rows, a colour row is given the current colour and a chooser id instead of
    // a panel value. Its choices come back through OnColorPreview and OnColorCommitted, which tell
    // the two colours apart by that id.
    auto colour = [this, &components] (const juce::Identifier& key, juce::Colour current, const juce::Uuid& id,
                                       const char* labelKey, const char* tooltipKey)
    {
        juce::ignoreUnused (key);
        auto* row = new CColorChooserPropertyComponent (Translate (labelKey), current, Translate ("color dlg title"),
                                                        id, true, Translate (tooltipKey));
        row->AddListener (this);
        components.add (row);
    };

    toggle (SBK::isVertical, "props.isVertical", "props.scrollbar.tooltip.isVertical");
    toggle (SBK::autoHide, "props.autoHide", "props.scrollbar.tooltip.autoHide");
    // The limits may be negative, so a minus sign is allowed here; thumb size and position take
    // digits only.
    text (ControlKeys::minValue, "props.minValue", "props.scrollbar.tooltip.minValue", 15, "0123456789-");
    text (ControlKeys::maxValue, "props.maxValue", "props.scrollbar.tooltip.maxValue", 15, "0123456789-");
    text (SBK::thumbSize, "props.scrollThumbSize", "props.scrollbar.tooltip.scrollThumbSize", 15, "0123456789");
    text (SBK::scrollPosition, "props.scrollValue", "props.scrollbar.tooltip.initialScrollValue", 15, "0123456789");
    colour (SBK::thumbColor, GetThumbColor(), thumbChooserId, "props.scrollbar.thumbColor", "props.scrollbar.tooltip.thumbColor");
    colour (SBK::backgroundColor, GetBackgroundColor(), backgroundChooserId, "props.scrollbar.bgColor", "props.scrollbar.tooltip.bgColor");
    auto* corner = text (SBK::cornerSize, "props.cornerSize", "props.scrollbar.tooltip.cornerSize", 5, "0123456789.");
    // The character filter alone would let 1.2.3 through, so this row also has its text checked by
    // IsInputValid.
    corner->SetInputChecker (this, {}, {}, SBK::cornerSize, GetUUID());
    AddCommonProperties (components, 0x400);
    panel.addProperties (GetDisplayName(), components);
}

bool CEditableScrollbar::IsInputValid (const juce::Identifier& key, const juce::String& text, const juce::Uuid& controlId,
                                       juce::String& alertBody, juce::String& alertTitle)
{
    // A refusal by the base class is final; the scroll bar's own rule can only narrow what is
    // accepted.
    if (! CEditableControl::IsInputValid (key, text, controlId, alertBody, alertTitle))
        return false;
    if (key == SBK::cornerSize)
        return IsValidUnsignedNumber (text);
    return true;
}

//==============================================================================
void CEditableScrollbar::Commit (const juce::Identifier& key)
{
    WritePanelProperty (key, FindTransactionKey (scrollbarTransactions, key), true);
}

// The base class gets the key first, and true means that it has been dealt with. The value is
// committed before ApplyPropertiesToScrollbar runs, since that reads the tree.
bool CEditableScrollbar::OnPanelPropertyChanged (const juce::Identifier& key)
{
    if (CEditableControl::OnPanelPropertyChanged (key))
        return true;
    if (FindTransactionKey (scrollbarTransactions, key) == nullptr)
        return false;

    if (key == SBK::isVertical)
    {
        SwapSize();
        Commit (key);
        ApplyPropertiesToScrollbar();
        resized();
        NotifyListenersWithText ("slider setting");
        return true;
    }

    Commit (key);
    NotifyListenersWithText ("scrollbar setting");
    ApplyPropertiesToScrollbar();
    return true;
}

void CEditableScrollbar::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // While suppress is set the base class is not told either.
    if (suppress)
        return;
    // The runtime bar still has its old orientation here, which is how a flip is noticed.
    // ApplyPropertiesToScrollbar makes the two agree, so this test has to come before it.
    if (key == SBK::isVertical && IsVertical() != isVertical())
        SwapSize();
    ApplyPropertiesToScrollbar();
    resized();
    CEditableControl::OnControlPropertyChanged (tree, key);
}

// Copies with reactions held back, then applies the result once. The bar is refreshed even if the
// copy fails, so it shows what the tree holds.
bool CEditableScrollbar::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    suppress = true;
    bool copied = CEditableControl::CopyFromTree (saved, undoManager);
    // A saved tree may lack some keys; these get their defaults, outside the undo history.
    if (copied)
        WriteDefaults (nullptr, true);
    suppress = false;
    ApplyPropertiesToScrollbar();
    resized();
    return copied;
}

//==============================================================================
const juce::Identifier* CEditableScrollbar::ColourKeyFor (const juce::Uuid& chooserId) const
{
    // Both ids are random and made with the object, so the chooser of another control matches
    // neither and yields null.
    if (chooserId == thumbChooserId)
        return &SBK::thumbColor;
    if (chooserId == backgroundChooserId)
        return &SBK::backgroundColor;
    return nullptr;
}

void CEditableScrollbar::OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour)
{
    auto* key = ColourKeyFor (chooserId);
    if (key == nullptr)
        return;
    // A preview is written without an undo manager, so trying out colours leaves no undo steps.
    // The final choice goes through CommitChosenColour instead.
    GetControlTree().setProperty (*key, ColourToPropertyText (colour), nullptr);
    ApplyPropertiesToScrollbar();
}

void CEditableScrollbar::OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour)
{
    auto* key = ColourKeyFor (chooserId);
    if (key == nullptr)
        return;
    CommitChosenColour (*key, colour);
    ApplyPropertiesToScrollbar();
    NotifyListenersWithText ("slider setting");
}
