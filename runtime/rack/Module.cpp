/*
 * Ties a module's controls, jacks and cables to the rack and turns mouse input into selection and
 * dragging. Every listed control has a weak entry in controls, while ownedControls holds just
 * those the module must free; ListControl and DetachControl keep the address set, the multi jacks
 * and the mouse listener in step with them. Cables are not stored here but found through the cable
 * id of each jack. A module drag starts in mouseDrag, if the pointer was in the drag strip, and
 * ends in mouseUp, which otherwise handles the click. The rack manager and its services can be
 * absent, so they are tested before use.
 */
#include "runtime/rack/Module.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/ModuleNoteTape.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/PageOpener.h"

namespace
{
    // Null when there is no rack or the rack has no services; callers then leave the action out.
    ModuleRackServices* RackServicesOf (const OmbrixObjects* record)
    {
        auto* rack = CabinetMgr::Of (record);
        return rack != nullptr ? rack->rackServices : nullptr;
    }
}

Module::Module (OmbrixObjects* record, int height)
    : OmbrixComponent (record, this)
{
    // Paired with RemoveModuleFromList in the destructor, so the rack's list holds the module for
    // its whole life.
    if (auto* rack = GetCabinetMgr())
        rack->AddModuleToList (this);
    setBounds (getX(), getY(), 200, height);
    // An opaque component must paint its whole area, since JUCE does not draw what lies behind it.
    setOpaque (true);
    setWantsKeyboardFocus (true);
}

// Takes over the size, the resource tables and a hold on the resources. Controls, jacks, cables
// and the module id are not copied, and the position is the new component's own, not the source's.
Module::Module (const Module& other)
    : juce::Component(), OmbrixComponent (other.globals, this), juce::FileDragAndDropTarget()
{
    if (auto* rack = GetCabinetMgr())
        rack->AddModuleToList (this);
    setBounds (getX(), getY(), other.getWidth(), other.getHeight());
    setOpaque (true);
    setWantsKeyboardFocus (true);

    for (juce::HashMap<juce::String, juce::StringPairArray>::Iterator it (other.resourceLookupByName); it.next();)
        resourceLookupByName.set (it.getKey(), it.getValue());
    for (juce::HashMap<juce::String, juce::StringPairArray>::Iterator it (other.resourceLookupById); it.next();)
        resourceLookupById.set (it.getKey(), it.getValue());

    // The copy keeps the source's resources alive after the source is gone.
    juce::Array<OmbResource*> used;
    // CollectResources is not const, hence the cast. The source's controls are asked as well,
    // since they can use resources the module itself does not.
    const_cast<Module&> (other).CollectResources (used);
    for (auto& control : other.controls)
        if (auto* live = control.get())
            live->CollectResources (used);
    auto* store = ResourceManager::GetInstance();
    for (auto* resource : used)
        if (resource != nullptr)
            store->FindResource (resource->GetId(), true);
}

Module::~Module()
{
    // The order matters. Mappings go while the controls still exist, and cables go before the
    // controls because they are found through the jacks. The rack's list keeps the module until
    // its controls are freed. Nothing here is recorded for undo.
    if (auto* services = RackServicesOf (globals))
        services->RemoveMappingsOfModule (*this, false);
    DisconnectAllCables (false);
    DeleteOmbrixComponents();
    if (auto* rack = GetCabinetMgr())
        rack->RemoveModuleFromList (this);
    masterReference.clear();
    ClearControlOwnerReferences();
    noteTapes.clear();
}

//==============================================================================
void Module::SetModuleUUIDFromString (const juce::String& hexText)
{
    // Reads the text as hexadecimal bytes; text with fewer than 32 digits is filled up with zero
    // bytes.
    moduleUUID = juce::Uuid (hexText);
}

juce::MemoryBlock Module::GetModuleUUID() const
{
    return juce::MemoryBlock (moduleUUID.getRawData(), 16);
}

juce::String Module::GetModuleIDText() const
{
    // Group size 0 leaves out the spaces, giving 32 digits that SetModuleUUIDFromString reads back
    // to the same id.
    return juce::String::toHexString (moduleUUID.getRawData(), 16, 0);
}

CabinetMgr* Module::GetCabinetMgr() const
{
    return CabinetMgr::Of (globals);
}

