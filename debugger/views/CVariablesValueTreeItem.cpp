/*
 * Builds and refreshes the rows of a variable tree from a tree of nodes, loading fields and array
 * elements from the debugger when a row is opened. Each row listens to its node and finds the
 * variable's record through the output pane by the id stored in that node. Opening a row leads to
 * RefreshSubItems(), which swaps a placeholder child for real nodes and then makes one sub-item
 * per child node. Large arrays arrive in chunks, with up to two placeholder rows at the end for
 * the rest. While a row is suspended, a request to rebuild it is only noted and is carried out on
 * release.
 */
#include "debugger/views/CVariablesValueTreeItem.h"
#include "ui/lookandfeel/DesignerColours.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "debugger/CJavaVariable.h"
#include "debugger/views/COutputPane.h"
#include "debugger/views/CVariablesTreeView.h"
#include "ui/helpers/ListenerCalls.h"

namespace
{
    // Long enough for any value a row can show; the rest of a long string is
    // never measured or drawn.
    constexpr int displayedValueLength = 500;

    // Each of these serves as node type and as the name of the flag property on that node. The
    // queries below spell the same names out as literals, so both places have to change together.
    const char* const morePlaceholderType = "expand array placeholder";
    const char* const expandAllPlaceholderType = "expand all array placeholder";
    const char* const placeholderSubchildType = "expand array subchild";

    juce::String ExpandAllText (int remaining)
    {
        return Translate ("varTree.expandAll").replace ("%NUM%", juce::String (remaining));
    }

    bool IsArrayPlaceholderNode (const juce::ValueTree& child)
    {
        return (bool) child["expand array placeholder"] || (bool) child["expand all array placeholder"];
    }
}

// The node is a handle to shared data, not a copy. The listener belongs to this handle, so the
// destructor has to remove it from the same member.
CVariablesValueTreeItem::CVariablesValueTreeItem (CGlobalsServer* serverToUse, juce::ValueTree itemNode)
    : CGlobalsClient (serverToUse), node (itemNode)
{
    node.addListener (this);
}

CVariablesValueTreeItem::~CVariablesValueTreeItem()
{
    listeners.clear();
    node.removeListener (this);
    removeAllActionListeners();
}

void CVariablesValueTreeItem::AddListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

// Null while the item is in no view, or in a tree view of another class.
CVariablesTreeView* CVariablesValueTreeItem::GetVariablesView() const
{
    return dynamic_cast<CVariablesTreeView*> (getOwnerView());
}

// Null while the item is in no view or its view is not inside an output pane, so callers have to
// cope without one.
COutputPane* CVariablesValueTreeItem::FindOutputPane() const
{
    auto* view = getOwnerView();
    return view != nullptr ? view->findParentComponentOfClass<COutputPane>() : nullptr;
}

// The record is looked up by id on each call and not kept as a pointer. Methods that load data ask
// again afterwards instead of using the earlier result.
CJavaVariable* CVariablesValueTreeItem::GetVariable() const
{
    auto text = node["variable uuid"].toString();
    if (text.isEmpty())
        return nullptr;
    auto* pane = FindOutputPane();
    return pane != nullptr ? pane->FindRecordById (juce::Uuid (text)) : nullptr;
}

CVariablesValueTreeItem* CVariablesValueTreeItem::GetSubVariableItem (int index) const
{
    return dynamic_cast<CVariablesValueTreeItem*> (getSubItem (index));
}

//==============================================================================
// Queries on the children

bool CVariablesValueTreeItem::HasVariablePlaceholder() const
{
    // Only the first child is looked at, so this placeholder has to stay at index 0 to be found.
    return node.getNumChildren() > 0 && (bool) node.getChild (0)["variable placeholder"];
}

bool CVariablesValueTreeItem::IsExpansionPrevented() const
{
    return HasVariablePlaceholder() && (bool) node.getChild (0)["prevent expansion"];
}

