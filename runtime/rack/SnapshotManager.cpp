/*
 * Keeps the rack's list of variations, each with a name, a saved state of the modules and a
 * control component, and recalls them on request. Saving collects the modules' states into one
 * tree; loading finds each module by its id and restores it. Recalls from the menu, from callers
 * and from a control's change message all end in LoadVariation, which passes itself to the message
 * thread when needed. Edits that can be undone hand a SnapshotUndo to the rack's undo manager, and
 * undo and redo then use the same list methods without recording again.
 */
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/HostMainServices.h"
#include "runtime/rack/JavaModule.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "platform/TranslationTable.h"
#include "platform/ValueTreeReader.h"

namespace
{
const juce::Identifier numSnapsKey ("num-snaps"), activeSnapshotKey ("active-snapshot"), nameKey ("name"),
                       idKey ("id"), numModuleKey ("numModule"), moduleIdKey ("module-id");

bool OnTheMessageThread()
{
    // Asking without creating matters here: when no message manager exists, the answer is simply
    // no, and none is made on the wrong thread.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread();
}

void LogVariationLine (const juce::String& text)
{
    // Without a current logger the line is dropped.
    if (auto* logger = juce::Logger::getCurrentLogger())
        logger->writeToLog (text);
}
}

//==============================================================================
SnapShotComponent::SnapShotComponent (OmbrixObjects* record)
    : OmbrixComponent (record, nullptr)
{
    // The name carries the component's id, so code that gives it another id must set the name
    // again, as LoadFromPreset does.
    SetName ("Snap-" + juce::String (componentID));
}

SnapShotComponent::~SnapShotComponent()
{
    removeAllChangeListeners();
}

void SnapShotComponent::Trigger()
{
    // The broadcaster posts only while someone listens.
    sendChangeMessage();
}

// Any value other than zero asks for a recall; zero, such as a button let go, does nothing. The
// request is set before the message is sent, because the listener looks at it to tell a recall
// from a repaint.
void SnapShotComponent::SetValue (double value, bool, bool)
{
    if (value != 0.0)
    {
        recallRequested = true;
        Trigger();
    }
}

void SnapShotComponent::RepaintThreadSafe (juce::Rectangle<int>&, bool)
{
    // This sends the message without a recall request: listeners can refresh themselves, but the
    // manager loads nothing.
    Trigger();
}

void SnapShotComponent::SetNormalizedValueThreadSafe (double proportion, bool, bool, bool)
{
    // Only exactly 1.0 recalls. A control swept through 0.5 or 0.99 does not load the variation on
    // its way.
    if (proportion == 1.0)
    {
        recallRequested = true;
        Trigger();
    }
}

//==============================================================================
SnapshotUndo::SnapshotUndo (SnapshotManager& owner, int actionKind, const Variation& was, const Variation& becomes,
                            int wasIndex, int becomesIndex)
    : manager (owner), kind (actionKind), before (was), beforeIndex (wasIndex), after (becomes),
      afterIndex (becomesIndex),
      reloadAfter (wasIndex == owner.GetCurrentIndex() || becomesIndex == owner.GetCurrentIndex())
{
}

// For additions and removals one variation and one index serve both directions. The delegated
// constructor compares the index with the manager's current one at this moment, so callers build
// the step after making a new variation current and before a removal shifts the index.
SnapshotUndo::SnapshotUndo (SnapshotManager& owner, int actionKind, const Variation& variation, int index)
    : SnapshotUndo (owner, actionKind, variation, variation, index, index)
{
}

