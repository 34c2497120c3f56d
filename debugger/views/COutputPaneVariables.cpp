// The class tab and the locals tab of the output pane: how their trees are
// built from the debugger's records and when values are fetched again.

#include "debugger/views/COutputPane.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "ui/trees/TreeItemNode.h"

namespace
{
    // The server takes ids as bytes. The pointer refers to the caller's own variable and copies
    // nothing, so that variable must live as long as the pointer is used.
    const juce::uint8* IdBytes (const TJdwpID& id)
    {
        return reinterpret_cast<const juce::uint8*> (&id);
    }

    juce::String TypeTextOf (const CJavaVariable& record)
    {
        // The JNI name stands in when a record has no translated type.
        return record.translatedType.isNotEmpty() ? record.translatedType : record.jniName;
    }

    void ConfigureVariablesView (juce::TreeView& view)
    {
        // The root is a bare holder named "root", so its children appear as the top rows.
        view.setRootItemVisible (false);
        view.setDefaultOpenness (false);
        view.setOpenCloseButtonsVisible (true);
        view.setMultiSelectEnabled (false);
    }
}

//==============================================================================
// Records

CJavaVariable* COutputPane::FindVariableById (const juce::OwnedArray<CJavaVariable>& variables, const juce::Uuid& id)
{
    // The search runs depth first: the record, its superclass part, its own fields, then the
    // fields of that part. The result points into the arrays searched and is good only until those
    // records are cleared or replaced.
    for (auto* variable : variables)
    {
        if (variable == nullptr)
            continue;
        if (variable->id == id)
            return variable;
        if (variable->superVariable != nullptr && variable->superVariable->id == id)
            return variable->superVariable.get();
        if (auto* found = FindVariableById (variable->classVars, id))
            return found;
        if (variable->superVariable != nullptr)
            if (auto* found = FindVariableById (variable->superVariable->classVars, id))
                return found;
    }
    return nullptr;
}

CJavaVariable* COutputPane::FindRecordById (const juce::Uuid& id)
{
    // A null id would match a record whose own id is null, so it is turned away first.
    if (id.isNull())
        return nullptr;
    if (auto* found = FindVariableById (localsTab.records, id))
        return found;
    // The superclass record is in no array, so it is compared by itself here and its fields are
    // searched last.
    if (superclassRecord.id == id)
        return &superclassRecord;
    if (auto* found = FindVariableById (classTab.records, id))
        return found;
    return FindVariableById (superclassRecord.classVars, id);
}

bool COutputPane::CompareVariablesForDisplay (const CJavaVariable* a, const CJavaVariable* b)
{
    // "this" comes first, and two entries of that name count as equal, which keeps the ordering
    // valid for the sort. Both pointers must be non-null. The result is, for example, "this",
    // "alpha", "Beta", "beta": the last two tie without case, and the capital B has the lower
    // code.
    const bool aThis = a->fieldName == "this", bThis = b->fieldName == "this";
    if (aThis || bThis)
        return aThis && ! bThis;
    const int ignoringCase = a->fieldName.compareIgnoreCase (b->fieldName);
    if (ignoringCase != 0)
        return ignoringCase < 0;
    return a->fieldName.compare (b->fieldName) < 0;
}

void COutputPane::SortForDisplay (juce::OwnedArray<CJavaVariable>& records)
{
    // Null entries go last; they are skipped when nodes are made.
    std::stable_sort (records.begin(), records.end(), [] (const CJavaVariable* a, const CJavaVariable* b)
    {
        // Two null entries compare as equal, since a sort needs an ordering in which neither comes
        // before the other.
        if (a == nullptr || b == nullptr)
            return a != nullptr && b == nullptr;
        return CompareVariablesForDisplay (a, b);
    });
}

juce::ValueTree COutputPane::MakeRecordNode (const juce::String& name, const CJavaVariable& record)
{
    auto node = CreateTreeItemNode (name);
    node.setProperty ("type", TypeTextOf (record), nullptr);
    // The node carries the record's id as text and no pointer, so it keeps no record alive.
    // FindRecordById turns such an id back into a record.
    node.setProperty ("variable uuid", record.id.toString(), nullptr);
    return node;
}