bool CVariablesValueTreeItem::IsArrayPlaceholder() const
{
    return IsArrayPlaceholderNode (node);
}

// The "more" placeholder is added before the "expand all" one, so it is the last child or the one
// before it.
bool CVariablesValueTreeItem::HasMorePlaceholder() const
{
    const int n = node.getNumChildren();
    if (n == 0)
        return false;
    return (bool) node.getChild (n - 1)["expand array placeholder"]
           || (n >= 2 && (bool) node.getChild (n - 2)["expand array placeholder"]);
}

bool CVariablesValueTreeItem::HasExpandAllPlaceholder() const
{
    const int n = node.getNumChildren();
    return n > 0 && (bool) node.getChild (n - 1)["expand all array placeholder"];
}

// Counts the children without the placeholders: 100 elements followed by "more" and "expand all"
// are 102 children and give 100. The result is also the index of the next element to load.
int CVariablesValueTreeItem::GetNumElementsShown() const
{
    return node.getNumChildren() - (HasMorePlaceholder() ? 1 : 0) - (HasVariablePlaceholder() ? 1 : 0)
           - (HasExpandAllPlaceholder() ? 1 : 0);
}

bool CVariablesValueTreeItem::HasArrayPlaceholderWithID (const juce::String& placeholderID) const
{
    const int n = node.getNumChildren();
    // Array placeholders stand in the last two places. The lower limit of 0 covers nodes with
    // fewer than two children.
    for (int i = juce::jmax (0, n - 2); i < n; ++i)
    {
        auto child = node.getChild (i);
        if (IsArrayPlaceholderNode (child) && child["array placeholder ID"].toString() == placeholderID)
            return true;
    }
    return false;
}

// True for "expand all" when both placeholders are present, since that one is added last; this is
// how an expansion tells the two apart.
bool CVariablesValueTreeItem::LastChildIsArrayPlaceholderWithID (const juce::String& placeholderID) const
{
    const int n = node.getNumChildren();
    if (n == 0)
        return false;
    auto child = node.getChild (n - 1);
    return IsArrayPlaceholderNode (child) && child["array placeholder ID"].toString() == placeholderID;
}

//==============================================================================
// Suspension

void CVariablesValueTreeItem::SetUpdatesSuspended (bool suspend)
{
    // Sub-items are handled first, and even if this item's own state does not change. On release
    // the item's own refresh below may delete and rebuild them, so they have to be done by then.
    for (int i = 0; i < getNumSubItems(); ++i)
        if (auto* sub = GetSubVariableItem (i))
            sub->SetUpdatesSuspended (suspend);

    if (suspend == updatesSuspended)
        return;
    updatesSuspended = suspend;
    if (! suspend && refreshPending)
    {
        // Cleared before the call, because the refresh may suspend the item again and note a new
        // request that must not be lost.
        refreshPending = false;
        RefreshSubItems();
    }
}

//==============================================================================
// Opening and building the sub-items

void CVariablesValueTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen)
    {
        // Rows built while the item was closed are already current.
        if (getNumSubItems() == 0)
        {
            // The rows are built before the listeners are told, so they find them in place unless
            // updates are suspended.
            RefreshSubItems();
            CallListenersLastFirst (listeners, [this] (Listener& l) { l.VariableItemExpanded (this, false); });
        }
        return;
    }

    // Closing deletes the row objects, which makes the count 0 and lets the next opening build
    // them again.
    clearSubItems();
    auto* record = GetVariable();
    if (record != nullptr && record->IsArray())
    {
        // A closed array forgets its elements and loads them again when it
        // is opened; a closed object keeps its field nodes.
        node.removeAllChildren (nullptr);
        if (auto* pane = FindOutputPane())
            pane->AddVariableNode (node, "<empty>");
    }
}