juce::UndoManager* Module::GetRackUndoManager() const
{
    auto* rack = GetCabinetMgr();
    // Null without a rack, so callers must test it.
    return rack != nullptr ? &rack->GetUndoManager() : nullptr;
}

void Module::SetWidth (int width)
{
    setSize (width, getHeight());
}

void Module::ModuleIDChanged (const juce::String& oldID, const juce::String& newID)
{
    for (auto& control : controls)
        if (auto* live = control.get())
            live->ModuleIDChanged (oldID, newID);
}

// Only a JavaModule has a class path; for any other module, without services or without an
// address, nothing happens.
void Module::ShowModuleHelp()
{
    // The catalog knows a module by its class path (package and class).
    auto* java = dynamic_cast<JavaModule*> (this);
    const auto classPath = java != nullptr ? java->GetClassPath() : juce::String();
    auto* services = RackServicesOf (globals);
    if (classPath.isEmpty() || services == nullptr)
        return;
    const auto address = services->FindProductHelpURL (classPath);
    if (address.isNotEmpty())
        OpenHelpPage (address);
}

void Module::OpenHelpPage (const juce::String& address)
{
    // The launcher, not the framework's: the browser gets none of the
    // program's connections and the program keeps no defunct child.
    if (! PageOpener::Open (address))
        juce::Logger::writeToLog ("Module help: no web browser could be started to open " + address);
}

//==============================================================================
void Module::AddOmbrixComponent (OwnedControl control)
{
    if (control == nullptr)
        return;
    // The reference is taken before control is moved from, because ListControl still needs the
    // object afterwards.
    auto& adopted = *control;
    bool owned = false;
    for (auto& entry : ownedControls)
        owned = owned || entry.get() == &adopted;
    jassert (! owned);
    if (owned)
        control.release(); // the module holds it already: this second pointer must not free it
    else
        ownedControls.push_back (std::move (control));
    ListControl (adopted);
}

// Listed like an adopted control but not owned: whoever made it must free it. Its weak entry then
// turns null, and the walks over controls skip it.
void Module::AddBorrowedComponent (OmbrixComponent& control)
{
    ListControl (control);
}

void Module::ReserveControls (int moreControls)
{
    // Reserving changes no content. The guard matters for the second call, where a negative number
    // cast to size_t would ask for an enormous amount of room.
    if (moreControls <= 0)
        return;
    controls.ensureStorageAllocated (controls.size() + moreControls);
    listedAddresses.reserve (listedAddresses.size() + (size_t) moreControls);
}

void Module::ListControl (OmbrixComponent& control)
{
    control.ownerModule = this;
    bool listed = false;
    // The set only rules out: an address not in it is surely not listed, which spares the walk. An
    // address in it can be left from a control that was freed and whose memory a new one now uses,
    // so the live entries decide.
    if (listedAddresses.count (&control) > 0)
        for (auto& entry : controls)
            listed = listed || entry.get() == &control;
    if (! listed)
    {
        controls.add (juce::WeakReference<OmbrixComponent> (&control));
        listedAddresses.insert (&control);
    }
    if (auto* multiJack = dynamic_cast<OmbrixMultiJack*> (&control))
        multiJacks.addIfNotAlreadyThere (multiJack);
    // With true the module also receives the events of components nested in the control, which is
    // why most mouse handlers test eventComponent first.
    if (control.component != nullptr)
        control.component->addMouseListener (this, true);
}

// What the module holds of a control besides its entry and ownership.
void Module::DetachControl (OmbrixComponent& control)
{
    // Needs a live control, as it casts and changes it. The entry in controls stays, so the caller
    // must remove it.
    if (auto* multiJack = dynamic_cast<OmbrixMultiJack*> (&control))
        multiJacks.removeAllInstancesOf (multiJack);
    if (control.component != nullptr)
        control.component->removeMouseListener (this);
    control.ownerModule = nullptr;
    listedAddresses.erase (&control);
}

// Hands an adopted control back to the caller, who frees it by dropping the result. For a borrowed
// or unknown control the result is empty, though the control is detached all the same.
OwnedControl Module::RemoveOmbrixComponent (OmbrixComponent* control)
{
    if (control == nullptr)
        return {};
    DetachControl (*control);
    // Walks backwards so that a removal does not shift entries still to be visited; entries whose
    // control has died go too.
    for (int i = controls.size(); --i >= 0;)
        if (controls.getReference (i).get() == control || controls.getReference (i).get() == nullptr)
            controls.remove (i);

    for (auto it = ownedControls.begin(); it != ownedControls.end(); ++it)
    {
        if (it->get() == control)
        {
            // Moved out before the erase, which would otherwise free the control.
            auto handedBack = std::move (*it);
            ownedControls.erase (it);
            return handedBack;
        }
    }
    return {};
}