void COutputPane::ClearVariablesTree (VariablesTree& tree)
{
    // A TreeView does not own its root item, so it must let go of the item before the item is
    // deleted. The records are left in place.
    if (tree.view != nullptr)
        tree.view->setRootItem (nullptr);
    tree.root.reset();
}

void COutputPane::DeleteVariableItems (VariablesTree& tree)
{
    tree.records.clear();
}

//==============================================================================
// Nodes

void COutputPane::AddVariableNode (juce::ValueTree parent, const juce::String& name)
{
    auto node = CreateTreeItemNode (name.isNotEmpty() ? name : juce::String ("variable placeholder"));
    node.setProperty ("type", juce::String(), nullptr);
    // Expansion is held back while the node is appended and released afterwards. A ValueTree is a
    // handle to shared data, so the later change also reaches the node now under the parent.
    node.setProperty ("prevent expansion", true, nullptr);
    node.setProperty ("variable placeholder", true, nullptr);
    parent.appendChild (node, nullptr);
    node.setProperty ("prevent expansion", false, nullptr);
}

bool COutputPane::IsExpandableClass (const TJdwpID& referenceTypeID)
{
    auto* server = GetGlobalsServer();
    if (server == nullptr || referenceTypeID == 0)
        return false;
    // A class without fields of its own can still be opened when it inherits from something other
    // than Object, as the superclass then gets a row. A zero id names no class and has been
    // answered with false above.
    return server->GetClassFields (IdBytes (referenceTypeID)) > 0
           || server->HasSuperclassBesidesObject (IdBytes (referenceTypeID));
}

namespace
{
    // A record's row gets one placeholder child when it can be opened.
    void AddPlaceholderIfExpandable (COutputPane& pane, juce::ValueTree node, const CJavaVariable& record)
    {
        if (record.IsNullReference())
        {
            // A null reference gets a mark instead of a child. FollowReferenceValues removes the
            // mark and adds the child once the reference holds an object.
            node.setProperty ("null reference", true, nullptr);
            return;
        }
        if (record.IsArray())
            pane.AddVariableNode (node, "<empty>");
        else if (pane.IsExpandableClass (record.referenceTypeID))
            pane.AddVariableNode (node, {});
    }
}

void COutputPane::AddFieldNodes (juce::ValueTree node, CJavaVariable* record)
{
    if (record == nullptr)
        return;

    // The superclass part is the first row, ahead of the fields, and its type is shown in brackets
    // as its name.
    if (auto* super = record->superVariable.get(); super != nullptr && super->jniName.isNotEmpty())
    {
        const auto superType = TypeTextOf (*super);
        auto superNode = MakeRecordNode ("[" + superType + "]", *super);
        superNode.setProperty ("type", superType, nullptr);
        superNode.setProperty ("superclass", true, nullptr);
        node.appendChild (superNode, nullptr);
        // An object and its superclass part share one id. Without it the inherited fields would
        // have no object to be read from.
        if (super->GetValidID() == nullptr)
            if (auto* valid = record->GetValidID())
                super->objectID = *valid;
        if (IsExpandableClass (super->referenceTypeID))
            AddVariableNode (superNode, {});
    }

    // This reorders the records themselves, so a position in classVars from before the call may
    // now hold another field.
    SortForDisplay (record->classVars);
    for (auto* field : record->classVars)
    {
        if (field == nullptr || field->fieldName.isEmpty())
            continue;
        auto fieldNode = MakeRecordNode (field->fieldName, *field);
        node.appendChild (fieldNode, nullptr);
        AddPlaceholderIfExpandable (*this, fieldNode, *field);
    }
}