// Works in two stages: first it completes the node's children if only a placeholder or nothing is
// there, then it replaces all sub-items with new ones made from those children. Loading suspends
// the item, so requests that arrive meanwhile cannot start a second rebuild inside this one.
void CVariablesValueTreeItem::RefreshSubItems()
{
    if (updatesSuspended)
    {
        refreshPending = true;
        return;
    }

    if (IsArrayPlaceholder())
    {
        // The pane gets a message and not a direct call. JUCE's action broadcaster posts it, so
        // this row's method has returned before the expansion deletes the row.
        if (node.hasProperty ("array placeholder ID"))
            sendActionMessage ("array placeholder expanded." + node["array placeholder ID"].toString());
        return;
    }

    clearSubItems();
    auto* pane = FindOutputPane();
    if ((bool) node["variable placeholder"])
        return;

    // Remembers whether this call started the suspension. If a caller had already suspended the
    // item, the release is left to that caller.
    bool suspendedHere = false;
    auto suspend = [this, &suspendedHere]
    {
        if (! updatesSuspended)
        {
            updatesSuspended = true;
            suspendedHere = true;
        }
    };

    auto* server = GetGlobalsServer();
    auto* record = GetVariable();

    // A single child may be the placeholder. With more children the node has already been filled,
    // and loading is skipped.
    if (node.getNumChildren() == 1 && server != nullptr)
    {
        if (record != nullptr && ((record->NeedsChildren() && ! record->IsArray()) || node.hasProperty ("needs vars looked up")))
        {
            suspend();
            // The mark goes before the lookup, so one request leads to one lookup. The old field
            // records are cleared first, so that the new ones do not join them.
            node.removeProperty ("needs vars looked up", nullptr);
            record->classVars.clear();
            server->GetVariableInfo (record, false);
        }

        // Children are loaded only for an open row; a closed one keeps its placeholder until it is
        // opened.
        if (HasVariablePlaceholder() && IsExplicitlyOpen() && ! IsExpansionPrevented())
        {
            suspend();
            if (record != nullptr)
            {
                if (record->IsArray())
                {
                    // An array of length 0 keeps its placeholder, as there is nothing to put in
                    // its place.
                    if (pane != nullptr && server->GetArrayLength (record) > 0)
                    {
                        node.removeChild (0, nullptr);
                        pane->AddArrayElements (record, node, 0, -1);
                        // The item is suspended here, so the rebuild this asks for is only noted
                        // and runs at the end of the method.
                        UpdateArrayPlaceholders();
                    }
                }
                else if (pane != nullptr)
                {
                    node.removeChild (0, nullptr);
                    pane->AddFieldNodes (node, record);
                }
            }
        }
    }

    // Asked for again, since the calls above may have changed the records. In JNI signatures a
    // leading L marks a class type, so arrays and primitives do not come this way, and a null
    // reference has no fields to read.
    record = GetVariable();
    if (node.getNumChildren() == 0 && record != nullptr && record->classVars.isEmpty() && ! record->IsNullReference()
        && record->jniName.startsWithChar ('L') && server != nullptr && pane != nullptr)
    {
        suspend();
        server->GetVariableInfo (record, false);
        pane->AddFieldNodes (node, record);
        // The class gave no fields. A noted refresh would find the same empty node and might ask
        // the debugger again, so it is dropped.
        if (node.getNumChildren() == 0)
            refreshPending = false;
    }

    clearSubItems();
    record = GetVariable();
    for (int i = 0; i < node.getNumChildren(); ++i)
    {
        auto child = node.getChild (i);
        // The view item takes ownership in addSubItem(), and clearSubItems() deletes it.
        auto* item = new CVariablesValueTreeItem (server, child);
        // A new row takes over the suspension, so it cannot load its own children before the
        // release below reaches it.
        if (updatesSuspended)
            item->updatesSuspended = true;

        if (pane != nullptr)
        {
            item->AddListener (pane);
            item->addActionListener (pane);
            auto* childRecord = child.hasProperty ("variable uuid")
                                  ? pane->FindRecordById (juce::Uuid (child["variable uuid"].toString()))
                                  : nullptr;
            // Only values not marked current are read, which saves requests to the debugged
            // machine when rows are merely rebuilt.
            if (childRecord != nullptr && ! childRecord->bValueCurrent && server != nullptr)
            {
                // A local variable is read from the current frame at the stop location, a field
                // from the object that holds it. A local whose read fails stays marked as not
                // current, so it is tried again at the next rebuild.
                if (childRecord->javaLocalProperties.type != valueTypeNone)
                {
                    if (server->GetValueOfLocalVariable (&pane->GetStopLocation(),
                                                         reinterpret_cast<const juce::uint8*> (&pane->GetCurrentFrameID()),
                                                         childRecord))
                        childRecord->bValueCurrent = true;
                }
                else if (record != nullptr)
                {
                    // Fields are read from an object; a field id names none,
                    // and the machine would only answer with an error.
                    auto* holder = record->GetValidID();
                    if (holder != nullptr && holder != &record->javaClassVariableProperties.fieldID)
                        server->GetObjectValues (reinterpret_cast<const juce::uint8*> (holder), childRecord);
                }
            }
            // A field that turned out null has nothing below it to open.
            if (childRecord != nullptr && childRecord->IsNullReference() && child.getNumChildren() > 0)
            {
                child.removeAllChildren (nullptr);
                child.setProperty ("null reference", true, nullptr);
            }
        }
        addSubItem (item);
    }

    // Releases the new sub-items first and then runs a refresh noted meanwhile. An array with
    // elements left over is therefore built twice: the second pass finds several children and goes
    // straight to making rows.
    if (suspendedHere)
        SetUpdatesSuspended (false);
}