// Does the work of many single removals with one pass over each list. The result follows the order
// of leaving and holds adopted controls only: for B, A, B with both adopted it is B, A.
std::vector<OwnedControl> Module::RemoveOmbrixComponents (const juce::Array<OmbrixComponent*>& leaving)
{
    std::unordered_set<const OmbrixComponent*> gone;
    gone.reserve ((size_t) leaving.size());
    for (auto* control : leaving)
    {
        // The insert fails for a pointer seen before, so a control named twice is detached once.
        if (control != nullptr && gone.insert (control).second)
            DetachControl (*control);
    }
    if (gone.empty())
        return {};

    // Entries gone empty go as well, as with a single removal.
    controls.removeIf ([&gone] (const juce::WeakReference<OmbrixComponent>& entry)
    {
        auto* live = entry.get();
        return live == nullptr || gone.count (live) > 0;
    });

    std::unordered_map<const OmbrixComponent*, OwnedControl> owned;
    // Moving an entry out leaves a null in ownedControls, which the erase below clears away.
    for (auto& entry : ownedControls)
        if (entry != nullptr && gone.count (entry.get()) > 0)
            owned.emplace (entry.get(), std::move (entry));
    if (owned.empty())
        return {};
    ownedControls.erase (std::remove (ownedControls.begin(), ownedControls.end(), nullptr), ownedControls.end());

    std::vector<OwnedControl> handedBack;
    for (auto* control : leaving)
        if (auto found = owned.find (control); found != owned.end())
        {
            handedBack.push_back (std::move (found->second));
            // Taken out of the map so that a repeated pointer does not hand back an empty entry.
            owned.erase (found);
        }
    return handedBack;
}

// Frees the adopted controls from last to first. Borrowed ones lose the mouse listener and their
// entry but stay alive.
void Module::DeleteOmbrixComponents()
{
    for (int i = controls.size(); --i >= 0;)
    {
        // Freeing a control can shrink the list. If five entries drop to three while index 4 is
        // handled, index 3 is skipped and the walk goes on at 2.
        if (i >= controls.size())
            continue;
        if (auto* live = controls.getReference (i).get())
        {
            if (live->component != nullptr)
                live->component->removeMouseListener (this);
            // Out of the store before it goes, so that nothing the control
            // does while it is freed finds it there.
            for (auto it = ownedControls.begin(); it != ownedControls.end(); ++it)
            {
                if (it->get() == live)
                {
                    auto freed = std::move (*it);
                    ownedControls.erase (it);
                    freed.reset();
                    // The iterator is no longer valid after the erase, so the search must end
                    // here.
                    break;
                }
            }
        }
    }
    controls.clear();
    controls.minimiseStorageOverheads();
    listedAddresses.clear();
    multiJacks.clear();
    // Every adopted control is listed, so none is left; should one be, it
    // goes with the rest.
    jassert (ownedControls.empty());
    ownedControls.clear();
}

// Names need not be unique: the first live match in list order wins. The plain pointer is good
// only as long as the control lives.
OmbrixComponent* Module::FindComponentByName (const juce::String& controlName) const
{
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->name == controlName)
                return live;
    return nullptr;
}

OmbrixComponent* Module::FindComponentByDisplayName (const juce::String& controlName) const
{
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->displayName == controlName)
                return live;
    return nullptr;
}

juce::WeakReference<OmbrixComponent> Module::FindComponentByID (juce::uint32 id) const
{
    // The weak entry itself is returned, so a caller that keeps it sees null once the control is
    // gone.
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->componentID == id)
                return control;
    return {};
}

juce::WeakReference<OmbrixComponent> Module::GetComponent (int index) const
{
    // An index in range can still give an empty reference, when that control has died but its
    // entry has not been removed.
    return juce::isPositiveAndBelow (index, controls.size()) ? controls.getReference (index) : juce::WeakReference<OmbrixComponent>();
}