bool SnapshotUndo::perform()
{
    // Whoever recorded the step makes the change to the list directly, so the first call from the
    // undo manager is swallowed.
    if (std::exchange (skipFirstPerform, false))
        return true;

    if (kind == added)
    {
        manager.InsertVariation (before, afterIndex);
        if (reloadAfter)
            manager.LoadVariation (afterIndex);
    }
    else if (kind == removed)
    {
        // The false keeps the redo from recording a further step while the undo manager is running
        // this one.
        manager.DeleteVariation (beforeIndex, false);
    }
    else if (beforeIndex == afterIndex)
    {
        // Equal indices mean a rename or an overwrite, so the entry is replaced in place.
        // Different indices mean a move.
        manager.ReplaceVariation (beforeIndex, after);
    }
    else
    {
        manager.MoveVariation (before.name, afterIndex, false, false);
        if (reloadAfter)
            manager.LoadVariation (afterIndex);
    }
    return true;
}

bool SnapshotUndo::undo()
{
    // Mirrors perform with before and after exchanged. The step's own copy of the variation keeps
    // its component alive while it is off the list, so the control comes back as the same object
    // with the same id.
    if (kind == added)
    {
        manager.DeleteVariation (afterIndex, false);
    }
    else if (kind == removed)
    {
        manager.InsertVariation (after, beforeIndex);
        if (reloadAfter)
            manager.LoadVariation (beforeIndex);
    }
    else if (beforeIndex == afterIndex)
    {
        manager.ReplaceVariation (afterIndex, before);
    }
    else
    {
        manager.MoveVariation (after.name, beforeIndex, false, false);
        if (reloadAfter)
            manager.LoadVariation (beforeIndex);
    }
    return true;
}

//==============================================================================
SnapshotManager::SnapshotManager (OmbrixObjects* globals, CabinetMgr& owner)
    : record (globals), rack (owner)
{
}

SnapshotManager::~SnapshotManager()
{
    // The manager dialog goes first: it listens to the variations' components.
    showManageDialog = nullptr;
    // A load still waiting for the message thread must not run on a manager that is being
    // destroyed.
    cancelPendingUpdate();
    // Copies of a variation, for instance in undo steps, may keep its component alive beyond this
    // list, so the manager stops listening before it lets go.
    for (auto& variation : variations)
        if (variation.component != nullptr)
            variation.component->removeChangeListener (this);
    variations.clear();
    confirmDialog.reset();
    nameDialog.reset();
}

std::shared_ptr<SnapShotComponent> SnapshotManager::MakeComponent()
{
    // Each copy of a variation shares this one component, and the manager hears its change
    // messages from the start.
    auto component = std::make_shared<SnapShotComponent> (record);
    component->addChangeListener (this);
    return component;
}

void SnapshotManager::AttachToIOModule (const Variation& variation)
{
    // The module lists the control without owning it: the variation's
    // copies do.
    if (auto* io = rack.GetIOModule(); io != nullptr && variation.component != nullptr)
        io->AddBorrowedComponent (*variation.component);
}

void SnapshotManager::DetachFromIOModule (const Variation& variation)
{
    if (auto* io = rack.GetIOModule(); io != nullptr && variation.component != nullptr)
        io->RemoveOmbrixComponent (variation.component.get());
}

void SnapshotManager::BeginTransaction (const char* name)
{
    rack.GetUndoManager().beginNewTransaction (Translate (name));
}

