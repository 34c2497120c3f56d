// Patching with the mouse: dragging cables out of jacks and into others, and
// connecting by Ctrl-click. Every gesture is one "Connect Cable" step.

#include "platform/TranslationTable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"

namespace CablePatchingHelpers
{
    // A closed platter can stand in for its jacks as a drop target. An open one is refused,
    // because its jacks are then out in the open and are hit one by one. A platter without an
    // owning module is judged by its own enabled state alone.
    bool MultiJackTakesCables (OmbrixMultiJack& platter)
    {
        auto* module = Module::OwnerOf (platter);
        return platter.isEnabled() && (module == nullptr || module->isEnabled()) && ! platter.IsOpen();
    }

    void Alert()
    {
        juce::LookAndFeel::getDefaultLookAndFeel().playAlertSound();
    }

    // Opens the platter of each multi-jack given (null: none), each once.
    void OpenFullPlatters (OmbrixMultiJack* first, OmbrixMultiJack* second)
    {
        // The second platter is held through a SafePointer, so if expanding the first one deletes
        // it, the check below sees null. When both ends lie on the same platter, the comparison
        // with first keeps it from being expanded twice.
        juce::Component::SafePointer<OmbrixMultiJack> other (second);
        if (first != nullptr && ! first->IsOpen())
            first->Expand (false);
        if (auto* platter = other.getComponent(); platter != nullptr && platter != first && ! platter->IsOpen())
            platter->Expand (false);
    }
}

// Hit tests start from the rack only when the rack holds this layer, directly or further up.
// Otherwise the layer's parent is used, which is null while the layer is not in any component, so
// callers must check the result.
juce::Component* CableMgr::GetTargetRoot() const
{
    if (auto* rack = GetRack(); rack != nullptr && (rack == getParentComponent() || rack->isParentOf (this)))
        return rack;
    return getParentComponent();
}

// Turns a point on this layer into the jack a cable end would go to. With forDrop false it only
// looks, which suits calls on each mouse move. With forDrop true it may also sound the alert and
// open a full platter, and only then does it set blocked.
OmbrixJack* CableMgr::FindDropTarget (juce::Point<int> layerPoint, Cable* cable, bool forDrop, bool& blocked)
{
    blocked = false;
    juce::Component* under = nullptr;
    if (auto* root = GetTargetRoot())
        under = root->getComponentAt (root->getLocalPoint (this, layerPoint));
    if (under == nullptr)
        under = FindJackAt (layerPoint);
    if (under == nullptr)
        return nullptr;

    auto* jack = dynamic_cast<OmbrixJack*> (under);
    // A visible jack is taken as it is, even when occupied; the caller deals with the cable in it.
    // A hidden jack falls through to its platter, and one without a platter counts only for a
    // drop.
    if (jack != nullptr && jack->isVisible())
        return jack;

    auto* platter = dynamic_cast<OmbrixMultiJack*> (under);
    if (platter == nullptr && jack != nullptr)
        platter = jack->GetMultiJack();
    if (platter == nullptr)
        return forDrop ? jack : nullptr;

    if (! CablePatchingHelpers::MultiJackTakesCables (*platter))
        return nullptr;
    // A jack here that still carries the dragged cable's ID comes before any free one, so the
    // cable returns to its own place and does not take up a second jack.
    if (forDrop && cable != nullptr)
        for (int i = 0; i < platter->GetNumJacks(); ++i)
            if (auto* sub = platter->GetJack (i))
                if (sub->GetCableID() == cable->GetID())
                    return sub;
    auto* free = platter->FindFreeJack();
    if (free == nullptr && forDrop)
    {
        CablePatchingHelpers::Alert();
        blocked = true;
        // Opened, it shows the user where its cables are.
        platter->Expand (false);
    }
    return free;
}