void COutputPane::AddArrayElements (CJavaVariable* record, juce::ValueTree node, int first, int count)
{
    auto* server = GetGlobalsServer();
    if (record == nullptr || server == nullptr)
        return;
    // A start below 1 begins the array again, so the old rows go, the "<empty>" placeholder among
    // them. A higher start adds to the rows already there.
    if (first < 1)
        node.removeAllChildren (nullptr);

    // The array may belong to either tree, so both are held still. The suspension is lifted at the
    // end of the method, and a return added in between would leave them suspended.
    for (auto* tree : { &classTab, &localsTab })
        if (tree->root != nullptr)
            tree->root->SetUpdatesSuspended (true);

    // The old element records go before the server is asked to fill the array again. A count below
    // 1 asks for chunkSize elements.
    if (first < 1)
        record->classVars.clear();
    server->GetObjectFields (record, true, first, count < 1 ? chunkSize : count);
    const juce::uint8* elementType = server->GetArrayElementTypeID (record);
    TJdwpID elementClass = 0;
    if (elementType != nullptr)
        std::memcpy (&elementClass, elementType, sizeof (elementClass));

    // The row's number is the element's position in the records. With first = 100 the loop makes
    // "[100]" and onwards and leaves the earlier rows alone; a negative start counts as 0.
    for (int i = juce::jmax (0, first); i < record->classVars.size(); ++i)
    {
        auto* element = record->classVars[i];
        if (element == nullptr)
            continue;
        // An element without a type of its own takes the array's element type, which the
        // placeholder test below needs to tell whether the row can be opened. A type already set
        // is kept.
        if (elementClass != 0 && element->referenceTypeID == 0)
            element->referenceTypeID = elementClass;
        auto elementNode = CreateTreeItemNode ("[" + juce::String (i) + "]");
        elementNode.setProperty ("variable uuid", element->id.toString(), nullptr);
        node.appendChild (elementNode, nullptr);
        AddPlaceholderIfExpandable (*this, elementNode, *element);
    }

    for (auto* tree : { &classTab, &localsTab })
        if (tree->root != nullptr)
            tree->root->SetUpdatesSuspended (false);
}

CVariablesValueTreeItem* COutputPane::MakeTreeItem (juce::ValueTree node)
{
    // The caller must take over the new item, by making it the root or by adding it under a
    // parent, which then owns it. The pane listens in two ways: expansions reach
    // VariableItemExpanded and action messages reach actionListenerCallback.
    auto* item = new CVariablesValueTreeItem (GetGlobalsServer(), node);
    item->AddListener (this);
    item->addActionListener (this);
    return item;
}

void COutputPane::InstallRecordsAndRoot (VariablesTree& tree, const juce::OwnedArray<CJavaVariable>& list)
{
    // The caller must have cleared the old tree and made the view before this. The records are
    // copied because the list belongs to the server or ends with the caller; null entries are
    // dropped on the way.
    DeleteVariableItems (tree);
    for (auto* record : list)
        if (record != nullptr)
            tree.records.add (new CJavaVariable())->CopyFrom (*record);

    ConfigureVariablesView (*tree.view);
    tree.root.reset (MakeTreeItem (CreateTreeItemNode ("root")));
    tree.view->setRootItem (tree.root.get());
}

//==============================================================================
// The class tab

CVariablesValueTreeItem* COutputPane::AddVariableItem (CJavaVariable* record, CVariablesValueTreeItem* parent)
{
    if (record == nullptr || parent == nullptr)
        return nullptr;
    auto node = MakeRecordNode (record->fieldName, *record);
    auto* item = MakeTreeItem (node);
    item->setOpen (false);
    // The row is put into the item tree and its node into the data tree, in the same order in
    // both.
    parent->addSubItem (item);
    parent->GetNode().appendChild (node, nullptr);
    AddPlaceholderIfExpandable (*this, node, *record);
    return item;
}