// Stores the modules' present state under the trimmed name. A new name gets a new component and
// becomes the last entry; a known name keeps its place and its component, so whatever refers to
// that control stays valid. An empty name is refused before anything has changed.
bool SnapshotManager::SaveVariation (const juce::String& requestedName)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto name = requestedName.trim();
    if (name.isEmpty())
        return false;

    const int existing = FindVariationIndex (name);
    // The flag is cleared near the end of this method. There is no return in between, and one
    // added there would leave the rack marked as saving.
    rack.savingVariation = true;
    const int moduleCount = rack.CountModules (true);

    Variation variation;
    variation.name = name;
    variation.state = juce::ValueTree ("snapshot");
    if (existing < 0)
    {
        variation.component = MakeComponent();
        AttachToIOModule (variation);
    }
    else
        variation.component = variations.getReference (existing).component;
    variation.component->SetDisplayName (name);
    variation.state.setProperty (numModuleKey, moduleCount, nullptr);

    for (int j = 0; j < moduleCount; ++j)
    {
        auto* module = dynamic_cast<JavaModule*> (rack.GetModuleAtIndex (j));
        if (module == nullptr || ! module->SavesState())
            continue;
        // The number is the module's place in the rack, so skipped modules leave gaps: if the
        // second of three saves no state, the children are mod_0 and mod_2 while the stored count
        // is 3.
        juce::ValueTree child ("mod_" + juce::String (j));
        variation.state.appendChild (child, nullptr);
        module->SaveState (child);
        // Loading finds the module by this id and not by the child's number, so the state still
        // reaches it after modules were moved.
        child.setProperty (moduleIdKey, module->GetModuleIDText(), nullptr);
    }

    BeginTransaction ("Add Variation");
    if (existing < 0)
    {
        variations.add (variation);
        // This is set before the step is built, so the step notes that its variation is the
        // current one and a redo loads it again.
        currentIndex = variations.size() - 1;
        rack.GetUndoManager().perform (new SnapshotUndo (*this, SnapshotUndo::added, variation, currentIndex));
    }
    else
    {
        currentIndex = existing;
        // The old entry goes into the step before the list is overwritten; in the other order undo
        // would bring back the new state.
        rack.GetUndoManager().perform (new SnapshotUndo (*this, SnapshotUndo::changed, variations[existing], variation,
                                                         existing, existing));
        variations.set (existing, variation);
    }
    rack.savingVariation = false;
    NotifyModules (true);
    return true;
}

// Restores the stored modules and makes the variation current. Called from another thread it only
// leaves the index for later, so true then means accepted, not loaded.
bool SnapshotManager::LoadVariation (int index)
{
    if (! juce::isPositiveAndBelow (index, variations.size()))
        return false;

    if (! OnTheMessageThread())
    {
        // The newest request wins; the message thread loads it.
        pendingLoadIndex = index;
        triggerAsyncUpdate();
        return true;
    }

    rack.SetTooltipsSuspended (true);
    // A copy is used, so the state tree stays alive even if restoring a module leads to a change
    // of the list.
    const auto variation = variations[index];
    rack.loadingVariation = true;

    const int stored = variation.state.getProperty (numModuleKey, 0);
    for (int i = 0; i < stored; ++i)
    {
        // The stored count covers modules that saved nothing, so it can exceed the number of
        // children. With a count of 3 and two children, index 2 gives an invalid tree and is
        // skipped.
        auto child = variation.state.getChild (i);
        if (! child.isValid())
            continue;
        auto* module = dynamic_cast<JavaModule*> (rack.FindModuleByID (child.getProperty (moduleIdKey).toString()));
        // A module that has left the rack since the variation was saved is passed over, and
        // modules the variation does not mention keep their settings.
        if (module != nullptr)
            module->RestoreState (child);
    }

    rack.SetTooltipsSuspended (false);
    currentIndex = index;
    rack.loadingVariation = false;
    // Loading picks a variation without editing the list, so the preset is not marked as changed.
    NotifyModules (false);
    return true;
}

void SnapshotManager::handleAsyncUpdate()
{
    // Swapping in -1 uses a request up exactly once. LoadVariation checks the range again, as the
    // list may have become shorter while the request waited.
    const int index = pendingLoadIndex.exchange (-1);
    if (index >= 0)
        LoadVariation (index);
}

bool SnapshotManager::LoadVariationByName (const juce::String& name)
{
    const int index = FindVariationIndex (name);
    return index >= 0 && LoadVariation (index);
}

bool SnapshotManager::DeleteVariation (int index, bool withUndo)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! juce::isPositiveAndBelow (index, variations.size()))
        return false;
    // The step is recorded before the removal because it copies the entry and compares its index
    // with the current one; both are different afterwards.
    if (withUndo)
    {
        BeginTransaction ("Remove Variation");
        rack.GetUndoManager().perform (new SnapshotUndo (*this, SnapshotUndo::removed, variations[index], index));
    }
    RemoveAt (index, withUndo);
    return true;
}

