/*
 * Keeps the state of one designer control in a property tree and ties that tree to the runtime
 * component, the property panel and the shared server. The panel edits a second tree, a deep copy
 * marked by its function property, and this object listens to both trees from construction to
 * destruction. The server supplies the undo manager, the suspend count, the snap grid and the
 * lookup of other controls, and the code here tests it for null before using it. Requests to
 * rebuild the panel are gathered in one queue and answered together on the message thread.
 */
#include "designer/controls/CEditableControl.h"
#include "designer/controls/CDesignerPrompts.h"
#include "platform/TranslationTable.h"
#include "platform/UuidText.h"
#include "ui/helpers/TextValidation.h"

using namespace ControlKeys;

// The tree is filled before any listener is attached, and the panel copy is made last so that it
// holds the names, the id and the link child too. With classMakesPanelCopy true no copy is made
// here, and the derived class has to make it once its own defaults are in the tree.
CEditableControl::CEditableControl (juce::Component* runtimeComponent, CGlobalsServer* server, int typeId,
                                    bool classMakesPanelCopy)
    : CGlobalsClient (server),
      component (runtimeComponent),
      controlType (typeId),
      controlTree (DefaultControlTree().createCopy())
{
    // The copy holds every key in its place; the control's own values take
    // the places of the blanks.
    controlTree.setProperty (ControlKeys::controlType, typeId, nullptr);
    // The control listens to its own action messages, which come back through
    // actionListenerCallback.
    addActionListener (this);

    // A control made for a stored tree takes its names and id from that
    // tree next (a tree without them gets fresh ones there): made here, they
    // would only be written over. The number the names would have taken
    // from the module's count for the type is taken all the same, and kept
    // for the names of a tree that has none.
    if (server != nullptr && server->restoringControlCount > 0)
    {
        // While temporary controls are being made no number is taken, so a short-lived control
        // does not advance the count of its type.
        if (server->temporaryControlCount == 0)
            reservedNameNumber = server->TakeNextControlNumber (typeId);
    }
    else
    {
        // Without a server, or for a temporary control, the three names stay empty; the id is
        // fresh in either case.
        juce::String defaultVariableName, defaultName, defaultDisplayName;
        if (server != nullptr && server->temporaryControlCount == 0)
            server->MakeDefaultControlNames (this, defaultVariableName, defaultName, defaultDisplayName);
        controlTree.setProperty (name, defaultName, nullptr);
        controlTree.setProperty (displayName, defaultDisplayName, nullptr);
        controlTree.setProperty (variableName, defaultVariableName, nullptr);
        controlTree.setProperty (uuid, juce::Uuid().toString(), nullptr);
    }

    // A ValueTree is a handle to shared data, so this member and the child inside controlTree are
    // the same node: a link written through the member is part of the control's tree and is copied
    // with it.
    linkedControlsTree = juce::ValueTree (linkedControls);
    controlTree.appendChild (linkedControlsTree, nullptr);

    // Attached only now, so the default, name and link writes above raise no callbacks.
    controlTree.addListener (this);
    panelTree.addListener (this);
    if (! classMakesPanelCopy)
        SyncPropertiesPanelTree();

    if (component != nullptr)
    {
        // The component takes clicks itself and its child components get none, so a click on an
        // inner part still reaches the control as a whole.
        component->setWantsKeyboardFocus (true);
        component->setInterceptsMouseClicks (true, false);
    }
}

CEditableControl::~CEditableControl()
{
    // Cleared first, so weak references to this control, such as those waiting in the rebuild
    // queue, read as null from here on.
    masterReference.clear();
    cancelPendingUpdate();
    removeActionListener (this);
    controlTree.removeListener (this);
    panelTree.removeListener (this);
}