OmbrixMultiJack* Module::GetMultiJack (int index) const
{
    // JUCE's array gives null for an index out of range, so no check is needed here.
    return multiJacks[index];
}

void Module::SetModuleCursor (const juce::MouseCursor& cursor)
{
    // Remembered so that UpdateCursor can bring it back when the pointer leaves the drag strip;
    // ShowCursor alone changes only what is shown.
    normalCursor = cursor;
    ShowCursor (cursor);
}

void Module::ShowCursor (const juce::MouseCursor& cursor)
{
    setMouseCursor (cursor);
    // A component shows its own cursor, so the controls must be given it too, or the cursor would
    // change over them.
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->component != nullptr)
                live->component->setMouseCursor (cursor);
}

//==============================================================================
void Module::AddJack (OmbrixJack* jack)
{
    if (jack == nullptr)
        return;
    bool listed = false;
    for (auto& entry : jacks)
        listed = listed || entry.get() == jack;
    if (! listed)
        jacks.add (jack);
    // Runs for a jack that is already listed as well, so the cable manager is told on every call.
    if (auto* cables = CabinetMgr::CableMgrOf (globals))
        cables->AddJack (jack);
}

void Module::RemoveJack (OmbrixJack* jack)
{
    for (int i = jacks.size(); --i >= 0;)
        if (jacks.getReference (i).get() == jack || jacks.getReference (i).get() == nullptr)
            jacks.remove (i);
    if (auto* cables = CabinetMgr::CableMgrOf (globals))
        cables->RemoveJack (jack);
}

OmbrixJack* Module::GetJack (int index) const
{
    return juce::isPositiveAndBelow (index, jacks.size()) ? jacks.getReference (index).get() : nullptr;
}

// Calls the action for jacks whose cable their own cable manager can still find; id 0 means no
// cable. Actions can therefore use GetCableMgr without a null test.
void Module::ForEachConnectedJack (const std::function<void (OmbrixJack&, int)>& action) const
{
    // Copied first: removing a cable may change the jack list.
    auto snapshot = jacks;
    for (auto& entry : snapshot)
    {
        // The snapshot holds weak references and the tests run just before each action. When a
        // cable joins two jacks of this module and the first action removes it, the second jack is
        // passed over.
        auto* jack = entry.get();
        if (jack == nullptr || jack->GetCableID() == 0)
            continue;
        auto* layer = jack->GetCableMgr();
        if (layer == nullptr || layer->FindCable (jack->GetCableID()) == nullptr)
            continue;
        action (*jack, jack->GetCableID());
    }
}

void Module::UpdateCables (bool allowAnimation)
{
    // The ends follow the jacks wherever the module went.
    ForEachConnectedJack ([allowAnimation] (OmbrixJack& jack, int cableID)
    {
        if (auto* cable = jack.GetCableMgr()->FindCable (cableID))
            cable->UpdateEndPoints (allowAnimation, true);
    });
}

void Module::RepaintCables()
{
    ForEachConnectedJack ([] (OmbrixJack& jack, int cableID)
    {
        auto* layer = jack.GetCableMgr();
        // Only the area the cable covers is redrawn, not the whole layer.
        if (auto* cable = layer->FindCable (cableID))
            layer->repaint (layer->GetCableBounds (*cable));
    });
}

void Module::DisconnectAllCables (bool withUndo)
{
    auto* layer = CabinetMgr::CableMgrOf (globals);
    ForEachConnectedJack ([layer, withUndo] (OmbrixJack& jack, int cableID)
    {
        // The module's cable manager is preferred to the jack's. The two can differ, so the cable
        // is looked up again in the one chosen.
        auto* target = layer != nullptr ? layer : jack.GetCableMgr();
        if (target->FindCable (cableID) != nullptr)
            target->RemoveCable (cableID, withUndo);
    });
}

// Counts jacks, not cables: a cable between two jacks of this module counts as 2.
int Module::CountConnectedJacks() const
{
    int count = 0;
    ForEachConnectedJack ([&count] (OmbrixJack&, int) { ++count; });
    return count;
}

//==============================================================================
void Module::SetSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    // Set before the focus is taken, so that code run by the focus change sees the new state.
    selected = shouldBeSelected;
    // Only a module on the screen can take the focus.
    if (selected && isShowing())
        grabKeyboardFocus();
    repaint();
}