bool SnapshotManager::DeleteVariationByName (const juce::String& name, bool beginTransaction)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int index = FindVariationIndex (name);
    if (index < 0)
        return false;
    // A caller that removes several variations passes false after opening a transaction itself, so
    // one undo brings them all back.
    if (beginTransaction)
        BeginTransaction ("Remove Variation");
    // The step is always recorded, so that several removals make one step.
    rack.GetUndoManager().perform (new SnapshotUndo (*this, SnapshotUndo::removed, variations[index], index));
    RemoveAt (index, true);
    return true;
}

void SnapshotManager::RemoveAt (int index, bool mappingWithUndo)
{
    // Holding the component here keeps it alive until the end of the method, although the list's
    // entry goes away in between.
    const auto component = variations.getReference (index).component;
    const auto id = variations.getReference (index).GetComponentID();
    // Learning is stopped first when this control is its target, so that no mapping is made to a
    // control that is leaving. The hooks are optional and are tested before use.
    if (mappingHooks.isLearning && mappingHooks.learnTargetID && mappingHooks.stopLearning
        && mappingHooks.isLearning() && mappingHooks.learnTargetID() == id)
        mappingHooks.stopLearning();
    if (id != 0 && component != nullptr && mappingHooks.unlearnControl)
        mappingHooks.unlearnControl (*component, mappingWithUndo);
    DetachFromIOModule (variations.getReference (index));

    variations.remove (index);

    // The current variation follows its place; when it was the one removed,
    // the one before it is loaded (the first only becomes current).
    const int old = currentIndex;
    if (old >= index)
        currentIndex = old - 1;
    if (currentIndex < 0 && ! variations.isEmpty())
        currentIndex = 0;
    if (old == index && currentIndex > 0)
        LoadVariation (currentIndex);
    NotifyModules (true);
}

// Refuses a name that is already in the list, which includes the variation's present name. The
// component and state are shared by the old and new entries; only the name differs.
bool SnapshotManager::RenameVariation (const juce::String& oldName, const juce::String& newName)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (FindVariationIndex (newName) >= 0)
        return false;
    const int index = FindVariationIndex (oldName);
    if (index < 0)
        return false;
    const auto before = variations[index];
    auto after = before;
    after.name = newName;
    BeginTransaction ("Rename Variation");
    rack.GetUndoManager().perform (new SnapshotUndo (*this, SnapshotUndo::changed, before, after, index, index));
    variations.set (index, after);
    if (after.component != nullptr)
        after.component->SetDisplayName (newName);
    NotifyModules (true);
    return true;
}

void SnapshotManager::MoveVariation (const juce::String& name, int newIndex, bool withUndo, bool beginTransaction)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const int from = IndexOfVariation (name);
    // The current variation is remembered by name because moving any entry can shift its index.
    // With A, B, C and B current, moving A to the end makes B's index 0.
    const auto currentName = GetVariationName (currentIndex);
    if (from < 0 || from == newIndex)
        return;
    if (withUndo)
    {
        if (beginTransaction)
            BeginTransaction ("Move Variation");
        // Both sides of the step hold the same entry; the two different indices are what tells it
        // to move and not to replace.
        rack.GetUndoManager().perform (new SnapshotUndo (*this, SnapshotUndo::changed, variations[from],
                                                         variations[from], from, newIndex));
    }
    const int last = variations.size() - 1;
    // A negative index or one past the end means the last place: with four variations, 9 becomes
    // 3.
    variations.move (from, (newIndex < 0 || newIndex > last) ? last : newIndex);
    if (currentName.isNotEmpty())
        currentIndex = IndexOfVariation (currentName);
    NotifyModules (true);
}

