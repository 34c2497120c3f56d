/*
 * Keeps the rack's cables and a weak list of its jacks, turns drags and clicks into connections,
 * and draws the cable lines. Undoable changes go to the undo manager as CableConnectionUndo steps,
 * which call back into Connect and Disconnect; other changes call those two directly. A cable's ID
 * is stored both in the cable and in its two jacks, so whatever drops a cable must also clear the
 * ID in the jacks that remain. The code runs on the message thread.
 */
#include "runtime/controls/rack/CableMgr.h"
#include "runtime/controls/rack/CabinetMgr.h"
#include "runtime/controls/panel/OmbrixJack.h"
#include "runtime/controls/rack/Module.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include <cmath>

// One connection made or undone in the rack's undo history. The jacks are
// held weakly: a step whose jacks are gone does nothing.
class CableConnectionUndo : public juce::UndoableAction
{
public:
    CableConnectionUndo (CableMgr& layer, OmbrixJack* first, OmbrixJack* second, bool connects, juce::Colour c)
        : cables (&layer), a (first), b (second), connect (connects), colour (c)
    {
        // A step that unplugs notes the cable's ID and colour now, while the cable still exists,
        // so that undo can restore both.
        if (! connect)
            if (auto* cable = layer.FindCableBetween (first, second))
            {
                cableID = cable->GetID();
                colour = cable->GetColour();
            }
    }

    bool perform() override { return connect ? Plug() : Unplug(); }
    bool undo() override    { return connect ? Unplug() : Plug(); }
    int getSizeInUnits() override { return 1; }

private:
    bool Plug()
    {
        // The first time the ID is 0 and Connect picks one. A redo asks for the same ID again, so
        // other undo steps that find the cable by ID, such as a colour change, still reach it.
        if (cables != nullptr)
            if (auto* cable = cables->Connect (a.get(), b.get(), cableID, colour))
                cableID = cable->GetID();
        return true;
    }

    bool Unplug()
    {
        if (cables != nullptr)
            if (auto* cable = cables->FindCableBetween (a.get(), b.get()))
            {
                // The colour is read again, as it may have changed since the cable was plugged in.
                colour = cable->GetColour();
                cables->Disconnect (cable->GetID());
            }
        return true;
    }

    juce::Component::SafePointer<CableMgr> cables;
    juce::WeakReference<OmbrixJack> a, b;
    bool connect;
    juce::Colour colour;
    int cableID = 0;
};

CableMgr::CableMgr (OmbrixObjects* globalsRecord) : globals (globalsRecord)
{
    // Neither the layer nor its children take clicks, so the mouse reaches the modules beneath.
    setInterceptsMouseClicks (false, false);
}

CableMgr::~CableMgr()
{
    // Jacks may outlive the layer: none may keep the ID of a cable that is gone.
    for (auto* cable : cables)
        for (auto* end : { cable->GetJack1(), cable->GetJack2() })
            if (end != nullptr && end->GetCableID() == cable->GetID())
                end->SetCableID (0, false);
    cables.clear();
}

// ---- Jacks

void CableMgr::AddJack (OmbrixJack* jack)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (jack != nullptr && ! HasJack (jack))
        jacks.add (jack);
}

void CableMgr::RemoveJack (OmbrixJack* jack)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    for (int i = jacks.size(); --i >= 0;)
        if (jacks.getReference (i).get() == jack || jacks.getReference (i).get() == nullptr)
            jacks.remove (i);
    if (jack == nullptr)
        return;

    // Every gesture or hover that names this jack is dropped, so none of them goes on with a jack
    // that has left.
    if (pendingClickJack.get() == jack)
        pendingClickJack = nullptr;
    if (dragSource.get() == jack)
    {
        dragging = false;
        dragSource = nullptr;
        movingCableID = 0;
    }
    if (hoveredJackID == jack->OmbrixComponent::componentID)
    {
        hoveredJackID = 0;
        hoveredCableID = 0;
    }

    // Runs backwards because cables are removed on the way.
    for (int i = cables.size(); --i >= 0;)
    {
        auto* cable = cables[i];
        if (! cable->IsPluggedInto (jack))
            continue;
        const int id = cable->GetID();
        // The other end is taken before the removal, which deletes the cable. Only that jack has
        // its ID cleared, and only if it still holds this cable.
        juce::WeakReference<OmbrixJack> other (cable->GetOtherEnd (jack));
        cables.remove (i);
        if (auto* otherJack = other.get())
            if (otherJack->GetCableID() == id)
                otherJack->SetCableID (0, false);
    }
    repaint();
}