// Greys out the closed platters that the cable in hand cannot go to, or lifts that again.
// dragDisabled marks the platters disabled here, so that only those are enabled again and one that
// was disabled for another reason stays so. Open platters are not disabled. Every call with true
// needs a later one with false.
void CableMgr::HighlightCompatibleJacks (bool on, OmbrixJack* jack)
{
    auto* reference = jack != nullptr ? jack : anchorJack.get();
    // Without a jack passed in, the anchor of the running drag decides. If there is none either,
    // the wanted kind is 6, the value that pendingKind also rests at.
    const int wanted = reference != nullptr ? reference->GetOppositeJackType() : 6;

    juce::Array<OmbrixMultiJack*> seen;
    for (auto& entry : jacks)
    {
        auto* registered = entry.get();
        auto* platter = registered != nullptr ? registered->GetMultiJack() : nullptr;
        // Jacks on one platter lead to the same platter again and again. Handling it twice would
        // be harmful: with on false, the work is done in the first pass, and with on true the
        // enabled state has already changed.
        if (platter == nullptr || seen.contains (platter))
            continue;
        seen.add (platter);
        if (on && ! platter->IsOpen() && platter->GetJackKind() != wanted)
        {
            auto* module = Module::OwnerOf (*platter);
            // Only a platter that is enabled right now gets the mark. Marking one that was already
            // disabled would switch it on by mistake when the highlight ends.
            if (platter->isEnabled() && (module == nullptr || module->isEnabled()) && ! platter->dragDisabled)
            {
                platter->dragDisabled = true;
                platter->setEnabled (false);
            }
        }
        else if (platter->dragDisabled)
        {
            platter->dragDisabled = false;
            platter->setEnabled (true);
        }
    }
}

// Switches connecting by clicks on or off. A repeated call with the same value returns early, so
// it neither splits the undo step nor forgets the pending end. Switching off drops the pending end
// and enables the platters again.
void CableMgr::SetCableDragActive (bool active)
{
    if (active == clickToConnect)
        return;
    clickToConnect = active;
    if (! active)
    {
        pendingKind = 6;
        pendingMultiJack = nullptr;
        pendingJack = nullptr;
        HighlightCompatibleJacks (false, nullptr);
        return;
    }
    if (auto* undoManager = GetUndoManager())
        undoManager->beginNewTransaction (Translate ("Connect Cable"));
}

// The first click stores a jack as the pending end; a later click on a jack of the opposite type
// makes the cable. The pending end is not cleared here after connecting, so one start can be
// joined to several jacks in turn until SetCableDragActive (false).
void CableMgr::JackClicked (OmbrixJack* jack)
{
    if (jack == nullptr)
        return;
    // Both pending ends are weak, so if the stored one is deleted between clicks they read as null
    // and this click counts as a first one.
    if (pendingJack == nullptr && pendingMultiJack == nullptr)
    {
        pendingJack = jack;
        pendingMultiJack = nullptr;
        pendingKind = jack->GetKind();
        HighlightCompatibleJacks (clickToConnect, jack);
        return;
    }
    if (jack->GetOppositeJackType() != pendingKind)
        return;

    // A free jack stands for itself. An occupied one is swapped for a free jack on its platter,
    // and the result is null when the platter is full or there is none.
    auto freeOf = [] (OmbrixJack* j) -> OmbrixJack*
    {
        if (j == nullptr || j->GetCableID() == 0)
            return j;
        auto* platter = j->GetMultiJack();
        return platter != nullptr ? platter->FindFreeJack() : nullptr;
    };

    // The platters are kept apart from the jacks, because a full platter gives a null jack and
    // would otherwise not be known when it has to be opened below.
    juce::Component::SafePointer<OmbrixMultiJack> clickedPlatter (jack->GetMultiJack());
    OmbrixJack* from = nullptr;
    juce::Component::SafePointer<OmbrixMultiJack> fromPlatter;
    if (auto* pending = pendingJack.get())
    {
        fromPlatter = pending->GetMultiJack();
        from = freeOf (pending);
    }
    else if (auto* platter = pendingMultiJack.getComponent())
    {
        fromPlatter = platter;
        from = platter->FindFreeJack();
    }
    auto* to = freeOf (jack);
    if (from != nullptr && to != nullptr)
    {
        CreateCableBetween ((int) from->OmbrixComponent::componentID, (int) to->OmbrixComponent::componentID, true);
        return;
    }
    // A full multi-jack opens its platter, where the user can free a jack.
    CablePatchingHelpers::Alert();
    // Only the side that had no free jack is passed on. If the start has room and the clicked
    // platter is full, only the clicked one opens.
    CablePatchingHelpers::OpenFullPlatters (from == nullptr ? fromPlatter.getComponent() : nullptr,
                                            to == nullptr ? clickedPlatter.getComponent() : nullptr);
}