// The returned tree is shared by all controls. Because ValueTree copies are only handles, a caller
// must take createCopy before writing; a write through a plain copy would change the defaults of
// every control made later.
const juce::ValueTree& CEditableControl::DefaultControlTree()
{
    // Made once and copied by every control: a project of many controls
    // opens without writing the same keys one by one for each. The blanks
    // of the type, the names and the id keep those keys' places first.
    static const juce::ValueTree defaults = []
    {
        juce::ValueTree tree (ControlKeys::controlTree);
        tree.setProperty (ControlKeys::controlType, 0, nullptr);
        for (auto* key : { &name, &displayName, &variableName, &uuid })
            tree.setProperty (*key, juce::String(), nullptr);
        WriteDefaults (tree);
        return tree;
    }();
    return defaults;
}

// Writes without undo and replaces values that the tree already holds, so it belongs before a
// control's own values are set.
void CEditableControl::WriteDefaults (juce::ValueTree& tree)
{
    auto set = [&tree] (const juce::Identifier& key, const juce::var& v) { tree.setProperty (key, v, nullptr); };
    set (skin, "DEFAULT");
    // Each range number has a text twin further down (0.5 and "0.5"); a changed default has to be
    // changed in both forms.
    set (minValue, 0.0);
    set (maxValue, 1.0);
    set (defaultValue, 0.5);
    set (minValueString, "0.0");
    set (maxValueString, "1.0");
    set (defaultValueString, "0.5");
    set (canBeAutomated, true);
    set (lockPosition, false);
    set (lockSize, false);
    set (lockAspectRatio, true);
    set (notes, juce::String());
    set (hasOverlays, false);
    set (overlay, juce::String());
    set (overlayFileName, juce::String());
    set (zOrder, -1);
    set (tooltipUnits, juce::String());
    set (hasTextOverlay, false);
    set (textOverlayText, juce::String());
    set (textOverlayTypeface, "<Sans-Serif>");
    set (textOverlayFontHeight, 14);
    set (textOverlayBold, false);
    set (textOverlayItalics, false);
    // Colours are stored as text made by the same function that the chooser methods use, so both
    // write one format.
    set (textOverlayTextColor, ColourToPropertyText (juce::Colours::black));
    set (textOverlayHorizontalJustification, 1);
    set (textOverlayVerticalJustification, 1);
    set (textOverlayRectLeft, 0);
    set (textOverlayRectTop, 0);
    set (textOverlayRectWidth, 0);
    set (textOverlayRectHeight, 0);
    set (textOverlayHasCustomRect, false);
    set (preserveAspectRatioInImageOverlayRect, true);
    set (isBackgroundObject, false);
    set (wantsMouseNotifications, false);
    set (isHighResolution, false);
}

//==============================================================================
juce::Value CEditableControl::GetPanelValue (const juce::Identifier& key)
{
    // The Value writes into the panel copy without an undo step of its own. It stays bound to the
    // tree it was made from: after SyncPropertiesPanelTree has put a new copy in place, an older
    // Value still edits the former one and has to be fetched again.
    return panelTree.getPropertyAsValue (key, nullptr);
}

void CEditableControl::SyncPropertiesPanelTree()
{
    // Assigning to a ValueTree that has listeners keeps them registered, so this control goes on
    // hearing the new copy.
    panelTree = controlTree.createCopy();
    // Set after the copying, so the mark is in the panel's tree and not in the control's.
    panelTree.setProperty (function, kPropertiesPanelFunction, nullptr);
}

//==============================================================================
juce::String CEditableControl::GetUUIDString() const        { return controlTree[uuid].toString(); }
// Parsed from the stored text at each call, so the id follows the tree when a restored one
// replaces the id given at construction.
juce::Uuid CEditableControl::GetUUID() const                { return UuidText::Parse (GetUUIDString()); }
juce::String CEditableControl::GetName() const              { return controlTree[name].toString(); }
juce::String CEditableControl::GetDisplayNameProperty() const { return controlTree[displayName].toString(); }
juce::String CEditableControl::GetVariableName() const      { return controlTree[variableName].toString(); }
// A missing key reads as a void value, which makes these flags false.
bool CEditableControl::IsPositionLocked() const             { return controlTree[lockPosition]; }
bool CEditableControl::IsSizeLocked() const                 { return controlTree[lockSize]; }
bool CEditableControl::IsBackgroundObject() const           { return controlTree[isBackgroundObject]; }
bool CEditableControl::IsHighResolution() const             { return controlTree[isHighResolution]; }
bool CEditableControl::WantsMouseNotifications() const      { return controlTree[wantsMouseNotifications]; }
juce::String CEditableControl::GetSkinIdText() const        { return controlTree[skin].toString(); }
bool CEditableControl::IsAspectRatioLocked() const          { return controlTree[lockAspectRatio]; }