//==============================================================================
// Array chunks

void CVariablesValueTreeItem::AddPlaceholder (const juce::Identifier& type, const juce::String& name)
{
    juce::ValueTree placeholder (type);
    placeholder.setProperty ("type", juce::String(), nullptr);
    placeholder.setProperty ("prevent expansion", true, nullptr);
    placeholder.setProperty (type, true, nullptr);
    placeholder.setProperty ("name", name, nullptr);
    // Each placeholder gets a fresh id, so a late message about one that has since been replaced
    // finds no match and changes nothing.
    placeholder.setProperty ("array placeholder ID", juce::Uuid().toString(), nullptr);
    node.appendChild (placeholder, nullptr);

    juce::ValueTree subchild (placeholderSubchildType);
    subchild.setProperty ("type", juce::String(), nullptr);
    subchild.setProperty ("prevent expansion", true, nullptr);
    subchild.setProperty (placeholderSubchildType, true, nullptr);
    placeholder.appendChild (subchild, nullptr);

    // Both flags are lifted only when the subchild is in place, so expansion stays barred while
    // the placeholder is half built.
    subchild.setProperty ("prevent expansion", false, nullptr);
    placeholder.setProperty ("prevent expansion", false, nullptr);
}

void CVariablesValueTreeItem::AddMorePlaceholder()
{
    AddPlaceholder (morePlaceholderType, Translate ("varTree.more"));
}

// Has to follow the "more" placeholder, because the queries rely on that order. With 250 elements
// and 100 shown its text names 150; without a record or server the length counts as 0 and nothing
// is added.
void CVariablesValueTreeItem::AddExpandAllPlaceholder()
{
    auto* server = GetGlobalsServer();
    auto* record = GetVariable();
    const int length = server != nullptr && record != nullptr ? server->GetArrayLength (record) : 0;
    const int shown = GetNumElementsShown();
    if (length <= shown)
        return;
    AddPlaceholder (expandAllPlaceholderType, ExpandAllText (length - shown));
}

void CVariablesValueTreeItem::FollowArrayLength (int length)
{
    // The placeholders name what is left of the array as it is now; the
    // element rows stay unless a placeholder comes or goes.
    const int remaining = length - GetNumElementsShown();
    // Take a chunk size of 100 and 100 rows shown. If the length goes from 250 to 230, both
    // placeholders stay and only the number changes, to 130. If it goes to 180, 80 are left,
    // "more" has to go and the rows are rebuilt.
    if (HasMorePlaceholder() != (remaining > COutputPane::chunkSize) || HasExpandAllPlaceholder() != (remaining > 0))
        UpdateArrayPlaceholders();
    else if (HasExpandAllPlaceholder())
        node.getChild (node.getNumChildren() - 1).setProperty ("name", ExpandAllText (remaining), nullptr);
}