// Works like JackClicked, with the whole platter as the clicked end. A full platter clicked first
// is opened and not stored, so the next click is again a first click.
void CableMgr::MultiJackClicked (OmbrixMultiJack* platter)
{
    if (platter == nullptr)
        return;
    if (pendingJack == nullptr && pendingMultiJack == nullptr)
    {
        if (platter->FindFreeJack() == nullptr)
        {
            CablePatchingHelpers::Alert();
            platter->Expand (false);
        }
        else
        {
            // The platter is stored, not one of its jacks. The free jack is looked up at the
            // second click, so each further cable takes whichever jack is free by then.
            pendingMultiJack = platter;
            pendingJack = nullptr;
        }
        pendingKind = platter->GetJackKind();
        HighlightCompatibleJacks (clickToConnect, platter->GetJack (0));
        return;
    }
    // The first jack speaks for the direction of the whole platter; a platter without jacks cannot
    // be connected.
    auto* first = platter->GetJack (0);
    if (first == nullptr || first->GetOppositeJackType() != pendingKind)
        return;

    OmbrixJack* from = nullptr;
    juce::Component::SafePointer<OmbrixMultiJack> fromPlatter;
    if (auto* pending = pendingJack.get())
    {
        from = pending;
        fromPlatter = pending->GetMultiJack();
        if (pending->GetCableID() != 0)
            from = fromPlatter != nullptr ? fromPlatter->FindFreeJack() : nullptr;
    }
    else if (auto* q = pendingMultiJack.getComponent())
    {
        fromPlatter = q;
        from = q->FindFreeJack();
    }
    juce::Component::SafePointer<OmbrixMultiJack> clickedPlatter (platter);
    auto* to = platter->FindFreeJack();
    if (from != nullptr && to != nullptr)
    {
        CreateCableBetween ((int) to->OmbrixComponent::componentID, (int) from->OmbrixComponent::componentID, true);
        return;
    }
    CablePatchingHelpers::Alert();
    CablePatchingHelpers::OpenFullPlatters (from == nullptr ? fromPlatter.getComponent() : nullptr,
                                            to == nullptr ? clickedPlatter.getComponent() : nullptr);
}

void CableMgr::mouseUp (const juce::MouseEvent& e)
{
    // While Ctrl is held the mode goes on, so a release over empty space does not lose the pending
    // end. Without Ctrl, a release on anything but a jack or a multi-jack ends it.
    if (! clickToConnect || e.mods.isCtrlDown())
        return;
    auto* origin = e.originalComponent;
    if (dynamic_cast<OmbrixJack*> (origin) == nullptr && dynamic_cast<OmbrixMultiJack*> (origin) == nullptr)
        SetCableDragActive (false);
}

// Unplugs the cable at this jack and makes its other end the anchor. The anchor is read first,
// because ConnectJacks rewrites both ends. The remaining end changes slots: a cable 5 to 9
// released at 5 becomes 9 and 0, released at 9 it becomes 0 and 5. Code that needs the fixed end
// must therefore look in both slots.
void CableMgr::ReleaseEnd (Cable& cable, OmbrixJack& jack)
{
    const int jackID = (int) jack.OmbrixComponent::componentID;
    if (cable.GetJack1ID() == jackID)
    {
        anchorJack = cable.GetJack2();
        cable.ConnectJacks (cable.GetJack2ID(), 0, false);
    }
    else
    {
        anchorJack = cable.GetJack1();
        cable.ConnectJacks (0, cable.GetJack1ID(), false);
    }
}

// A cable drag runs the rack's drag timer as a module drag does, so that the
// rack scrolls under a cable end as it would under a dragged module.
void CableMgr::SetDragRepeat (bool on)
{
    // Without a rack, JUCE's own repeat sends a drag event every 50 ms, and 0 stops it.
    if (auto* rack = GetRack())
        rack->SetDragAutoRepeat (on);
    else
        juce::Desktop::getInstance().beginDragAutoRepeat (on ? 50 : 0);
}