void COutputPane::BuildClassTab (const juce::String& className)
{
    if (classTab.view != nullptr)
        ClearVariablesTree (classTab);
    else
        CreateClassTabView();
    // The view stays hidden until ShowOnly picks it, and disabled until a stop enables it.
    classTab.view->setVisible (false);
    classTab.view->setEnabled (false);

    auto* server = GetGlobalsServer();
    auto* list = server != nullptr ? server->GetSourceTabClassVariables (className) : nullptr;
    // The view is left without a root here. The code that works on the class tree tests for that.
    if (list == nullptr)
        return;

    // The server's list is sorted in place before it is copied, so the records and their rows
    // follow the same order.
    SortForDisplay (*list);
    InstallRecordsAndRoot (classTab, *list);

    superclassRecord.Clear();
    if (server->FillClassVariable (className, &superclassRecord, true))
    {
        auto superNode = MakeRecordNode ("[" + superclassRecord.fieldName + "]", superclassRecord);
        superNode.setProperty ("superclass", true, nullptr);
        auto* item = MakeTreeItem (superNode);
        classTab.root->addSubItem (item);
        classTab.root->GetNode().appendChild (superNode, nullptr);
        item->setOpen (false);
        // A JNI name such as "Ljava/util/List;" starts with L and names a class. The row can then
        // be opened even while the reference type id is 0, for which IsExpandableClass answers
        // false.
        if (IsExpandableClass (superclassRecord.referenceTypeID) || superclassRecord.jniName.startsWithChar ('L'))
            AddVariableNode (superNode, {});
    }

    // These rows follow the superclass row, which was added first.
    for (auto* record : classTab.records)
        AddVariableItem (record, classTab.root.get());
}

void COutputPane::RefreshClassValues (CVariablesValueTreeItem* item, const TJdwpID* objectID,
                                      const juce::OwnedArray<CJavaVariable>& records)
{
    auto* server = GetGlobalsServer();
    if (item == nullptr || server == nullptr)
        return;

    if (objectID == nullptr || *objectID == 0)
    {
        // Fields are no locals of any frame: without the object there is
        // nothing to read them from.
        MarkValuesUnavailable (item);
        return;
    }

    // All fields of one object in one request.
    server->RetrieveObjectValues (IdBytes (*objectID), const_cast<juce::OwnedArray<CJavaVariable>*> (&records), false);

    for (int i = 0; i < item->getNumSubItems(); ++i)
    {
        auto* sub = item->GetSubVariableItem (i);
        auto* record = sub != nullptr ? sub->GetVariable() : nullptr;
        if (record == nullptr || sub->getNumSubItems() == 0)
            continue;
        if ((bool) sub->GetNode()["variable placeholder"])
            continue;
        // A single placeholder child means the row's contents were not built yet, so nothing below
        // it is read. An array that has elements by now is the exception and has its sub-items
        // refreshed.
        if (sub->getNumSubItems() == 1)
            if (auto* only = sub->GetSubVariableItem (0); only != nullptr && (bool) only->GetNode()["variable placeholder"])
            {
                if (record->IsArray() && server->GetArrayLength (record) > 0)
                    sub->RefreshSubItems();
                continue;
            }
        // Inherited fields are read from the same object, so the superclass part passes the
        // current id on. A field's children are read from the object that the field refers to; if
        // that id is 0, the call marks them unavailable.
        const bool superPart = (bool) sub->GetNode()["superclass"];
        RefreshClassValues (sub, superPart ? objectID : &record->objectID, record->classVars);
    }
}

void COutputPane::VariableItemExpanded (CVariablesValueTreeItem*, bool)
{
    auto* server = GetGlobalsServer();
    // Whichever row was opened, the whole class tree is read again, since the new rows have no
    // values yet. Expansions in the locals tab, or while the program runs, are left out.
    if (server != nullptr && server->IsDebuggeeStopped() && currentTab == classTabIndex)
    {
        RefreshClassValues (classTab.root.get(), &classObjectAtStop, classTab.records);
        if (classObjectAtStop != 0)
            FollowReferenceValues (classTab.root.get());
    }
}

TJdwpID COutputPane::FindModuleObjectAtStop()
{
    if (classTab.objectID != 0)
        return classTab.objectID;

    // Before the instance is caught, a stop in one of the module's own
    // methods (or one it inherits) runs on a module object: its fields are
    // read through that frame's "this". Nested classes, lambdas' own classes
    // and static methods run on no module object.
    auto* server = GetGlobalsServer();
    auto* debugComm = server != nullptr ? server->GetDebugComm() : nullptr;
    if (debugComm == nullptr || currentFrameID == 0)
        return 0;
    // The type may have been unknown when the session started, so it is looked up again and kept
    // once found.
    if (classTab.referenceTypeID == 0)
        if (auto* referenceType = server->GetSourceTabRefTypeID (0))
            std::memcpy (&classTab.referenceTypeID, referenceType, sizeof (classTab.referenceTypeID));

    TJdwpID self = 0, selfType = 0;
    // The calls depend on each other from left to right: the first gives the object, the second
    // its type. The type must be exactly the module's class, so a stop in a method of a nested
    // class gives 0, as does a static method, whose "this" is 0.
    if (classTab.referenceTypeID == 0 || ! debugComm->GetThisObject (stopLocation.threadID, currentFrameID, self)
        || self == 0 || ! debugComm->GetReferenceIDFromObjectID (self, selfType) || selfType != classTab.referenceTypeID)
        return 0;
    return self;
}