void CVariablesValueTreeItem::RemoveArrayPlaceholders (bool& removedAny)
{
    // Row objects go before their nodes, and both loops run backwards because a removal shifts the
    // indices behind it.
    for (int i = getNumSubItems(); --i >= 0;)
        if (auto* sub = GetSubVariableItem (i); sub != nullptr && sub->IsArrayPlaceholder())
        {
            removeSubItem (i);
            removedAny = true;
        }
    for (int i = node.getNumChildren(); --i >= 0;)
        if (IsArrayPlaceholderNode (node.getChild (i)))
        {
            node.removeChild (i, nullptr);
            removedAny = true;
        }
}

// Returns true if it asked for a rebuild, so that RefreshValues() does not ask for a second one. A
// closed row, or one that is no array, is left alone.
bool CVariablesValueTreeItem::UpdateArrayPlaceholders()
{
    auto* record = GetVariable();
    auto* server = GetGlobalsServer();
    if (! IsExplicitlyOpen() || record == nullptr || ! record->IsArray() || server == nullptr)
        return false;

    bool removed = false;
    // The old placeholders are removed before counting, and new ones then go to the end, behind
    // elements added since.
    RemoveArrayPlaceholders (removed);
    const int length = server->GetArrayLength (record);
    const int shown = GetNumElementsShown();
    if (shown < length)
    {
        // "More" is offered only if it would load less than "expand all". With a chunk size of 100
        // and 250 elements, 100 shown gives both, while 200 shown leaves 50 and gives "expand all"
        // alone.
        if (length - shown > COutputPane::chunkSize)
            AddMorePlaceholder();
        AddExpandAllPlaceholder();
        RefreshSubItems();
        return true;
    }
    // Nothing is left to load, but rows have gone, so the remaining ones still have to be rebuilt.
    if (removed)
    {
        RefreshSubItems();
        return true;
    }
    return false;
}

// Searches this node and then the open rows below it. True means that the placeholder was found,
// even if there was nothing to add, and it ends the search.
bool CVariablesValueTreeItem::ExpandArrayPlaceholder (const juce::String& placeholderID)
{
    if (! HasArrayPlaceholderWithID (placeholderID))
    {
        for (int i = 0; i < getNumSubItems(); ++i)
            if (auto* sub = GetSubVariableItem (i); sub != nullptr && sub->ExpandArrayPlaceholder (placeholderID))
                return true;
        return false;
    }

    auto* record = GetVariable();
    auto* server = GetGlobalsServer();
    const int shown = GetNumElementsShown();
    const int length = record != nullptr && server != nullptr ? server->GetArrayLength (record) : 0;
    if (HasVariablePlaceholder())
        node.removeChild (0, nullptr);
    if (shown >= length)
        return true;

    if (auto* pane = FindOutputPane())
    {
        // Decided before elements are added, since the last child may be a different one
        // afterwards. With a chunk size of 100 and 100 of 250 shown, "more" loads 100 from index
        // 100, and the next step loads the remaining 50.
        const bool all = LastChildIsArrayPlaceholderWithID (placeholderID);
        const int remaining = length - shown;
        pane->AddArrayElements (record, node, shown,
                                all || remaining <= COutputPane::chunkSize ? remaining : COutputPane::chunkSize);
    }
    UpdateArrayPlaceholders();
    return true;
}

//==============================================================================
// Values after a stop