OmbrixJack* CableMgr::GetJack (int index) const
{
    // The result can be null for a valid index too, when the jack there has gone.
    return juce::isPositiveAndBelow (index, jacks.size()) ? jacks.getReference (index).get() : nullptr;
}

bool CableMgr::HasJack (const OmbrixJack* jack) const
{
    for (auto& entry : jacks)
        if (entry.get() == jack)
            return true;
    return false;
}

OmbrixJack* CableMgr::FindJackAt (juce::Point<int> layerPoint) const
{
    // Searched from the newest entry back, so where jacks overlap the one added last wins.
    for (int i = jacks.size(); --i >= 0;)
        if (auto* jack = jacks.getReference (i).get())
            if (jack->isShowing() && jack->getLocalBounds().contains (jack->getLocalPoint (this, layerPoint)))
                return jack;
    return nullptr;
}

// ---- Cables

Cable* CableMgr::FindCable (int cableID) const
{
    // 0 stands for "no cable" in the jacks, and no cable is ever found under it.
    if (cableID == 0)
        return nullptr;
    for (auto* cable : cables)
        if (cable->GetID() == cableID)
            return cable;
    return nullptr;
}

Cable* CableMgr::FindCableBetween (const OmbrixJack* a, const OmbrixJack* b) const
{
    if (a == nullptr || b == nullptr)
        return nullptr;
    for (auto* cable : cables)
        if (cable->IsPluggedInto (a) && cable->GetOtherEnd (a) == b)
            return cable;
    return nullptr;
}

bool CableMgr::CanConnect (const OmbrixJack* a, const OmbrixJack* b)
{
    // A jack fits only one of the opposite type, and never itself.
    return a != nullptr && b != nullptr && a != b && b->GetKind() == a->GetOppositeJackType();
}

juce::UndoManager* CableMgr::GetUndoManager() const
{
    auto* cabinet = globals != nullptr ? globals->cabinetManager : nullptr;
    return cabinet != nullptr ? &cabinet->GetUndoManager() : nullptr;
}

Cable* CableMgr::ConnectJacks (OmbrixJack* a, OmbrixJack* b, bool undoable)
{
    if (! CanConnect (a, b))
        return nullptr;
    if (undoable)
        if (auto* undoManager = GetUndoManager())
        {
            // Old cables are removed as undo steps of their own, so undoing brings them back.
            // Connect would also clear the jacks, but without a trace in the history. If both
            // jacks share one cable, the first pass removes it and the second finds nothing.
            for (auto* end : { a, b })
                if (auto* old = FindCable (end->GetCableID()))
                    RemoveCable (old->GetID(), true);
            undoManager->perform (new CableConnectionUndo (*this, a, b, true, cableColour));
            // The undo manager reports only success, so the new cable is looked up.
            return FindCableBetween (a, b);
        }
    // Also reached for an undoable request when the rack has no undo manager.
    return Connect (a, b, 0, cableColour);
}

Cable* CableMgr::Connect (OmbrixJack* a, OmbrixJack* b, int wantedID, juce::Colour colour)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (! CanConnect (a, b))
        return nullptr;

    // A jack holds one cable: plugging in replaces what it held.
    juce::WeakReference<OmbrixJack> first (a), second (b);
    for (auto* end : { a, b })
        if (auto* old = FindCable (end->GetCableID()))
            Disconnect (old->GetID());
    if (first.get() == nullptr || second.get() == nullptr)
        return nullptr;

    // A wanted ID is used if it is free. With nextCableID at 9, a free 5 stays 5 and the counter
    // stays at 9; if 5 is taken, the cable gets 9 and the counter moves to 10.
    int id = wantedID;
    if (id == 0 || FindCable (id) != nullptr)
        id = nextCableID;
    nextCableID = juce::jmax (nextCableID, id + 1);

    const int type = Cable::CableTypeForJackKind (a->GetKind());
    // Without an initialized Java engine the cable works with no peer.
    jobject peer = nullptr;
    if (auto* engine = JavaEngine::GetExistingInstance())
        if (engine->initialized)
            peer = engine->CreateJavaCable (type, globals);

    auto* cable = cables.add (new Cable (id, type, peer, a, b, colour));
    // The cable is in the list before the jacks learn its ID, so they can look it up at once. The
    // second jack is checked again because telling the first may have destroyed it.
    a->SetCableID (id, false);
    if (second.get() != nullptr)
        b->SetCableID (id, false);
    repaint();
    return cable;
}

