/*
 * Keeps a straight line's properties, its component box and its panel in step. The end points in
 * the control tree are the source: getters read them, and UpdateSize and UpdatePosition derive the
 * box from them and store it in the base geometry keys. An edit in the panel enters through
 * OnPanelPropertyChanged, and a change of the tree through OnControlPropertyChanged; both write
 * the value first and refit the box after it. Box changes that follow an edit take their undo
 * manager from BoundsUndoManager, while construction and loading refit without undo.
 */
#include "designer/controls/CEditableLine.h"
#include "designer/controls/CBooleanPropertyComponent.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"
#include "designer/controls/CTextPropertyComponent.h"
#include "designer/controls/TransactionKeyTable.h"
#include "platform/TranslationTable.h"

namespace LineKeys
{
    // The extern declarations in the header give these constants external linkage; a const at
    // namespace scope would otherwise be private to this file.
    const juce::Identifier startX ("CEditableLine.startX");
    const juce::Identifier startY ("CEditableLine.startY");
    const juce::Identifier endX ("CEditableLine.endX");
    const juce::Identifier endY ("CEditableLine.endY");
    const juce::Identifier thickness ("CEditableLine.lineThickness");
    const juce::Identifier colour ("CEditableLine.lineColor");
    const juce::Identifier hasArrow ("CEditableLine.hasArrow");
    const juce::Identifier arrowWidth ("CEditableLine.arrowWidth");
    const juce::Identifier arrowLength ("CEditableLine.arrowLength");
}

namespace LK = LineKeys;

namespace
{
    // Also the list of keys OnPanelPropertyChanged accepts after the base has declined: a key
    // without an entry is refused there. The four coordinates share one name, the other keys have
    // their own. The table holds addresses, so it copies no identifier before that is constructed.
    const TTransactionKey lineTransactions[] = {
        { &LK::thickness, "line.thickness" },
        { &LK::startX, "line.pos" },
        { &LK::startY, "line.pos" },
        { &LK::endX, "line.pos" },
        { &LK::endY, "line.pos" },
        { &LK::hasArrow, "line.arrow" },
        { &LK::arrowLength, "line.arrowLength" },
        { &LK::arrowWidth, "line.arrowWidth" },
        { &LK::colour, "line.color" },
    };

    // The native width also places a new line's end point.
    constexpr int lineNativeWidth = 40;

    const char* const rebuildLineMessage = "rebuild line property panel";

    // The arrow switch is not in this list although it affects the margin, so the panel handler
    // tests for it separately.
    bool IsLineGeometryKey (const juce::Identifier& key)
    {
        return key == LK::startX || key == LK::startY || key == LK::endX || key == LK::endY
            || key == LK::thickness || key == LK::arrowLength || key == LK::arrowWidth;
    }

    // The keys that OnControlPropertyChanged copies to the panel tree itself. A new line property
    // belongs here and in the transaction table, with a default in both the constructor and
    // CopyFromTree.
    bool IsOwnLineKey (const juce::Identifier& key)
    {
        return IsLineGeometryKey (key) || key == LK::colour || key == LK::hasArrow;
    }

    // Where two rectangles both have area and each starts before the other ends.
    template <typename T>
    bool LineBoxesOverlap (juce::Rectangle<T> a, juce::Rectangle<T> b)
    {
        return a.getWidth() > 0 && a.getHeight() > 0 && b.getWidth() > 0 && b.getHeight() > 0
            && b.getX() < a.getRight() && a.getX() < b.getRight()
            && b.getY() < a.getBottom() && a.getY() < b.getBottom();
    }
}

CEditableLine::CEditableLine (OmbrixObjects* owner, CGlobalsServer* server)
    : OmbrixLine (owner),
      CEditableControl (this, server, typeId)
{
    suppressBoundsCallback = true;
    auto& tree = GetControlTree();
    // The defaults are written with a null undo manager, so creating a line records no undo steps
    // for them.
    tree.setProperty (ControlKeys::isBackgroundObject, true, nullptr);
    SetNativeSize (lineNativeWidth, 1, nullptr, false);
    tree.setProperty (LK::startX, 10, nullptr);
    tree.setProperty (LK::startY, 10, nullptr);
    // With a native width of 40 the end is at x = 50, so a new line runs level from (10, 10) to
    // (50, 10).
    tree.setProperty (LK::endX, GetNativeWidth() + 10, nullptr);
    tree.setProperty (LK::endY, 10, nullptr);
    tree.setProperty (LK::thickness, 2.0, nullptr);
    tree.setProperty (LK::colour, "ffffff14", nullptr);
    tree.setProperty (LK::hasArrow, false, nullptr);
    tree.setProperty (LK::arrowWidth, 8, nullptr);
    tree.setProperty (LK::arrowLength, 12, nullptr);
    // Has to follow the writes above, since the box is worked out from the end points, thickness
    // and arrow.
    RecomputeBounds (nullptr);
    setInterceptsMouseClicks (true, true);
    SyncPropertiesPanelTree();
}