Cabinet* Module::GetCurrentCabinet() const noexcept
{
    // While the module is dragged, the cabinet noted at the start of the drag is the answer;
    // otherwise, or when none was noted, it is the one it sits in.
    return beingDragged && dragCabinet != nullptr ? dragCabinet : cabinet;
}

void Module::SetBeingDragged (bool dragging)
{
    // Acting only on a change keeps savedPosition at the place where the drag began, however often
    // this is called.
    if (beingDragged == dragging)
        return;
    if (dragging)
    {
        dragCabinet = cabinet;
        setVisible (false);
        savedPosition = getPosition();
    }
    else
    {
        dragCabinet = nullptr;
        setVisible (true);
    }
    beingDragged = dragging;
}

void Module::SaveBounds()
{
    // Where the module is going: a place remembered during a slide would
    // otherwise be a point on the way.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    savedPosition = animator.isAnimating (this) ? animator.getComponentDestination (this).getPosition() : getPosition();
    // A module on the desktop has no parent to measure from, so the screen position replaces the
    // one above.
    if (isOnDesktop())
        savedPosition = getScreenPosition();
}

juce::Rectangle<int> Module::GetSavedBounds() const
{
    // The position is the remembered one, but the size is that of the module now.
    return { savedPosition.x, savedPosition.y, getWidth(), getHeight() };
}

void Module::FitHeightToCabinet()
{
    if (cabinet != nullptr && cabinet->GetInnerHeight() != getHeight())
        setSize (getWidth(), cabinet->GetInnerHeight());
}

void Module::moved()
{
    // JUCE calls this after each change of position, so the cables also follow every step of a
    // slide.
    UpdateCables (true);
}

int Module::GetDestinationX()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (animator.isAnimating (this))
        return animator.getComponentDestination (this).getX();
    return getX();
}

// Compares where the modules will come to rest. One now at 50 and sliding to 300 gives 1 against
// one standing at 200, although it is still to its left.
int Module::CompareX (Module& other)
{
    const int mine = GetDestinationX();
    const int theirs = other.GetDestinationX();
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

//==============================================================================
bool Module::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Tested first because JUCE's hasFileExtension, given an empty list, accepts files that have
    // no extension.
    if (acceptedFileTypes.isEmpty())
        return false;
    for (auto& path : files)
        if (juce::File (path).hasFileExtension (acceptedFileTypes))
            return true;
    return false;
}

void Module::fileDragEnter (const juce::StringArray&, int, int)
{
    fileDragHover = true;
    repaint();
}

void Module::fileDragExit (const juce::StringArray&)
{
    fileDragHover = false;
    repaint();
}

void Module::filesDropped (const juce::StringArray&, int, int)
{
    // A drop is not followed by fileDragExit, so the hover mark has to be cleared here. An
    // override that takes the files must do the same or call this.
    fileDragHover = false;
    repaint();
}

//==============================================================================
void Module::UpdateDragStrip (const juce::MouseEvent& e)
{
    // The strip state is frozen during a drag, since mouseDrag reads it.
    if (! IsRackModule() || beingDragged)
        return;
    auto* services = RackServicesOf (globals);
    const bool anySpot = services != nullptr && services->AllowsDraggingFromAnySpot();
    // The bottom line of the strip counts as inside. When the services allow dragging from any
    // spot, the whole module counts as strip.
    const int inStrip = (juce::roundToInt (e.position.y) <= dragStripHeight || anySpot) ? 1 : 0;
    if (inStrip != inDragStrip)
    {
        inDragStrip = inStrip;
        repaint (0, 0, getWidth(), dragStripHeight);
        UpdateCursor();
    }
}

void Module::UpdateCursor()
{
    ShowCursor (inDragStrip != 0 ? juce::MouseCursor (juce::MouseCursor::DraggingHandCursor) : normalCursor);
}

void Module::mouseEnter (const juce::MouseEvent& e)
{
    // Events of the controls arrive here too, with positions measured from the control. Its y of 3
    // would pass for the drag strip even if the control sat far below.
    if (e.eventComponent != this)
        return;
    UpdateDragStrip (e);
}

void Module::mouseMove (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;
    UpdateDragStrip (e);
    if (auto* layer = CabinetMgr::CableMgrOf (globals))
        layer->HandleMouseMove (e);
}