void CVariablesValueTreeItem::RefreshValues()
{
    auto* record = GetVariable();
    auto* server = GetGlobalsServer();
    auto* pane = FindOutputPane();

    // A null array has no elements, not even an "<empty>" row.
    if (record != nullptr && record->IsArray() && server != nullptr && ! record->IsNullReference())
    {
        const int length = server->GetArrayLength (record);
        if (length > 0)
        {
            // Take a chunk size of 100. With 100 shown, growth to 250 keeps the rows and only the
            // placeholders follow. With 30 shown, growth to 40 rebuilds, because 30 is a chunk cut
            // short by the old end. A closed array with none shown waits until it is opened.
            const int shown = GetNumElementsShown();
            // Rows past the end of an array that shrank would keep values it
            // no longer has, and their read would fail for all rows.
            const bool rebuild = (IsExplicitlyOpen() && shown <= 0) || shown > length
                                 || (shown < length && shown % COutputPane::chunkSize != 0);
            if (rebuild)
            {
                clearSubItems();
                node.removeAllChildren (nullptr);
                bool refreshed = false;
                if (pane != nullptr)
                {
                    pane->AddArrayElements (record, node, 0, -1);
                    refreshed = UpdateArrayPlaceholders();
                }
                // UpdateArrayPlaceholders() returns false if all elements are shown or the row is
                // closed; the rows cleared above then have to be built here.
                if (! refreshed)
                    RefreshSubItems();
            }
            else if (shown > 0)
            {
                // Reads all shown elements with one request. The row objects stay, so open rows
                // stay open unless the placeholders change.
                server->GetArrayElements (record, 0, shown);
                if (IsExplicitlyOpen())
                    FollowArrayLength (length);
            }
        }
        else if (! HasVariablePlaceholder())
        {
            // The array has become empty, so its old elements give way to the "<empty>" row. If a
            // variable placeholder is already there, nothing needs to change.
            clearSubItems();
            node.removeAllChildren (nullptr);
            if (pane != nullptr)
                pane->AddVariableNode (node, "<empty>");
        }
    }

    if (! IsExplicitlyOpen())
        return;

    record = GetVariable();
    const bool isArray = record != nullptr && record->IsArray();
    // Removes one dimension: "int[][]" has elements of type "int[]", and "int[]" has elements of
    // type "int".
    const auto elementType = isArray ? record->translatedType.replaceFirstOccurrenceOf ("[]", "") : juce::String();
    for (int i = 0; i < getNumSubItems(); ++i)
    {
        auto* sub = GetSubVariableItem (i);
        if (sub == nullptr)
            continue;
        if (isArray)
            if (auto* element = sub->GetVariable())
                element->translatedType = elementType;
        // Closed rows are skipped, so the work grows with what is open and not with the whole
        // tree.
        if (sub->IsExplicitlyOpen())
            sub->RefreshValues();
    }
}

//==============================================================================
// Painting

juce::String CVariablesValueTreeItem::DisplayValueText (const juce::String& valueText)
{
    // Only the head of the text is looked at, however long the value is.
    auto head = valueText.substring (0, displayedValueLength + 1);
    // One character more than the limit was taken, which tells a text of exactly 500, shown whole,
    // from a longer one, shown as its first 500 and the mark.
    bool cut = head.length() > displayedValueLength;
    const int lineEnd = head.indexOfAnyOf ("\r\n");
    // Only the first line fits a row: "ab", a line break and "cd" give "ab" and the mark. A text
    // that starts with a line break gives the mark alone.
    if (lineEnd >= 0)
    {
        head = head.substring (0, lineEnd);
        cut = true;
    }
    else if (cut)
    {
        head = head.substring (0, displayedValueLength);
    }
    return cut ? head + juce::String::fromUTF8 ("\xe2\x80\xa6") : head;
}