CEditableLine::~CEditableLine() = default;

//==============================================================================
int CEditableLine::ReadInt (const juce::Identifier& key, int fallback) const
{
    // The fallback covers a missing key alone. Typed text is converted by juce::var, so "12" gives
    // 12, and text that does not start with a number gives 0.
    const auto& v = GetControlTree()[key];
    return v.isVoid() ? fallback : (int) v;
}

double CEditableLine::ReadDouble (const juce::Identifier& key, double fallback) const
{
    const auto& v = GetControlTree()[key];
    if (v.isVoid())
        return fallback;
    return v.isString() ? v.toString().getDoubleValue() : (double) v;
}

juce::Colour CEditableLine::GetLineColor()
{
    // The text is hexadecimal in the order alpha, red, green, blue: "ffffff14" is opaque, with red
    // and green at ff and blue at 14.
    return juce::Colour ((juce::uint32) GetControlTree()[LK::colour].toString().getHexValue32());
}

// The fallbacks for thickness and arrow size equal the constructor's defaults; a missing
// coordinate reads as 0, not as the 10 a new line starts with.
float CEditableLine::GetLineWidth()   { return (float) ReadDouble (LK::thickness, 2.0); }
int CEditableLine::GetStartX()        { return ReadInt (LK::startX, 0); }
int CEditableLine::GetStartY()        { return ReadInt (LK::startY, 0); }
int CEditableLine::GetEndX()          { return ReadInt (LK::endX, 0); }
int CEditableLine::GetEndY()          { return ReadInt (LK::endY, 0); }
bool CEditableLine::HasArrow()        { return (bool) GetControlTree()[LK::hasArrow]; }
float CEditableLine::GetArrowWidth()  { return (float) ReadDouble (LK::arrowWidth, 8.0); }
float CEditableLine::GetArrowLength() { return (float) ReadDouble (LK::arrowLength, 12.0); }

//==============================================================================
void CEditableLine::UpdateSize (juce::UndoManager* undo)
{
    // The margin is brought up to date first, because both sums below use it and a thickness or
    // arrow edit may have changed it.
    UpdateMargin();
    // The margin is added on both sides, so a level line still has height. From (10, 10) to (50,
    // 10) with a margin of 5, the box is 40 + 10 = 50 wide and 0 + 10 = 10 high.
    const int w = std::abs (GetEndX() - GetStartX()) + (int) (2.0f * margin);
    const int h = std::abs (GetEndY() - GetStartY()) + (int) (2.0f * margin);
    setSize (w, h);
    GetControlTree().setProperty (ControlKeys::width, getWidth(), undo);
    GetControlTree().setProperty (ControlKeys::height, getHeight(), undo);
}

void CEditableLine::UpdatePosition (juce::UndoManager* undo)
{
    UpdateMargin();
    // The smaller coordinate counts, so the end may lie left of or above the start. With the
    // smaller x at 10 and a margin of 5, the box begins at x = 5.
    const int x = (int) ((float) juce::jmin (GetStartX(), GetEndX()) - margin);
    const int y = (int) ((float) juce::jmin (GetStartY(), GetEndY()) - margin);
    setTopLeftPosition (x, y);
    // The base version is named on purpose: this class's own SetControlPosition moves the end
    // points too, and here the box has to follow them, not push them.
    CEditableControl::SetControlPosition (getX(), getY(), undo);
}

void CEditableLine::RecomputeBounds (juce::UndoManager* undo)
{
    UpdateBounds (undo);
}