void SnapshotManager::InsertVariation (const Variation& variation, int index)
{
    // An index equal to the size appends. That is the case when the removal of the last of three
    // is undone: index 2 meets a list of two, and the variation returns to its old place.
    if (index < 0 || index >= variations.size())
        variations.add (variation);
    else
        variations.insert (index, variation);
    AttachToIOModule (variation);
    NotifyModules (true);
}

void SnapshotManager::ReplaceVariation (int index, const Variation& variation)
{
    // Replaces an entry for undo and redo of a rename or an overwrite. The component is shared by
    // both sides of such a step and still shows the other name, so its display name is set again.
    if (index < 0)
        return;
    if (index >= variations.size())
        variations.add (variation);
    else
        variations.set (index, variation);
    if (variation.component != nullptr)
        variation.component->SetDisplayName (variation.name);
    NotifyModules (true);
}

void SnapshotManager::ClearVariations()
{
    // Mappings are taken back and controls leave the module while the components still exist. No
    // step is recorded, so clearing cannot be undone here.
    for (auto& variation : variations)
    {
        if (variation.GetComponentID() != 0 && variation.component != nullptr && mappingHooks.unlearnControl)
            mappingHooks.unlearnControl (*variation.component, false);
        DetachFromIOModule (variation);
    }
    variations.clear();
    currentIndex = -1;
    NotifyModules (true);
}

int SnapshotManager::FindVariationIndex (const juce::String& name) const
{
    // Names are compared exactly, with letter case, and the first match wins.
    for (int i = 0; i < variations.size(); ++i)
        if (variations.getReference (i).name == name)
            return i;
    return -1;
}

int SnapshotManager::FindVariationByComponentID (juce::uint32 componentID) const
{
    for (int i = 0; i < variations.size(); ++i)
        if (variations.getReference (i).GetComponentID() == componentID)
            return i;
    return -1;
}

juce::StringArray SnapshotManager::GetVariationNames() const
{
    juce::StringArray names;
    for (auto& variation : variations)
        names.add (variation.name);
    return names;
}

juce::String SnapshotManager::GetVariationName (int index) const
{
    return juce::isPositiveAndBelow (index, variations.size()) ? variations.getReference (index).name : juce::String();
}

SnapShotComponent* SnapshotManager::GetVariationComponent (int index) const
{
    // The pointer is borrowed: the component lives only as long as some copy of its variation
    // does.
    return juce::isPositiveAndBelow (index, variations.size()) ? variations.getReference (index).component.get() : nullptr;
}

juce::uint32 SnapshotManager::GetVariationComponentID (int index) const
{
    return juce::isPositiveAndBelow (index, variations.size()) ? variations.getReference (index).GetComponentID() : 0u;
}

//==============================================================================
void SnapshotManager::SaveToPreset (juce::ValueTree& snapshots)
{
    // Each child holds the name, the id and, as its first child, the state; LoadFromPreset relies
    // on that position. After one save a state belongs to the tree it was put in, so while that
    // tree lives the next save takes a copy.
    snapshots.setProperty (numSnapsKey, variations.size(), nullptr);
    snapshots.setProperty (activeSnapshotKey, currentIndex, nullptr);
    for (int i = 0; i < variations.size(); ++i)
    {
        auto& variation = variations.getReference (i);
        juce::ValueTree child ("snapshot_" + juce::String (i));
        snapshots.appendChild (child, nullptr);
        child.setProperty (nameKey, variation.name, nullptr);
        child.setProperty (idKey, (int) variation.GetComponentID(), nullptr);
        // A state that sits in another tree (the preset it was loaded from)
        // goes in as a copy: a tree has one parent.
        child.appendChild (variation.state.getParent().isValid() ? variation.state.createCopy() : variation.state, nullptr);
    }
}