juce::String CVariablesValueTreeItem::GetDisplayedTypeText()
{
    auto* record = GetVariable();
    auto typeText = node["type"].toString();
    if (typeText.isEmpty() && record != nullptr && record->translatedType.isNotEmpty())
    {
        typeText = record->translatedType;
        // Stored in the node so that it is filled in once. The change asks for a repaint from
        // within painting, but the text is not empty at the next one, so this does not repeat.
        node.setProperty ("type", typeText, nullptr);
    }
    // An array known to be null, or not to be known here, has no length to
    // show; its declared type stays.
    if (record != nullptr && record->IsArray() && ! (record->bValueCurrent && record->objectID == 0))
    {
        // A negative length means not known yet. It is asked for here and kept in the record, so
        // later paints need no request. With a length of 3, "int[][]" is shown as "int[3][]".
        if (record->arrayLength < 0)
            if (auto* server = GetGlobalsServer())
                record->arrayLength = server->GetArrayLength (record);
        typeText = typeText.replaceFirstOccurrenceOf ("[]", "[" + juce::String (juce::jmax (0, record->arrayLength)) + "]");
    }
    return typeText;
}

void CVariablesValueTreeItem::paintItem (juce::Graphics& g, int, int height)
{
    auto* view = GetVariablesView();
    if (view == nullptr)
        return;

    juce::Colour colour = ! view->isEnabled() ? DesignerColours::Find (*view, CVariablesTreeView::disabledRowTextColourId)
                        : isSelected()        ? DesignerColours::Find (*view, CVariablesTreeView::selectedRowTextColourId)
                                              : DesignerColours::Find (*view, CVariablesTreeView::rowTextColourId);
    g.setColour (colour);
    g.setFont (15.0f);

    // JUCE paints an item from its own indented origin, while the bars are placed in view
    // coordinates, so the indent is subtracted from each column's position. With an indent of 20
    // and a bar ending at 202, the value starts at 190.
    int depth = 0;
    for (auto* parent = getParentItem(); parent != nullptr; parent = parent->getParentItem())
        ++depth;
    const int indentSize = view->getIndentSize();
    const int indent = ((view->isRootItemVisible() ? 1 : 0) - (view->areOpenCloseButtonsVisible() ? 0 : 1) + depth)
                       * indentSize;

    auto* firstBar = view->GetColumnBar (0);
    auto* secondBar = view->GetColumnBar (1);
    const int firstX = firstBar != nullptr ? firstBar->getX() : 0;
    // The name and type stay the same from stop to stop and most values
    // do: each is drawn from an image of its text, which the view keeps for
    // the rows drawn last.
    auto& texts = view->GetTextImages();
    texts.Draw (g, node["name"].toString(), { 4, 0, firstX - indent - 8, height }, juce::Justification::centredLeft, colour);

    const auto typeText = GetDisplayedTypeText();
    auto* record = GetVariable();
    if (secondBar != nullptr)
        texts.Draw (g, typeText, { secondBar->getRight() - indent + 8, 0, view->GetColumnWidth (2) - 16, height },
                    juce::Justification::centredLeft, colour);

    // A value not marked as current is left blank, so an old one is not taken for the present one.
    if (record != nullptr && record->bValueCurrent && record->valueText.isNotEmpty() && firstBar != nullptr)
        texts.Draw (g, DisplayValueText (record->valueText),
                    { firstBar->getRight() - indent + 8, 0, view->GetColumnWidth (1) - 16, height },
                    juce::Justification::centredLeft, colour);
}

//==============================================================================
// The node's changes

void CVariablesValueTreeItem::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    if (getOwnerView() == nullptr)
        return;
    // Below a closed ancestor the row is not visible, so there is nothing to repaint.
    for (auto* parent = getParentItem(); parent != nullptr; parent = parent->getParentItem())
        if (! parent->isOpen())
            return;
    repaintItem();
}

// A node's listener also hears of changes deeper down, which belong to the rows there, so this and
// the next two callbacks react to direct children only. They update the view's layout; the row
// objects come from RefreshSubItems().
void CVariablesValueTreeItem::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    if (parent == node)
        treeHasChanged();
}

void CVariablesValueTreeItem::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (parent == node)
        treeHasChanged();
}

void CVariablesValueTreeItem::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (parent == node)
        treeHasChanged();
}