void CableMgr::RemoveCable (int cableID, bool undoable)
{
    auto* cable = FindCable (cableID);
    if (cable == nullptr)
        return;
    if (undoable)
        if (auto* undoManager = GetUndoManager())
            if (cable->GetJack1() != nullptr && cable->GetJack2() != nullptr)
            {
                undoManager->perform (new CableConnectionUndo (*this, cable->GetJack1(), cable->GetJack2(), false, cable->GetColour()));
                return;
            }
    Disconnect (cableID);
}

void CableMgr::Disconnect (int cableID)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    auto* cable = FindCable (cableID);
    if (cable == nullptr)
        return;
    if (hoveredCableID == cableID)
        hoveredCableID = 0;

    // The cable leaves the list before the jacks hear of it, so that what
    // they do in answer never finds it half gone.
    juce::WeakReference<OmbrixJack> ends[] { cable->GetJack1(), cable->GetJack2() };
    cables.removeObject (cable);
    for (auto& end : ends)
        if (auto* jack = end.get())
            if (jack->GetCableID() == cableID)
                jack->SetCableID (0, false);
    repaint();
}

// ---- Gestures

void CableMgr::BeginCableDrag (OmbrixJack* jack, juce::Point<int> layerPoint, bool)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (jack == nullptr)
        return;
    dragging = true;
    dragSource = jack;
    dragPoint = layerPoint;
    // Non-zero when the jack was already patched: the drag then moves that plug instead of
    // starting a new cable.
    movingCableID = jack->GetCableID();
    // One transaction covers the whole drag, so removing a cable and plugging it in elsewhere are
    // undone together.
    if (auto* undoManager = GetUndoManager())
        undoManager->beginNewTransaction (TRANS ("Connect Cable"));
    repaint();
}

void CableMgr::DragCable (juce::Point<int> layerPoint, const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragPoint = layerPoint;
    auto* under = FindJackAt (layerPoint);
    // Over no jack the ID is 0, which clears the hover.
    SetHoveredJack (under != nullptr ? under->OmbrixComponent::componentID : 0);
    repaint();
}

void CableMgr::FinishCableDrag (OmbrixJack* jack, juce::Point<int> layerPoint, const juce::MouseEvent&)
{
    if (! dragging)
        return;
    // The drag state is cleared before any of the returns below, so no outcome leaves a drag
    // running.
    dragging = false;
    auto* source = dragSource.get();
    dragSource = nullptr;
    const int moving = std::exchange (movingCableID, 0);
    SetHoveredJack (0);
    repaint();
    // Only the jack that began the drag may finish it.
    if (source == nullptr || source != jack)
        return;

    auto* target = FindJackAt (layerPoint);
    if (target == source)
        return;

    if (auto* cable = FindCable (moving))
    {
        // The plug of a patched jack was pulled out: it goes to the jack it is
        // dropped on, or out of the rack when it is dropped elsewhere.
        juce::WeakReference<OmbrixJack> fixedEnd (cable->GetOtherEnd (source));
        if (target != nullptr && ! CanConnect (fixedEnd.get(), target))
            return;
        RemoveCable (moving, true);
        if (target != nullptr && fixedEnd.get() != nullptr)
            ConnectJacks (fixedEnd.get(), target, true);
        return;
    }

    // Reached when the source had no cable: a plain new connection.
    if (CanConnect (source, target))
        ConnectJacks (source, target, true);
}

void CableMgr::HandleMouseMove (const juce::MouseEvent& e)
{
    // The event is relative to the component that sent it, so it is converted to layer
    // coordinates.
    lastMousePosition = e.getEventRelativeTo (this).getPosition();
}

void CableMgr::JackClicked (OmbrixJack* jack)
{
    if (! clickToConnect || jack == nullptr)
        return;
    auto* pending = pendingClickJack.get();
    // The first click picks a jack, and a second click on it lets it go.
    if (pending == nullptr || pending == jack)
    {
        pendingClickJack = pending == jack ? nullptr : jack;
        return;
    }
    if (CanConnect (pending, jack))
    {
        ConnectJacks (pending, jack, true);
        pendingClickJack = nullptr;
        return;
    }
    // A jack that does not fit replaces the pending one, so the next click starts from it.
    pendingClickJack = jack;
}

void CableMgr::SetCableDragActive (bool active)
{
    // The transaction begins only when the mode is switched on, so asking for it again does not
    // split the connections already clicked.
    if (active && ! clickToConnect)
        if (auto* undoManager = GetUndoManager())
            undoManager->beginNewTransaction (TRANS ("Connect Cable"));
    clickToConnect = active;
    if (! active)
        pendingClickJack = nullptr;
}