// Chooses the undo manager for box changes that follow from an edit. Null makes juce write the
// property without recording it; that is the answer without a server, while undo is suspended and
// during an undo or redo.
juce::UndoManager* CEditableLine::BoundsUndoManager()
{
    auto* server = GetGlobalsServer();
    if (server == nullptr || server->undoSuspendCount > 0)
        return nullptr;
    // While an undo or redo runs, its own step brings the box back; the undo
    // manager takes no new step then.
    auto* undo = server->GetUndoManager (true);
    return undo != nullptr && undo->isPerformingUndoRedo() ? nullptr : undo;
}

void CEditableLine::PostRebuild()
{
    TriggerPropertyPanelRebuild();
}

// Either message runs the base's async handler directly, within this callback; other messages are
// ignored.
void CEditableLine::actionListenerCallback (const juce::String& message)
{
    if (message == rebuildLineMessage || message == "rebuild property panel")
        CEditableControl::handleAsyncUpdate();
}

//==============================================================================
void CEditableLine::BuildPropertyPanel (CPropertyPanel& panel)
{
    juce::Array<juce::PropertyComponent*> components;
    // A background line lacks the first common rows and the mouse notification row. Switching the
    // flag therefore needs a new panel, which the change handlers ask for.
    const bool live = ! IsBackgroundObject();
    if (live)
        AddCommonProperties (components, 0x803);

    auto toggle = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey)
    {
        auto value = GetPanelValue (key);
        components.add (new CBooleanPropertyComponent (value, " ", Translate (labelKey), Translate (tooltipKey)));
    };
    // Returns the row so that point can attach its input checker to it.
    auto text = [this, &components] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey,
                                     int maximumLength, const juce::String& allowed) -> CTextPropertyComponent*
    {
        auto value = GetPanelValue (key);
        auto* row = new CTextPropertyComponent (value, Translate (labelKey), 1, maximumLength, allowed,
                                                false, Translate (tooltipKey));
        components.add (row);
        return row;
    };
    auto point = [&] (const juce::Identifier& key, const char* labelKey, const char* tooltipKey,
                      const char* alertTitle, const char* alertBody)
    {
        // Digits alone, at most five, let a typed coordinate run from 0 to 99999; a minus sign
        // cannot be entered.
        auto* row = text (key, labelKey, tooltipKey, 5, "0123456789");
        // The module's check asks the control itself; without a module only
        // the empty entry is refused.
        auto* server = GetGlobalsServer();
        CInputChecker* checker = (server != nullptr && server->GetModule() != nullptr) ? this : nullptr;
        row->SetInputChecker (checker, Translate (alertTitle),
                              Translate (alertBody), key, GetUUID());
    };

    toggle (ControlKeys::isBackgroundObject, "props.isBackground", "props.tooltip.isBackground");
    point (LK::startX, "props.lineStartX", "props.tooltip.lineStartX", "invalid line start X title", "invalid line start X body");
    point (LK::startY, "props.lineStartY", "props.tooltip.lineStartY", "invalid line start Y title", "invalid line start Y body");
    point (LK::endX, "props.lineEndX", "props.tooltip.lineEndX", "invalid line end X title", "invalid line end X body");
    point (LK::endY, "props.lineEndY", "props.tooltip.lineEndY", "invalid line end Y title", "invalid line end Y body");
    AddCommonProperties (components, 0xC0);

    // Unlike the other rows, this one is not bound to a value. It receives the current colour once
    // and reports back through OnColorPreview and OnColorCommitted, which recognise it by
    // colourChooserId.
    auto* chooser = new CColorChooserPropertyComponent (Translate ("props.lineColor"), GetLineColor(),
                                                        Translate ("color dlg title"), colourChooserId, true,
                                                        Translate ("props.tooltip.lineColor"));
    chooser->AddListener (this);
    components.add (chooser);
    text (LK::thickness, "props.lineThickness", "props.tooltip.lineThickness", 4, "0123456789.");
    toggle (LK::hasArrow, "props.hasArrow", "props.tooltip.hasArrow");
    // The size rows exist while the arrow is on; a change of hasArrow posts a rebuild that adds or
    // drops them.
    if (HasArrow())
    {
        text (LK::arrowWidth, "props.arrowWidth", "props.tooltip.arrowWidth", 5, "0123456789");
        text (LK::arrowLength, "props.arrowLength", "props.tooltip.arrowLength", 5, "0123456789");
    }
    if (live)
        toggle (ControlKeys::wantsMouseNotifications, "props.wantMouseNotify", "props.tooltip.wantMouseNotify");
    AddCommonProperties (components, 0x400);
    panel.addProperties (GetDisplayName(), components);
}