void CEditableControl::SetNames (const juce::String& newVariableName, const juce::String& newName,
                                 const juce::String& newDisplayName)
{
    // All three arguments are strings, so the compiler cannot catch a swap: the variable name
    // comes first, as in MakeDefaultControlNames. Nothing is validated here and no undo step is
    // recorded; the test for a legal, free variable name is in IsInputValid.
    controlTree.setProperty (name, newName, nullptr);
    controlTree.setProperty (displayName, newDisplayName, nullptr);
    controlTree.setProperty (variableName, newVariableName, nullptr);
}

//==============================================================================
void CEditableControl::AddListener (Listener* listener)
{
    // A listener is held once however often it is added, so it gets one call per notification. The
    // list holds plain pointers, so a listener has to remove itself before it is destroyed.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CEditableControl::RemoveListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

// Going backwards, a removal at the current place shifts only entries already called. Indexing a
// juce::Array past its end gives null, so a list that shrinks further during a call is still
// walked without reading beyond it.
void CEditableControl::CallListeners (const std::function<void (Listener&)>& call)
{
    // Last registered first; a listener may remove itself while called.
    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            call (*listener);
}

void CEditableControl::NotifyListenersWithText (const juce::String& text)
{
    CallListeners ([this, &text] (Listener& l) { l.OnControlMessage (this, text); });
}

void CEditableControl::NotifyCodeChanged()
{
    CallListeners ([this] (Listener& l) { l.OnCodeChanged (this); });
}

//==============================================================================
bool CEditableControl::IsUndoSuspended() const
{
    // The suspension is a count, so nested suspensions end only when the last one is released.
    // Without a server undo does not count as suspended.
    auto* server = GetGlobalsServer();
    return server != nullptr && server->undoSuspendCount > 0;
}

juce::UndoManager* CEditableControl::GetEditUndoManager()
{
    // A null result is a valid argument for ValueTree writes: the change is then made without
    // being recorded.
    auto* server = GetGlobalsServer();
    return server != nullptr ? server->GetUndoManager (true) : nullptr;
}

//==============================================================================
void CEditableControl::SetNativeSize (int width, int height, juce::UndoManager* undoManager, bool writeSize)
{
    nativeWidth = width;
    nativeHeight = height;
    // The ratio is width over height: 120 by 40 gives 3.0. A height below 1 gives 1.0 instead of a
    // division by zero; a width of 0 gives 0.0, which ResizeBy refuses.
    aspectRatio = height < 1 ? 1.0 : (double) width / (double) height;
    if (writeSize)
    {
        // The parameters hide the keys of the same name, so the namespace has to be spelled out.
        controlTree.setProperty (ControlKeys::width, width, undoManager);
        controlTree.setProperty (ControlKeys::height, height, undoManager);
    }
}

void CEditableControl::SetControlSize (int width, int height, juce::UndoManager* undoManager, bool refuseBelowMinimum)
{
    // A refused size changes neither the tree nor the component, so the two stay in step.
    if (refuseBelowMinimum && (width < GetMinimumWidth() || height < GetMinimumHeight()))
        return;

    controlTree.setProperty (ControlKeys::width, width, undoManager);
    controlTree.setProperty (ControlKeys::height, height, undoManager);
    if (component == nullptr)
        return;

    // The parent is repainted around the old bounds before the resize and around the new ones
    // after it, so nothing drawn around the control is left behind when it shrinks. At 60 by 20
    // the margin is 61 on each side.
    RepaintParentAroundControl (juce::jmax (component->getWidth(), component->getHeight()) + 1);
    component->setSize (width, height);
    RepaintParentAroundControl (juce::jmax (width, height) + 1);
}

void CEditableControl::SetControlPosition (juce::Point<int> position, juce::UndoManager* undoManager)
{
    SetControlPosition (position.x, position.y, undoManager);
}

int CEditableControl::GetControlWidth() const  { return component != nullptr ? component->getWidth() : 0; }
int CEditableControl::GetControlHeight() const { return component != nullptr ? component->getHeight() : 0; }

namespace
{
    // Rounds v to the nearest multiple of the grid (a tie rounds down), not
    // below 0 and, stepping down, not past the limit. Single precision, as
    // the designer has always snapped.
    float SnapToGrid (float v, float grid, float limit)
    {
        // With a grid of 5, 17 is 2 above 15 and 3 below 20 and becomes 15, while 18 becomes 20. A
        // limit of 18 would bring that 20 back to 15. The result is never below 0, even when the
        // limit is negative.
        auto n = (int) (v / grid);
        auto below = v - grid * (float) n;
        auto above = grid * (float) (n + 1) - v;
        if (below > above)
            ++n;
        n = juce::jmax (n, 0);
        while (grid * (float) n > limit && n > 0)
            --n;
        return grid * (float) n;
    }
}

void CEditableControl::ConstrainPosition (int& x, int& y)
{
    int parentWidth = 0, parentHeight = 0;
    // The near edges are clamped before the far ones, so the far edge wins: a control 120 wide in
    // a parent 100 wide ends at x = -20.
    x = juce::jmax (x, 0);
    y = juce::jmax (y, 0);
    if (component != nullptr)
    {
        if (auto* parent = component->getParentComponent())
        {
            parentWidth = parent->getWidth();
            parentHeight = parent->getHeight();
        }
        else
        {
            // A component without a parent is held against the size of the user area of the
            // display it is on.
            auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (component->getScreenBounds());
            auto monitor = area != nullptr ? area->userArea : juce::Rectangle<int>();
            parentWidth = monitor.getWidth();
            parentHeight = monitor.getHeight();
        }
        x = juce::jmin (x, parentWidth - GetControlWidth());
        y = juce::jmin (y, parentHeight - GetControlHeight());
    }

    auto* server = GetGlobalsServer();
    if (server == nullptr || ! server->IsSnapEnabled())
        return;

    auto grid = server->GetGridSize();
    auto options = server->GetSnapOptions();
    // SnapToGrid divides by the grid size, so a zero or negative grid ends the snapping here.
    if (grid <= 0.0f)
        return;

    auto w = GetControlWidth(), h = GetControlHeight();
    // Bit 1 puts the left edge on the grid, bit 2 the right edge, and the left wins when both are
    // set. For the right edge the width is added before snapping and taken off after: x = 33,
    // width 24 and grid 10 snap 57 to 60 and give x = 36.
    if ((options & 1) != 0)
        x = (int) SnapToGrid ((float) x, grid, (float) (parentWidth - w));
    else if ((options & 2) != 0)
        x = (int) SnapToGrid ((float) (x + w), grid, (float) parentWidth) - w;

    // Bits 4 and 8 do the same for the top and the bottom edge, the top winning.
    if ((options & 4) != 0)
        y = (int) SnapToGrid ((float) y, grid, (float) (parentHeight - h));
    else if ((options & 8) != 0)
        y = (int) SnapToGrid ((float) (y + h), grid, (float) parentHeight) - h;
}

void CEditableControl::ResizeBy (int dw, int dh, juce::UndoManager* undoManager)
{
    // Written as a negated comparison so that a ratio that is not a number is refused along with
    // zero; the height below is found by dividing by it.
    if (component == nullptr || (dw == 0 && dh == 0) || ! (aspectRatio > 0.0))
        return;

    auto w = component->getWidth(), h = component->getHeight();
    if (IsAspectRatioLocked())
    {
        // With the ratio locked one side leads and the other is derived, and dh is ignored when dw
        // is not zero. From 120 by 40 at ratio 3.0, dw = 30 gives 150 by 50, and dw = 10 gives 130
        // by 43, the fraction being cut off.
        if (dw != 0)
        {
            w += dw;
            h = (int) ((double) w / aspectRatio);
        }
        else
        {
            h += dh;
            w = (int) ((double) h * aspectRatio);
        }
        if (w < GetMinimumWidth() || h < GetMinimumHeight())
            return;
    }
    else
    {
        w += dw;
        h += dh;
    }
    // A size below the minimum is refused as a whole, not clamped, so the control keeps both its
    // old sides.
    SetControlSize (w, h, undoManager, true);
}

void CEditableControl::MatchSizeChange (int dw, int dh, int edge)
{
    if (IsSizeLocked() || ! IsResizable() || component == nullptr)
        return;

    auto* server = GetGlobalsServer();
    auto* undoManager = server != nullptr ? server->GetUndoManager (false) : nullptr;

    // For a drag of the left or top edge the opposite edges have to stay put. The size is read
    // again after ResizeBy because the resize may be refused or, with a locked ratio, change the
    // other side too. From x = 50 and width 100, a step of 20 gives width 120 and x = 30, the
    // right edge still at 150; a refused step gives back x = 50.
    auto keepFarEdges = [&] (int stepW, int stepH)
    {
        auto x = component->getX(), y = component->getY();
        auto w0 = component->getWidth(), h0 = component->getHeight();
        ResizeBy (stepW, stepH, undoManager);
        SetControlPosition (x + w0 - component->getWidth(), y + h0 - component->getHeight(), undoManager);
    };

    // Edges 0 to 3 are left, right, top and bottom and use only their own delta; 6 is the bottom
    // right corner and uses both. Other values do nothing.
    switch (edge)
    {
        case 0: if (dw != 0) keepFarEdges (dw, 0); break;
        case 1: if (dw != 0) ResizeBy (dw, 0, undoManager); break;
        case 2: if (dh != 0) keepFarEdges (0, dh); break;
        case 3: if (dh != 0) ResizeBy (0, dh, undoManager); break;
        case 6: ResizeBy (dw, dh, undoManager); break;
        default: break;
    }
}

void CEditableControl::RepaintParentAroundControl (int margin)
{
    if (component == nullptr)
        return;
    if (auto* parent = component->getParentComponent())
        parent->repaint (component->getBounds().expanded (margin));
}

void RepaintControlComponent (CEditableControl* control)
{
    if (control != nullptr)
        if (auto* component = control->GetRuntimeComponent())
            component->repaint();
}

bool CEditableControl::IsSelectionRectVisible()
{
    auto* server = GetGlobalsServer();
    // An opacity of 0.1 or less counts as hidden; without a server the rectangle counts as
    // visible.
    return server == nullptr || server->GetSelectionRectOpacity() > 0.1f;
}

//==============================================================================
bool CEditableControl::IsInputValid (const juce::Identifier& key, const juce::String& text, const juce::Uuid& controlId,
                                     juce::String& alertBody, juce::String& alertTitle)
{
    juce::ignoreUnused (controlId);

    // A position may be 0 while a width must be above 0. These refusals leave both alert strings
    // untouched; only the variable name tests fill them.
    if (key == left || key == top)
        return IsDigitsOnly (text) && text.trim().getLargeIntValue() >= 0;
    if (key == width)
        return IsDigitsOnly (text) && text.trim().getLargeIntValue() > 0;
    if (key == height)
        return IsPositiveIntegerText (text);

    if (key == variableName)
    {
        auto* server = GetGlobalsServer();
        // While undo is suspended a bad name is still refused, but without alert texts.
        bool silent = IsUndoSuspended();
        if (! IsValidJavaIdentifier (text))
        {
            if (! silent)
            {
                alertBody = Translate ("invalid variable name body");
                alertTitle = Translate ("invalid variable name title");
            }
            return false;
        }
        // Without a server the name cannot be checked against the others, so it is refused.
        if (server == nullptr || ! server->IsVariableNameAvailable (text, this, false))
        {
            if (! silent)
            {
                alertBody = Translate ("unique variable name body").replace ("%NAME%", text);
                alertTitle = Translate ("unique variable name title");
            }
            return false;
        }
    }
    return true;
}

bool CEditableControl::IsPropertyEditable (const juce::Identifier& key) const
{
    if (key == left || key == top)
        return ! IsPositionLocked();
    if (key == width || key == height)
        return ! IsSizeLocked() && IsResizable();
    if (key == lockAspectRatio)
        return CanLockAspectRatio();
    return true;
}

juce::String CEditableControl::GetTooltipText() const
{
    // In test mode the stored tooltip is shown; otherwise the variable name and the two corners,
    // such as "(10, 20 - 70, 80)" for a control at 10, 20 that is 60 by 60.
    if (testMode)
        return controlTree[tooltip].toString();

    auto text = GetVariableName();
    if (component == nullptr)
        return text;

    auto b = component->getBounds();
    return text + "\n(" + juce::String (b.getX()) + ", " + juce::String (b.getY()) + " - "
           + juce::String (b.getRight()) + ", " + juce::String (b.getBottom()) + ")";
}

//==============================================================================
void CEditableControl::handleAsyncUpdate()
{
    auto* server = GetGlobalsServer();
    // The selection is tested when the request is answered, not when it is made, so a control
    // deselected in between leaves the panel alone.
    if (server == nullptr || server->GetSelectedControlId() != GetUUID())
        return;
    auto* panel = server->GetPropertyPanel();
    if (panel == nullptr)
        return;
    RebuildPropertyPanel (*panel);
}

// The controls that asked for a rebuild of the property panel, answered
// together through one posted message, in the order they asked.
class CEditableControl::TPanelRebuildAsks : private juce::AsyncUpdater, private juce::DeletedAtShutdown
{
public:
    ~TPanelRebuildAsks() override
    {
        cancelPendingUpdate();
        // Clears the stored instance pointer, so that getInstance cannot hand out the destroyed
        // object.
        clearSingletonInstance();
    }

    void Add (CEditableControl& control)
    {
        // Held weakly: a control deleted before the message arrives reads as null and is skipped.
        // Repeated triggers before then still post one message.
        waiting.emplace_back (&control);
        triggerAsyncUpdate();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (TPanelRebuildAsks)

private:
    void handleAsyncUpdate() override
    {
        // A rebuild may ask again: those asks wait for the next message.
        auto asked = std::move (waiting);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
        // requests can arrive.
        waiting.clear();
        for (auto& reference : asked)
            if (auto* control = reference.get())
            {
                // Reset before the rebuild, so a request made during it is queued for the next
                // message. Reset afterwards, that request would find the flag still set and be
                // lost.
                control->panelRebuildAsked = false;
                control->handleAsyncUpdate();
            }
    }

    std::vector<juce::WeakReference<CEditableControl>> waiting;
};

JUCE_IMPLEMENT_SINGLETON (CEditableControl::TPanelRebuildAsks)

void CEditableControl::TriggerPropertyPanelRebuild()
{
    // The flag keeps a control in the queue at most once. Neither the flag nor the queue is
    // locked, so requests have to come from the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
    if (panelRebuildAsked)
        return;
    panelRebuildAsked = true;
    TPanelRebuildAsks::getInstance()->Add (*this);
}

void CEditableControl::actionListenerCallback (const juce::String& message)
{
    // This message rebuilds at once, past the queue and its flag.
    if (message == "rebuild property panel")
        handleAsyncUpdate();
}

//==============================================================================
void CEditableControl::OnColorChooserShown (const juce::Uuid& chooserId, juce::Colour colour)
{
    juce::ignoreUnused (chooserId);
    // Kept as the starting value to which both commit methods return the tree before the chosen
    // colour is recorded.
    colourAtChooserOpen = colour;
}

void CEditableControl::OnColorPreview (const juce::Uuid& chooserId, juce::Colour colour)
{
    // Live and without undo: the control road applies it and mirrors it into
    // the panel copy.
    if (chooserId == colourChooserId)
        controlTree.setProperty (textOverlayTextColor, ColourToPropertyText (colour), nullptr);
}

void CEditableControl::OnColorCommitted (const juce::Uuid& chooserId, juce::Colour colour)
{
    if (chooserId != colourChooserId)
        return;

    auto chosen = ColourToPropertyText (colour);
    if (IsUndoSuspended())
    {
        controlTree.setProperty (textOverlayTextColor, chosen, nullptr);
    }
    else
    {
        // The previews wrote the tree without undo: the colour the chooser
        // opened with goes back first, so that the one undo step leads from
        // it to the choice.
        controlTree.setProperty (textOverlayTextColor, ColourToPropertyText (colourAtChooserOpen), nullptr);
        // The choice goes into the panel copy first because SetPropertyUndoable is handed a Value
        // bound to that copy.
        panelTree.setProperty (textOverlayTextColor, chosen, nullptr);
        SetPropertyUndoable (textOverlayTextColor, MakeUndoTransactionName ("control.textOverlayTextColor"),
                             panelTree.getPropertyAsValue (textOverlayTextColor, nullptr), true);
    }
    // Sent on both paths, so listeners hear of the choice even while undo is suspended.
    NotifyListenersWithText ("control setting");
}

void CEditableControl::CommitChosenColour (const juce::Identifier& key, juce::Colour colour)
{
    const auto chosen = ColourToPropertyText (colour);
    if (IsUndoSuspended())
    {
        controlTree.setProperty (key, chosen, nullptr);
        return;
    }
    // Here the control tree is left at the opening colour and the choice is written only to the
    // panel copy, which this control listens to. While undo is suspended the panel copy is not
    // written here.
    controlTree.setProperty (key, ColourToPropertyText (colourAtChooserOpen), nullptr);
    panelTree.setProperty (key, chosen, nullptr);
}

//==============================================================================
void CEditableControl::LinkControl (CEditableControl* other)
{
    if (other == nullptr)
        return;
    auto id = other->GetUUID().toString();
    // The id is both key and value, so linking the same control twice leaves one entry. The link
    // is one-way: the other control's tree is not touched.
    linkedControlsTree.setProperty (juce::Identifier (id), id, GetEditUndoManager());
}

bool CEditableControl::IsLinkedTo (const CEditableControl* other) const
{
    if (other == nullptr || other == this)
        return false;
    return linkedControlsTree.hasProperty (juce::Identifier (other->GetUUID().toString()));
}

int CEditableControl::GetNumLinkedControls() const
{
    return linkedControlsTree.getNumProperties();
}

juce::Uuid CEditableControl::GetLinkedControlUUID (int index) const
{
    // The index follows the order of the stored properties and shifts when a link is removed;
    // outside the range the result is the null id.
    if (index < 0 || index >= GetNumLinkedControls())
        return juce::Uuid::null();
    return juce::Uuid (linkedControlsTree[linkedControlsTree.getPropertyName (index)].toString());
}

void CEditableControl::UnlinkControl (const juce::Uuid& otherId)
{
    // An undo or redo puts the links back as its step left them, and the
    // undo manager takes no new step while it runs one.
    auto* undo = GetEditUndoManager();
    if (undo != nullptr && undo->isPerformingUndoRedo())
        return;
    linkedControlsTree.removeProperty (juce::Identifier (otherId.toString()), undo);
}

void CEditableControl::UnlinkAll (bool removeBackLinks, bool openTransaction, bool reselect)
{
    auto* server = GetGlobalsServer();
    // Opened before the first removal, so the back links and this control's own links belong to
    // one undo step.
    if (openTransaction && server != nullptr)
        server->BeginUndoTransaction (Translate ("unlink.controls"));

    if (removeBackLinks && server != nullptr)
    {
        auto ownId = GetUUID();
        // The loop takes the ids from this control's own links and removes entries only from the
        // other controls' trees, so its index stays valid. An id that finds no control is skipped.
        for (int i = 0; i < linkedControlsTree.getNumProperties(); ++i)
        {
            auto* other = server->FindControlByUUID (juce::Uuid (linkedControlsTree.getPropertyName (i).toString()));
            if (other != nullptr && other != this)
                other->UnlinkControl (ownId);
        }
    }

    // Has to come after the loop, which needs these entries to find the other controls.
    linkedControlsTree.removeAllProperties (GetEditUndoManager());

    if (reselect && server != nullptr)
        server->SetControlSelected (this, false);
}