void SnapshotManager::LoadFromPreset (const juce::ValueTree& snapshots)
{
    // Undo steps may still hold these components, so the manager stops listening before the list
    // forgets them.
    for (auto& variation : variations)
        if (variation.component != nullptr)
            variation.component->removeChangeListener (this);
    variations.clear();

    const int count = snapshots.getProperty (numSnapsKey, 0);
    const int active = snapshots.getProperty (activeSnapshotKey, -1);
    loadedActiveIndex = active;

    for (int i = 0; i < count; ++i)
    {
        const auto child = snapshots.getChild (i);
        // A stored count larger than the number of children ends the loop here.
        if (! child.isValid())
            break;
        Variation variation;
        variation.name = child.getProperty (nameKey).toString();
        // The id is read with 64 bits so that a value beyond the 32-bit range reaches the check
        // below unshortened.
        const auto stored = (juce::int64) child.getProperty (idKey, 0);
        variation.component = MakeComponent();
        // A missing or zero id leaves the component with the fresh one it was made with.
        if (stored != 0)
        {
            // A stored id beyond the signed range, or not positive, would wrap
            // the process's counter or overflow the fields that carry ids.
            if (stored < 0 || stored >= firstRefusedComponentID)
                LogVariationLine ("Variation \"" + variation.name + "\": stored id " + juce::String (stored)
                                  + " refused, it gets " + juce::String (variation.component->componentID));
            else
                variation.component->SetComponentID ((juce::uint32) stored, true);
        }
        // The id may just have been replaced, and the name given at construction still carries the
        // earlier one.
        variation.component->SetName ("Snap-" + juce::String (variation.component->componentID));
        variation.component->SetDisplayName (variation.name);
        variation.state = child.getChild (0);
        if (! variation.state.isValid())
        {
            // A variation without a state cannot be recalled; its component is released here
            // without having been attached or listed.
            variation.component->removeChangeListener (this);
            continue;
        }
        AttachToIOModule (variation);
        variations.add (variation);
    }
    // The stored index only becomes current: no module is restored here, and reading a preset does
    // not count as changing it.
    currentIndex = active;
    NotifyModules (false);
}

juce::StringArray SnapshotManager::GetVariationNamesFromTree (const juce::ValueTree& presetRoot)
{
    juce::StringArray names;
    const auto snapshots = presetRoot.getChildWithName ("snapshots");
    if (! snapshots.isValid())
        return names;
    const int count = snapshots.getProperty (numSnapsKey, 0);
    // The loop is bounded by the stored count and by the children present, so a wrong count does
    // no harm. Entries without a name are left out, so a position in the result need not be the
    // variation's index.
    for (int i = 0; i < count && i < snapshots.getNumChildren(); ++i)
    {
        const auto name = snapshots.getChild (i).getProperty (nameKey).toString();
        if (name.isNotEmpty())
            names.add (name);
    }
    return names;
}

juce::StringArray SnapshotManager::GetVariationNamesFromStream (juce::InputStream& stream)
{
    return GetVariationNamesFromTree (ValueTreeReader::Read (stream));
}

juce::StringArray SnapshotManager::GetVariationNamesFromFile (const juce::String& path)
{
    // juce::File expects an absolute path, so a relative or empty one is answered with an empty
    // list before a File is made.
    if (! juce::File::isAbsolutePath (path))
        return {};
    const juce::File file (path);
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return {};
    return GetVariationNamesFromStream (stream);
}

//==============================================================================
void SnapshotManager::NotifyModules (bool markChanged)
{
    // The same count and index are used as in SaveVariation; modules that are not a JavaModule are
    // not told.
    const int count = rack.CountModules (true);
    for (int j = 0; j < count; ++j)
        if (auto* module = dynamic_cast<JavaModule*> (rack.GetModuleAtIndex (j)))
            module->OnVariationListChanged();
    // The variations travel in the preset file: an edit of them is a change
    // of the preset the host must offer to save. The undo step alone would
    // not say so when it comes just after a load, whose first step the host
    // does not count.
    if (markChanged)
        if (auto* host = HostMainServices::Of (record))
            host->MarkPresetChanged();
}

void SnapshotManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* component = dynamic_cast<SnapShotComponent*> (source);
    if (component == nullptr)
        return;
    // A repaint (the learn overlay, a mapping made or taken back) is no
    // recall: its message may arrive after learning ended, and loading then
    // would overwrite the rack's modules.
    const bool recall = component->TakeRecallRequest();
    if (! recall || (mappingHooks.isLearning && mappingHooks.isLearning()))
        return;
    // The component's id is used because its position may have changed since the message was sent.
    // A control that is no longer listed gives -1, and nothing is loaded.
    const int index = FindVariationByComponentID (component->componentID);
    if (index >= 0)
        LoadVariation (index);
}

//==============================================================================
void SnapshotManager::AskForVariationName()
{
    // Both dialogs are made on first use and then kept. The confirmation is made here too, because
    // dialogButtonPressed asks its question only when that dialog exists.
    if (confirmDialog == nullptr)
        confirmDialog = std::make_unique<SafeMsgDialog> (this, &rack);
    if (nameDialog == nullptr)
        nameDialog = std::make_unique<SafeMsgDialog> (this, &rack);

    // The suggestion is the current variation's name, which leads to the overwrite question if it
    // is left as it is. With none current and three in the list it is "Variation 4".
    auto text = "Variation " + juce::String (variations.size() + 1);
    if (currentIndex >= 0)
        text = GetVariationName (currentIndex);
    nameDialog->AskForText ("save-name", SafeMsgDialog::informationIcon, "Save Variation",
                            "Enter in a name for this variation.", text, {}, "OK");
}

bool SnapshotManager::dialogButtonPressed (const juce::String& dialogID, int result)
{
    if (dialogID == "save-name" && result == SafeMsgDialog::resultOk && nameDialog != nullptr)
    {
        const auto text = nameDialog->GetResultText();
        // The name is kept in a member because the answer to the overwrite question arrives in a
        // later call.
        pendingName = text;
        if (FindVariationIndex (text) < 0)
        {
            SaveVariation (pendingName);
        }
        else if (confirmDialog != nullptr)
        {
            confirmDialog->AskYesNo ("confirm-overwrite", SafeMsgDialog::questionIcon, "Overwrite variation?",
                                     "A variation called " + text + " already exists.\n\nOverwrite it?", "Yes", "No",
                                     {});
        }
    }
    else if (dialogID == "confirm-overwrite")
    {
        // Yes saves under the kept name and No asks for a name again; any other result ends
        // without saving.
        if (result == SafeMsgDialog::resultYes)
            SaveVariation (pendingName);
        else if (result == SafeMsgDialog::resultNo)
            AskForVariationName();
    }
    return true;
}

void SnapshotManager::ShowVariationsMenu()
{
    ShowVariationsMenu (juce::Desktop::getMousePosition());
}

void SnapshotManager::ShowVariationsMenu (juce::Point<int> at)
{
    if (variations.isEmpty())
        return;
    juce::PopupMenu menu;
    for (int i = 0; i < variations.size(); ++i)
        menu.addItem (i + 1, juce::String (i + 1) + ": " + variations.getReference (i).name, true, i == currentIndex);
    menu.addSeparator();
    // Item ids start at 1 because a popup menu reports 0 when nothing is chosen. With three
    // variations the ids are 1 to 3 and "Manage..." is 4, so choosing 2 loads index 1.
    const int manageItem = variations.size() + 1;
    menu.addItem (manageItem, "Manage...", ! variations.isEmpty());
    const int chosen = rack.ShowMenu (menu, { at.x, at.y, 1, 1 });
    if (chosen > 0 && chosen < manageItem)
        LoadVariation (chosen - 1);
    else if (chosen == manageItem && showManageDialog)
        showManageDialog();
}