void Module::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;
    if (IsRackModule() && inDragStrip != 0)
    {
        repaint (0, 0, getWidth(), dragStripHeight);
        inDragStrip = 0;
        UpdateCursor();
    }
}

void Module::mouseDown (const juce::MouseEvent& e)
{
    auto* rack = GetCabinetMgr();
    // A press on a control selects the module at once. A press on the module itself waits for
    // mouseDrag or mouseUp, so that a selected group can be dragged as a whole.
    if (e.eventComponent != this && rack != nullptr && rack->rackServices != nullptr
        && ! rack->IsModuleSelected (OmbrixComponent::componentID))
        rack->rackServices->SelectModule (OmbrixComponent::componentID, true, true);
    // Each press starts afresh, so a drag whose release never arrived does not go on.
    beingDragged = false;
}

void Module::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent != this || ! e.mods.isLeftButtonDown() || ! IsRackModule())
        return;
    // A press that has not moved a whole pixel stays a click and is left to mouseUp.
    if (! beingDragged && juce::roundToInt (e.getDistanceFromDragStart()) == 0)
        return;
    if (inDragStrip == 0 || FillsCabinetWidth())
        return;
    auto* rack = GetCabinetMgr();
    auto* services = rack != nullptr ? rack->rackServices : nullptr;
    if (services == nullptr)
        return;
    auto* rackComponent = services->GetRackComponent();
    // Points go to the services in the rack component's coordinates, or in screen coordinates
    // without one. mouseUp converts the same way, so a drag keeps to one system.
    auto toRack = [rackComponent] (juce::Component& from, juce::Point<int> point)
    {
        return rackComponent != nullptr ? rackComponent->getLocalPoint (&from, point) : from.localPointToGlobal (point);
    };

    if (beingDragged)
    {
        services->MoveDraggedModules (toRack (*this, e.getPosition()));
        return;
    }
    // Must come before the copying below, which works on the selection.
    if (! rack->IsModuleSelected (OmbrixComponent::componentID))
        services->SelectModule (OmbrixComponent::componentID, true, ! e.mods.isCommandDown());
    Module* dragged = this;
    if (e.mods.isAltDown())
        if (auto* duplicate = services->DuplicateSelectedModules (true, this))
            dragged = duplicate;
    const auto press = e.getMouseDownPosition();
    services->BeginModuleDrag (*dragged, press, toRack (*dragged, press));
    dragCabinet = cabinet;
    // Set on this module even when a copy is dragged, because JUCE keeps sending the mouse events
    // to the component that was pressed.
    beingDragged = true;
}

void Module::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;
    auto* rack = GetCabinetMgr();
    if (rack == nullptr)
        return;
    // Noted for every release on the module, the end of a drag included.
    rack->lastClickedModule = OmbrixComponent::componentID;
    rack->lastClickPoint = e.getPosition();
    auto* services = rack->rackServices;
    if (beingDragged)
    {
        if (services != nullptr)
        {
            auto* rackComponent = services->GetRackComponent();
            services->FinishModuleDrag (rackComponent != nullptr ? rackComponent->getLocalPoint (this, e.getPosition())
                                                                 : localPointToGlobal (e.getPosition()));
        }
        // Cleared even without services, and the return keeps the release of a drag from changing
        // the selection.
        beingDragged = false;
        return;
    }
    if (cabinet == nullptr || services == nullptr)
        return;
    const bool ctrl = e.mods.isCommandDown();
    // Read before SelectModule changes it. A plain click selects and passes true last; a click
    // with the command key (Ctrl outside macOS) toggles and passes false. A right click on a
    // selected module passes true and then false, on an unselected one true twice.
    const bool notSelected = ! rack->IsModuleSelected (OmbrixComponent::componentID);
    const bool popup = IsRightClickOrLongPress (e) && contextMenuEnabled;
    services->SelectModule (OmbrixComponent::componentID, ctrl ? notSelected : true, popup ? notSelected : ! ctrl);
    // Shown after the selection is settled, so the menu opens on the new state.
    if (popup)
        ShowContextMenu (e.getMouseDownPosition());
}

Module* Module::OwnerOf (const OmbrixComponent& control)
{
    // Null when the control has no owner, as after DetachControl, or when its owner is not a
    // Module.
    return dynamic_cast<Module*> (control.ownerModule.get());
}