OmbrixJack* CableMgr::GetPendingClickJack() const
{
    return pendingClickJack.get();
}

void CableMgr::SetHoveredJack (juce::uint32 jackComponentID)
{
    if (jackComponentID == hoveredJackID)
        return;
    const auto old = hoveredJackID;
    hoveredJackID = jackComponentID;
    // Reset first, so that an ID matching no jack, 0 included, leaves no cable hovered.
    hoveredCableID = 0;
    for (auto& entry : jacks)
        if (auto* jack = entry.get())
            if (jack->OmbrixComponent::componentID == jackComponentID)
                hoveredCableID = jack->GetCableID();
    // Both the jack left and the jack entered need a repaint, and only when highlighting is on.
    if (highlightJacks)
    {
        RepaintJack (old);
        RepaintJack (jackComponentID);
    }
}

void CableMgr::RepaintJack (juce::uint32 jackComponentID)
{
    if (jackComponentID == 0)
        return;
    for (auto& entry : jacks)
        if (auto* jack = entry.get())
            if (jack->OmbrixComponent::componentID == jackComponentID)
                jack->repaint();
}

juce::Point<int> CableMgr::CentreOf (const OmbrixJack& jack) const
{
    return getLocalPoint (&jack, jack.getLocalBounds().getCentre());
}

juce::Rectangle<int> CableMgr::GetCableBounds (const Cable& cable) const
{
    auto* a = cable.GetJack1();
    auto* b = cable.GetJack2();
    if (a == nullptr || b == nullptr)
        return {};
    // The line's box, grown by the stroke drawn in paint.
    return juce::Rectangle<int> (CentreOf (*a), CentreOf (*b)).expanded ((int) std::ceil (cableThickness / 2.0f) + 1);
}

void CableMgr::SetCablesHiddenOver (juce::Rectangle<int> layerArea, bool hidden)
{
    for (auto* cable : cables)
        if (GetCableBounds (*cable).intersects (layerArea))
            cable->SetHidden (hidden);
}

void CableMgr::RemoveAllCables()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    // The list is emptied before the jacks hear of it, as for one cable.
    juce::OwnedArray<Cable> removed;
    removed.swapWith (cables);
    // Cleared with the cables, so no later cable is compared with an old one's place.
    placedCables.clear();
    hoveredCableID = 0;
    for (auto* cable : removed)
    {
        // Done while the jacks are still set, since the area is worked out from them.
        repaint (GetCableBounds (*cable));
        for (auto* jack : { cable->GetJack1(), cable->GetJack2() })
            if (jack != nullptr && jack->GetCableID() == cable->GetID())
                jack->SetCableID (0, false);
    }
}

void CableMgr::UpdateCablePositions (bool onlySelected, bool force)
{
    auto onSelectedModule = [] (OmbrixJack* jack)
    {
        auto* module = jack != nullptr ? jack->ownerModule.get() : nullptr;
        return module != nullptr && module->IsSelected();
    };

    for (auto* cable : cables)
    {
        // One end on a selected module is enough, since moving that module moves the cable.
        if (onlySelected && ! onSelectedModule (cable->GetJack1()) && ! onSelectedModule (cable->GetJack2()))
            continue;
        const auto now = GetCableBounds (*cable);
        auto placed = placedCables.find (cable->GetID());
        const bool known = placed != placedCables.end();
        if (! force && known && placed->second == now)
            continue;
        // The old area is repainted along with the new one, or the line would stay visible where
        // it was. Without force, a cable whose box has not changed is skipped.
        if (known)
            repaint (placed->second);
        repaint (now);
        placedCables[cable->GetID()] = now;
    }
}

void CableMgr::paint (juce::Graphics& g)
{
    for (auto* cable : cables)
    {
        auto* a = cable->GetJack1();
        auto* b = cable->GetJack2();
        // A cable is drawn only when both jacks are on screen, so none leads to a hidden panel.
        if (cable->IsHidden() || a == nullptr || b == nullptr || ! a->isShowing() || ! b->isShowing())
            continue;
        g.setColour (cable->GetColour());
        g.drawLine (juce::Line<int> (CentreOf (*a), CentreOf (*b)).toFloat(), cableThickness);
    }
    // The line under the pointer is drawn over the cables. When a plug is being moved, its old
    // cable stays visible until the drop.
    if (dragging)
        if (auto* source = dragSource.get())
        {
            g.setColour (cableColour);
            g.drawLine (juce::Line<int> (CentreOf (*source), dragPoint).toFloat(), cableThickness);
        }
}