// Starts a drag from a jack: an occupied jack gives up its cable end, an empty one gets a new
// cable hanging from it. The drag repeat, the layer's image buffering and multiJackResize are
// changed here and set back in FinishCableDrag, so each begun drag has to be finished.
void CableMgr::BeginCableDrag (OmbrixJack* jack, juce::Point<int> layerPoint, bool takeAll)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (jack == nullptr)
        return;
    multiJackResize = false;
    if (auto* undoManager = GetUndoManager())
        undoManager->beginNewTransaction (Translate ("Connect Cable"));
    SetDragRepeat (true);
    SetBufferedToImage (false);

    Cable* cable = jack->GetCable();
    if (cable != nullptr)
    {
        // Both IDs are noted before ReleaseEnd, which puts 0 in place of one of them.
        newCable = false;
        pickedUp1 = cable->GetJack1ID();
        pickedUp2 = cable->GetJack2ID();
        ReleaseEnd (*cable, *jack);
    }
    else
    {
        cable = AddCable (Cable::CableTypeForJackKind (jack->GetKind()));
        cable->ConnectJacks ((int) jack->OmbrixComponent::componentID, 0, false);
        anchorJack = jack;
        newCable = true;
        pickedUp1 = pickedUp2 = 0;
    }
    RepaintCableArea (cable, cable->GetBounds (true));

    draggedCable = cable;
    hoveredCableID = cable->GetID();
    cable->DragEndTo (layerPoint.toFloat());

    addAndMakeVisible (dragDrawer, 300);
    dragDrawer.setSize (getWidth(), getHeight());
    dragDrawer.AddCable (cable);

    // The other cables on the platter come along, each released at its end there. Cables grabbed
    // at jack 2 with more in jacks 0 and 1 make three in the drawer.
    if (takeAll)
        if (auto* platter = jack->GetMultiJack())
        {
            // ReleaseEnd moves the anchor for each cable it frees. The anchor of the cable under
            // the mouse is put back afterwards, since highlighting goes by it.
            const juce::WeakReference<OmbrixJack> anchor (anchorJack);
            for (int i = 0; i < platter->GetNumJacks(); ++i)
            {
                auto* sub = platter->GetJack (i);
                if (sub == nullptr || sub == jack)
                    continue;
                if (auto* other = sub->GetCable())
                {
                    ReleaseEnd (*other, *sub);
                    other->DragEndTo (layerPoint.toFloat());
                    dragDrawer.AddCable (other);
                }
            }
            anchorJack = anchor.get();
        }

    dragStart = layerPoint.toFloat();
    dragMoved = false;
}

void CableMgr::DragCable (juce::Point<int> layerPoint, const juce::MouseEvent& e)
{
    auto* cable = draggedCable.get();
    // Repeated drag events arrive even when the mouse rests, so nothing happens until the pointer
    // has left the starting point.
    if (cable == nullptr || layerPoint.toFloat() == dragStart)
        return;

    auto position = layerPoint.toFloat();
    bool blocked = false;
    if (auto* target = FindDropTarget (layerPoint, cable, false, blocked))
    {
        auto* fixed = cable->GetJack1() != nullptr ? cable->GetJack1() : cable->GetJack2();
        if (fixed != nullptr && target->GetKind() == fixed->GetOppositeJackType())
        {
            // The end snaps to the jack's centre when the pointer is within 10 pixels of it on
            // both axes. With the centre at 12, 12 a pointer at 20, 5 is 8 and 7 away and snaps;
            // at 23, 12 it is 11 away and does not.
            const auto local = target->getLocalPoint (this, layerPoint);
            const auto centre = target->getLocalBounds().getCentre();
            if (std::abs (local.x - centre.x) <= 10 && std::abs (local.y - centre.y) <= 10)
                position = Cable::CentreOf (*this, *target, true) + juce::Point<float> (0.5f, 0.5f);
        }
    }

    // Platters are greyed out once per drag, and only after 10 pixels of travel, so a plain click
    // on a jack does not make them flicker.
    if (e.getDistanceFromDragStart() > 10 && ! dragMoved)
    {
        HighlightCompatibleJacks (true, anchorJack.get());
        dragMoved = true;
    }

    for (auto& entry : dragDrawer.GetCables())
        if (auto* dragged = entry.get())
            dragged->DragEndTo (position);

    // The closed platter under the pointer opens after a long hover.
    OmbrixMultiJack* platterUnder = nullptr;
    // The component hit may be a child of the platter, so the search climbs through the parents to
    // the nearest multi-jack.
    if (auto* root = GetTargetRoot())
        for (auto* c = root->getComponentAt (root->getLocalPoint (this, layerPoint)); c != nullptr; c = c->getParentComponent())
            if ((platterUnder = dynamic_cast<OmbrixMultiJack*> (c)) != nullptr)
                break;
    // Hover is reported only when the platter changes, not with each drag event. An open platter
    // needs no hover, as it has nothing left to open.
    if (platterUnder != hoveredDropMultiJack.getComponent())
    {
        if (auto* previous = hoveredDropMultiJack.getComponent(); previous != nullptr && ! previous->IsOpen())
            previous->SetCableHover (false);
        if (platterUnder != nullptr && ! platterUnder->IsOpen())
            platterUnder->SetCableHover (true);
    }
    hoveredDropMultiJack = platterUnder;
}