//==============================================================================
bool CEditableLine::OnPanelPropertyChanged (const juce::Identifier& key)
{
    // The base goes first, and a key it handles ends here. The background flag additionally
    // decides which rows exist, hence the rebuild.
    if (CEditableControl::OnPanelPropertyChanged (key))
    {
        if (key == ControlKeys::isBackgroundObject)
            PostRebuild();
        return true;
    }
    auto* transactionKey = FindTransactionKey (lineTransactions, key);
    if (transactionKey == nullptr)
        return false;

    // The value must be in the control tree before the refit, because the getters behind the box
    // read it from there.
    WritePanelProperty (key, transactionKey, true);

    // The arrow's width enters the margin while the arrow is on, so switching
    // it refits the box as well; else the arrowhead would be clipped.
    if (IsLineGeometryKey (key) || key == LK::hasArrow)
        RecomputeBounds (BoundsUndoManager());
    repaint();
    // A background line has no Java lines, so its listeners are not told of the change.
    if (! IsBackgroundObject())
        NotifyListenersWithText ("line changed");
    if (key == LK::hasArrow)
        PostRebuild();
    return true;
}

void CEditableLine::OnControlPropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    if (IsOwnLineKey (key) || key == ControlKeys::isBackgroundObject)
    {
        // Carries a change made outside the panel, such as an undo, over to the panel's copy. No
        // undo manager is passed, as the copy merely follows the control tree.
        GetPanelTree().setProperty (key, tree[key], nullptr);
        // The refit writes the base geometry keys. They are not the line's own keys, so a
        // notification about them takes the other branch and does not start another refit.
        RecomputeBounds (BoundsUndoManager());
        repaint();
        if (key == ControlKeys::isBackgroundObject)
            CEditableControl::OnControlPropertyChanged (tree, key);
    }
    else
    {
        CEditableControl::OnControlPropertyChanged (tree, key);
    }

    auto* server = GetGlobalsServer();
    // These two flags change the set of rows, but a rebuild is worthwhile only if this line is the
    // selected control.
    if (server != nullptr && (key == ControlKeys::isBackgroundObject || key == LK::hasArrow)
        && server->GetSelectedControlId() == GetUUID())
        PostRebuild();
}

bool CEditableLine::CopyFromTree (const juce::ValueTree& saved, juce::UndoManager* undoManager)
{
    const bool copied = CEditableControl::CopyFromTree (saved, undoManager);
    auto& tree = GetControlTree();
    // Asks the saved tree, not the control's own, which has had this flag since construction. Data
    // without the flag thus gives a background line, whatever the control was before.
    if (! saved.hasProperty (ControlKeys::isBackgroundObject))
        tree.setProperty (ControlKeys::isBackgroundObject, true, undoManager);
    if (! tree.hasProperty (LK::colour))
        tree.setProperty (LK::colour, "ffffff14", undoManager);

    // The same values as in the constructor, with the end at 40 + 10 = 50. They fill gaps only, so
    // a key the copy brought in keeps its value.
    const std::pair<const juce::Identifier*, juce::var> missing[] = {
        { &LK::startX, 10 }, { &LK::startY, 10 }, { &LK::endX, lineNativeWidth + 10 }, { &LK::endY, 10 },
        { &LK::thickness, 2.0 }, { &LK::hasArrow, false }, { &LK::arrowWidth, 8 }, { &LK::arrowLength, 12 } };
    for (auto& m : missing)
        if (! tree.hasProperty (*m.first))
            tree.setProperty (*m.first, m.second, nullptr);
    // Any stored box is replaced by one worked out from the end points, which is why this comes
    // after the gaps are filled.
    RecomputeBounds (nullptr);
    return copied;
}

//==============================================================================
void CEditableLine::OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour)
{
    if (chooserId != colourChooserId)
        return;
    // Written without undo, so trying out colours in the chooser leaves no trail of undo steps.
    GetControlTree().setProperty (LK::colour, ColourToPropertyText (colour), nullptr);
    repaint();
}

void CEditableLine::OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour)
{
    if (chooserId != colourChooserId)
        return;
    // The final colour goes through the shared commit path instead of the plain write of the
    // preview, and listeners hear of it only now.
    CommitChosenColour (LK::colour, colour);
    NotifyListenersWithText ("text changed");
    repaint();
}