void COutputPane::MarkValuesUnavailable (CVariablesValueTreeItem* item)
{
    if (item == nullptr)
        return;
    for (int i = 0; i < item->getNumSubItems(); ++i)
        if (auto* sub = item->GetSubVariableItem (i))
        {
            // A superclass part has no value of its own, here or elsewhere.
            if (auto* record = sub->GetVariable(); record != nullptr && ! (bool) sub->GetNode()["superclass"])
            {
                record->valueText = Translate ("classTab.noModuleObject");
                // The text counts as this stop's value until the next stop marks the records
                // stale.
                record->bValueCurrent = true;
                // An object of another stop says nothing about this one.
                record->objectID = 0;
                // No array has a length of -1, so the length from another stop is not mistaken for
                // a known one.
                record->arrayLength = -1;
            }
            // The rows below are marked too, including those under a superclass part, which itself
            // was passed over.
            MarkValuesUnavailable (sub);
        }
}

void COutputPane::FollowReferenceValues (CVariablesValueTreeItem* item)
{
    if (item == nullptr)
        return;
    for (int i = 0; i < item->getNumSubItems(); ++i)
    {
        auto* sub = item->GetSubVariableItem (i);
        auto* record = sub != nullptr ? sub->GetVariable() : nullptr;
        // A superclass part, or a row without a record, has no reference to follow, but rows below
        // it may. A null item is passed on as well and returns at once.
        if (record == nullptr || (bool) sub->GetNode()["superclass"])
        {
            FollowReferenceValues (sub);
            continue;
        }

        auto node = sub->GetNode();
        if (record->IsNullReference())
        {
            // Closed first: a closing array would put its "<empty>" row back.
            sub->setOpen (false);
            sub->clearSubItems();
            node.removeAllChildren (nullptr);
            node.setProperty ("null reference", true, nullptr);
            continue;
        }
        // The reference was null at an earlier look and now holds an object. The value must be
        // current, so that an id left from another stop does not make the row expandable.
        if ((bool) node["null reference"] && record->bValueCurrent && record->objectID != 0)
        {
            node.removeProperty ("null reference", nullptr);
            // Children that are already there are kept, so the row does not get a second
            // placeholder.
            if (node.getNumChildren() == 0)
                AddPlaceholderIfExpandable (*this, node, *record);
        }
        FollowReferenceValues (sub);
    }
}

//==============================================================================
// The locals tab

void COutputPane::BuildLocalsTree (const TDebugLocation& location)
{
    stopLocation = location;
    // TitleBarTabSelected compares this with the next stop to decide whether the tree still fits
    // the method.
    localsLocation = location;
    if (localsTab.view != nullptr)
        ClearVariablesTree (localsTab);
    else
        CreateLocalsTabView();
    localsTab.view->setVisible (false);

    auto* server = GetGlobalsServer();
    juce::OwnedArray<CJavaVariable> list;
    // On failure the view stays without a root, which makes the next selection of the tab at a
    // stop try the build again.
    if (server == nullptr || ! server->GetLocalVariables (&location, &list, false))
        return;

    // Sorting comes before the copy, so the rows made below are in display order.
    SortForDisplay (list);
    InstallRecordsAndRoot (localsTab, list);

    for (auto* record : localsTab.records)
    {
        auto node = MakeRecordNode (record->fieldName, *record);
        auto* item = MakeTreeItem (node);
        node.setProperty ("needs vars looked up", true, nullptr);
        localsTab.root->addSubItem (item);
        localsTab.root->GetNode().appendChild (node, nullptr);
        AddPlaceholderIfExpandable (*this, node, *record);
        item->setOpen (false);
    }

    localsTab.root->SetUpdatesSuspended (false);
    resized();
}