// Drops each dragged cable in turn: it finds a target, then puts the cable back, reconnects it or,
// failing both, removes it. The target is looked up anew for each cable, so several cables dropped
// on one platter spread over its free jacks.
void CableMgr::FinishCableDrag (OmbrixJack*, juce::Point<int> layerPoint, const juce::MouseEvent&)
{
    multiJackResize = true;
    // The drop ends the wait of a platter that was about to open.
    if (auto* platter = hoveredDropMultiJack.getComponent())
    {
        platter->stopTimer (OmbrixMultiJack::hoverTimer);
        if (! platter->IsOpen())
            platter->SetCableHover (false);
    }
    hoveredDropMultiJack = nullptr;
    SetDragRepeat (false);

    // This is a copy of the list, so removing cables in the loop does not disturb the iteration.
    const auto dragged = dragDrawer.GetCables();
    for (auto& entry : dragged)
    {
        auto* cable = entry.get();
        if (cable == nullptr)
            continue;
        const juce::WeakReference<Cable> r (cable);
        // The old pair and the drawn curve are read before the drop changes the cable. The pair
        // tells a return from a move and goes into the undo step; the curve is handed back after
        // reconnecting, so the cable swings on from where it was.
        const int x0 = cable->GetConnectedJack1ID(), y0 = cable->GetConnectedJack2ID();
        const auto control = cable->GetDrawnControlPoint();
        cable->DragEndTo (layerPoint.toFloat());

        bool blocked = false;
        auto* target = FindDropTarget (layerPoint, cable, true, blocked);
        bool placed = false;
        if (target != nullptr)
        {
            const int targetID = (int) target->OmbrixComponent::componentID;
            if (auto* other = target->GetCable(); other != nullptr && other != cable)
            {
                PerformUndo (new CableUndo (globals, CableUndo::disconnect, other->GetJack1ID(), other->GetJack2ID(), other->GetColour()));
                RemoveCable (other->GetID(), false);
            }

            auto* first = cable->GetJack1();
            auto* second = cable->GetJack2();
            auto* fixed = first != nullptr ? first : second;
            const bool compatible = fixed != nullptr && target->GetKind() == fixed->GetOppositeJackType();
            if (compatible && r != nullptr)
            {
                const int fixedID = (int) fixed->OmbrixComponent::componentID;
                // Dropped back where it came from, the cable is only plugged in again and no undo
                // step is made here. Both orders count, because ReleaseEnd may have swapped the
                // slots.
                const bool samePair = (targetID == x0 && fixedID == y0) || (targetID == y0 && fixedID == x0);
                if (samePair)
                {
                    placed = cable->ConnectJacks (targetID, fixedID, true);
                }
                else
                {
                    auto* newFirst = target;
                    if (auto* platter = target->GetMultiJack())
                    {
                        // A cable new to this platter goes to its first free jack, whichever jack
                        // was hit. One that had or has an end here keeps the exact target, so
                        // cables can be moved between jacks of the same platter.
                        auto onPlatter = [platter, this] (int id)
                        {
                            auto* j = FindJackByID (id);
                            return j != nullptr && j->GetMultiJack() == platter;
                        };
                        if (! onPlatter (x0) && ! onPlatter (y0) && ! onPlatter (cable->GetJack1ID()) && ! onPlatter (cable->GetJack2ID()))
                            if (auto* free = platter->FindFreeJack())
                                newFirst = free;
                    }
                    if (ReconnectCable (cable, (int) newFirst->OmbrixComponent::componentID, fixedID, true,
                                           cable->GetColour(), x0, y0) != nullptr)
                    {
                        placed = true;
                        cable->SetDrawnControlPoint (control);
                        cable->Animate (true);
                    }
                }
            }
        }
        juce::ignoreUnused (blocked);

        // A cable that found no place is removed. Only a picked-up cable with two former ends
        // leaves a disconnect step; a new one that was never plugged in leaves nothing to undo.
        if (! placed && r != nullptr)
        {
            if (! newCable && x0 != 0 && y0 != 0)
                PerformUndo (new CableUndo (globals, CableUndo::disconnect, x0, y0, cable->GetColour()));
            RemoveCable (cable->GetID(), false);
        }
    }

    HighlightCompatibleJacks (false, nullptr);
    removeChildComponent (&dragDrawer);
    draggedCable = nullptr;
    anchorJack = nullptr;
    // The areas are repainted before Clear, while the drawer still lists its cables. Those removed
    // above read as null.
    for (auto& entry : dragDrawer.GetCables())
        if (auto* cable = entry.get())
            RepaintCableArea (cable, cable->GetBounds (true));
    dragDrawer.Clear();
    SetBufferedToImage (true);
}