void COutputPane::MarkOutOfScope (CVariablesValueTreeItem* item)
{
    auto* server = GetGlobalsServer();
    if (item == nullptr || server == nullptr)
        return;

    // The root item has no record, so this is null for the top rows. Further down it is the record
    // whose object holds the fields.
    auto* parentRecord = item->GetVariable();
    auto inScope = [this] (const CJavaVariable& record)
    {
        // The range includes its start and excludes its end. With a first index of 4 and a length
        // of 10, a local is in scope at 4 to 13 and out of scope at 14.
        const auto& slot = record.javaLocalProperties;
        return stopLocation.codeIndex >= slot.firstVisibleCodeIndex
               && stopLocation.codeIndex < slot.firstVisibleCodeIndex + slot.visibleLength;
    };

    // The locals in scope are read from the frame in one exchange; when that
    // fails each is asked for on its own below.
    juce::Array<CJavaVariable*> frameLocals;
    for (int i = 0; i < item->getNumSubItems(); ++i)
        if (auto* sub = item->GetSubVariableItem (i))
            if (auto* record = sub->GetVariable(); record != nullptr && record->javaLocalProperties.type != valueTypeNone
                                                   && inScope (*record))
                frameLocals.add (record);
    auto* debugComm = server->GetDebugComm();
    // A single local gains nothing from a joint request, so that takes two or more. currentFrameID
    // must belong to this stop.
    const bool framePrefetched = frameLocals.size() > 1 && debugComm != nullptr
                                 && debugComm->GetValuesOfLocalVariables (stopLocation, &currentFrameID, frameLocals);

    for (int i = 0; i < item->getNumSubItems(); ++i)
    {
        auto* sub = item->GetSubVariableItem (i);
        auto* record = sub != nullptr ? sub->GetVariable() : nullptr;
        if (record == nullptr)
            continue;

        const bool isLocal = record->javaLocalProperties.type != valueTypeNone;
        // The frame is not asked for a local outside its range. The note replaces its old value,
        // and the rows below it are not visited.
        if (isLocal && ! inScope (*record))
        {
            record->valueText = Translate ("local.outOfScope");
            record->bValueCurrent = true;
            continue;
        }

        // A local is read from the frame, a field under it from its object;
        // array elements are read with their array (RefreshValues).
        bool prefetched = framePrefetched && isLocal;
        auto fetch = [&]
        {
            // The first call takes the value that the joint request has already read and clears
            // the flag, so a second call really asks the frame.
            if (std::exchange (prefetched, false))
                return true;
            if (isLocal)
                return server->GetValueOfLocalVariable (&stopLocation, IdBytes (currentFrameID), record);
            if (record->isArrayElement)
                return true;
            // A field whose parent has no valid object cannot be read. The fetch then fails, and
            // the row and those below it are passed over.
            auto* holder = parentRecord != nullptr ? parentRecord->GetValidID() : nullptr;
            return holder != nullptr && server->GetObjectValues (IdBytes (*holder), record);
        };
        if (! fetch())
            continue;
        record->bValueCurrent = true;
        // The superclass part gets the id of the object just read, so that inherited fields can be
        // read from it.
        if (record->superVariable != nullptr && record->superVariable->GetValidID() == nullptr)
            if (auto* valid = record->GetValidID())
                record->superVariable->objectID = *valid;
        // A value that should show text but came back empty is asked for once more. If it is still
        // empty, it stays so.
        if (record->valueText.isEmpty() && record->ShowsValueText())
            fetch();
        // This comes after the fetch, since the fields below are read from the object whose id the
        // fetch gave.
        MarkOutOfScope (sub);
    }
    localsNeedRefresh = false;
}

void COutputPane::RefreshLocalValues()
{
    // The records are filled first, then the rows refresh their values, and last the references
    // are followed, which relies on the object ids and current marks set before. Without a root
    // the first call returns at once and the rest is skipped.
    MarkOutOfScope (localsTab.root.get());
    if (localsTab.root != nullptr)
    {
        localsTab.root->RefreshValues();
        FollowReferenceValues (localsTab.root.get());
    }
}
