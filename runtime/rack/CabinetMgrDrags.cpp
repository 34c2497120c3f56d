// Dragging in the rack: the lasso, cabinets up and down the stack, and
// modules into cabinets.

#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/DragModContainer.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/RackUndo.h"

namespace RackDrags
{
// The lasso's translucent yellow rectangle; it lets every click through.
class LassoRectangle : public juce::Component
{
public:
    LassoRectangle() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0x96fee600)); }
};

// Within this distance of a cabinet's inner top, dragged modules snap to it.
constexpr int snapDistance = 20;
}

//==============================================================================
void CabinetMgr::SetDragAutoRepeat (bool on)
{
    // JUCE now repeats drag events about every 50 ms while the pointer rests with the button held;
    // 0 ends that. The manager's timer runs at the same rate, so each drag that turns this on has
    // to turn it off when it ends.
    juce::Desktop::getInstance().beginDragAutoRepeat (on ? 50 : 0);
    if (on)
        startTimer (50);
    else
        stopTimer();
}

juce::Rectangle<int> CabinetMgr::ModuleAreaInRack (Cabinet& cabinet) const
{
    // The bounds are relative to the background's parent, so converting them from the cabinet
    // relies on the background being its direct child.
    auto& area = cabinet.GetBackground();
    return getLocalArea (&cabinet, area.getBounds());
}

void CabinetMgr::SaveAllModuleBounds()
{
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i))
            for (int m = 0; m < cabinet->GetNumModules(); ++m)
                if (auto* module = cabinet->GetModule (m))
                    module->SaveBounds();
}

void CabinetMgr::RecordModuleMoveUndo (bool nameStep)
{
    // Second half of a pair: BeginModuleDrag recorded the start positions in the same record. If
    // no module ended up elsewhere, no undo step is made.
    moduleMoveRecord->RecordEndPositions();
    if (! moduleMoveRecord->HasMoves())
        return;
    // Without a name of its own the move joins the open transaction. FinishModuleDrag uses this
    // for a drop into a new cabinet, so that one undo takes back both the move and the cabinet.
    if (nameStep)
        undoManager.beginNewTransaction (moduleMoveRecord->GetNumMoves() == 1 ? Translate ("Move Module") : Translate ("Move Modules"));
    // The undo manager takes ownership of the action and performs it at once, on modules that
    // already stand at their end positions.
    undoManager.perform (new ModulePosition (*moduleMoveRecord));
}

//==============================================================================
void CabinetMgr::UpdateLassoSelection (const juce::MouseEvent& e)
{
    // A missing rectangle marks the first step of a lasso. The pointer that starts it is
    // remembered, and the old selection is dropped unless Ctrl is held.
    if (lassoRectangle == nullptr)
    {
        lassoedModules.clear();
        lassoRectangle = std::make_unique<RackDrags::LassoRectangle>();
        addAndMakeVisible (*lassoRectangle);
        lassoRectangle->toFront (false);
        SetDragAutoRepeat (true);
        lassoSourceIndex = e.source.getIndex();
        if (! e.mods.isCtrlDown())
            DeselectAllModules();
    }
    // With several touches or mice, only the pointer that began the lasso may resize it.
    if (e.source.getIndex() != lassoSourceIndex)
        return;

    const auto from = getLocalPoint (e.eventComponent, e.getMouseDownPosition());
    const auto to = getLocalPoint (e.eventComponent, e.getPosition());
    // Building the rectangle from two corners sorts them, so dragging up and left works as well:
    // (200, 150) to (120, 90) gives x 120, y 90, width 80, height 60.
    auto area = juce::Rectangle<int> (from, to);
    // An empty rectangle intersects nothing. A level drag of 80 pixels would be 80 by 0 and select
    // no module; it is widened to 80 by 1.
    area.setSize (juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()));
    lassoRectangle->setBounds (area);

    for (int c = 0; c < GetCabinetCount(); ++c)
    {
        auto* cabinet = GetCabinet (c);
        if (cabinet == nullptr || IsSpecialCabinet (cabinet))
            continue;
        for (int m = 0; m < cabinet->GetNumModules(); ++m)
        {
            auto* module = cabinet->GetModule (m);
            if (module == nullptr)
                continue;
            const auto id = module->OmbrixComponent::componentID;
            const auto bounds = getLocalArea (module->getParentComponent(), module->getBounds());
            const bool touched = ! bounds.isEmpty() && bounds.intersects (area);
            const bool selected = IsModuleSelected (id);
            // Only what the lasso selected itself may it take back.
            if (selected && ! touched && lassoedModules.contains (id))
            {
                SelectModule (id, false, false);
                lassoedModules.removeFirstMatchingValue (id);
            }
            else if (! selected && touched)
            {
                // Suppose A was selected before a Ctrl lasso sweeps over A and B. Only B enters
                // lassoedModules, so pulling the lasso back deselects B and leaves A alone.
                SelectModule (id, true, false);
                lassoedModules.add (id);
            }
        }
    }
}

void CabinetMgr::EndLassoSelection (const juce::MouseEvent& e)
{
    // An index of -1 means no lasso is running, so a plain mouse release, or the release of
    // another pointer, changes nothing here.
    if (lassoSourceIndex < 0 || e.source.getIndex() != lassoSourceIndex)
        return;
    // Only the lasso's bookkeeping is dropped; the modules it selected stay selected.
    lassoedModules.clear();
    SetDragAutoRepeat (false);
    // Deleting the rectangle takes it off the rack and lets the next UpdateLassoSelection start
    // afresh.
    lassoRectangle.reset();
    lassoSourceIndex = -1;
}

//==============================================================================
void CabinetMgr::BeginCabinetDrag (juce::Point<int> grabInCabinet, juce::Point<int> pointer, const juce::MouseEvent& e)
{
    // The order has to be taken before anything is lifted. FinishCabinetDrag sets it against the
    // order after landing to decide whether there is a move to undo.
    cabinetMoveRecord->RecordOrder();
    auto* cables = GetCableMgr();
    if (cables != nullptr)
        cables->UpdateCablePositions (! cables->GetCableSettings().HideCablesDuringModuleDrag, true);
    cabinetDragActive = true;
    cabinetDragOffset = grabInCabinet;
    // The container must start at zero size, because its height so far gives the place of the next
    // cabinet lifted into it.
    cabinetDragContainer.setBounds (0, 0, 0, 0);
    draggedCabinets.clear();
    if (cables != nullptr)
        cables->SetModuleDragging (true, &cabinetDragContainer);
    SetDragAutoRepeat (true);

    for (auto id : juce::Array<juce::uint32> (selectedCabinets))
    {
        auto* cabinet = FindCabinetByID (id);
        if (cabinet == nullptr)
            continue;
        int at = 0;
        while (at < draggedCabinets.size() && draggedCabinets[at]->getY() <= cabinet->getY())
            ++at;
        draggedCabinets.insert (at, cabinet);
        cabinet->setVisible (true);
        // The old height becomes the cabinet's y, then the container grows by the cabinet's
        // height. Two cabinets of 100 and 150 sit at 0 and 100 in a container 250 tall. The first
        // one sets the width.
        const int height = cabinetDragContainer.getHeight();
        const int width = cabinetDragContainer.getWidth() == 0 ? cabinet->getWidth() : cabinetDragContainer.getWidth();
        // Adding the cabinet here takes it from its former parent component but not from the
        // manager's list. Loops over GetCabinet still meet it and have to skip it.
        cabinetDragContainer.addAndMakeVisible (cabinet);
        cabinetDragContainer.setSize (width, height + cabinet->getHeight());
        cabinet->setTopLeftPosition (0, height);
    }
    // The first move puts the container under the pointer and opens the gap without waiting for
    // the next drag event.
    MoveDraggedCabinets (pointer, e);
}

namespace RackDrags
{
// The y that decides where dragged cabinets land: their top, or their bottom
// while the pointer is below where it was pressed.
int CabinetProbeY (juce::Point<int> pointer, const juce::MouseEvent& e, int containerHeight, juce::Point<int> grab)
{
    // With the pointer at 300, the grab at 20 and a container 150 tall, the result is 280 when
    // dragging up and 430 when dragging down.
    return pointer.y + (e.getPosition().y > e.getMouseDownPosition().y ? containerHeight : 0) - grab.y;
}
}

void CabinetMgr::MoveDraggedCabinets (juce::Point<int> pointer, const juce::MouseEvent& e)
{
    if (! cabinetDragActive)
    {
        // A rail drag that lifted nothing only keeps the stack as it is.
        StackCabinets();
        return;
    }
    cabinetDragContainer.setTopLeftPosition (0, juce::jmax (0, pointer.y - cabinetDragOffset.y));
    const int gap = cabinetDragContainer.getHeight();
    const int dropIndex = GetCabinetDropIndex ({ 0, RackDrags::CabinetProbeY (pointer, e, gap, cabinetDragOffset) });

    // The cabinets that stay are stacked afresh at each step, with room for the lifted ones. Three
    // of height 100 with a gap of 150 and dropIndex 1 stand at 0, 250 and 350. If dropIndex equals
    // their number, no gap opens and the free place is below the last.
    int y = 0, position = 0;
    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        // Lifted cabinets are left out, so position counts in the same terms as dropIndex.
        if (cabinet == nullptr || cabinet->IsSelected() || draggedCabinets.contains (cabinet))
            continue;
        if (position++ == dropIndex)
            y += gap;
        cabinet->setTopLeftPosition (0, y);
        y += cabinet->getHeight();
    }
    if (auto* cables = GetCableMgr())
        cables->UpdateCablePositions (false, true);
}

void CabinetMgr::FinishCabinetDrag (juce::Point<int> pointer, const juce::MouseEvent& e)
{
    SetDragAutoRepeat (false);
    auto* cables = GetCableMgr();
    if (! cabinetDragActive)
    {
        StackCabinets();
        return;
    }

    // This is the same probe that MoveDraggedCabinets uses, so the cabinets land in the gap that
    // the drag displayed for this pointer position.
    const int dropIndex = GetCabinetDropIndex (
        { 0, RackDrags::CabinetProbeY (pointer, e, cabinetDragContainer.getHeight(), cabinetDragOffset) });
    const auto lifted = draggedCabinets;
    // All lifted cabinets leave the list before one is put back, because dropIndex counts only
    // those that stay. From A B C D with B and C lifted and dropIndex 2, the list shrinks to A D
    // and then becomes A D B C.
    for (auto* cabinet : lifted)
    {
        cabinetDragContainer.removeChildComponent (cabinet);
        background->addChildComponent (cabinet);
        RemoveCabinet (cabinet, false, false);
    }
    // Several cabinets land in the order they had, top to bottom.
    for (int i = 0; i < lifted.size(); ++i)
        InsertCabinet (lifted[i], dropIndex + i, false);

    if (cables != nullptr)
        cables->SetModuleDragging (false, nullptr);
    cabinetDragActive = false;
    StackCabinets();
    if (cables != nullptr)
    {
        // The cables are updated only after StackCabinets has given the cabinets their final
        // places.
        cables->UpdateCablePositions (false, true);
        cables->toFront (false);
    }

    cabinetMoveRecord->RecordNewOrder();
    // Cabinets put back where they came from leave no undo step.
    if (cabinetMoveRecord->HasMoves())
    {
        undoManager.beginNewTransaction (cabinetMoveRecord->GetNumMoves() == 1 ? Translate ("Move Cabinet") : Translate ("Move Cabinets"));
        undoManager.perform (new CabinetPosition (*cabinetMoveRecord));
    }
    cabinetDragContainer.setBounds (0, 0, 0, 0);
    draggedCabinets.clear();
    LayoutAndRefreshCables();
}

//==============================================================================
Cabinet* CabinetMgr::FindDropCabinet (juce::Rectangle<int> area) const
{
    // Only the height of the drag counts, so the band spans the whole rack and a drag beside a
    // cabinet still finds it. The width is kept at 1 or more, as an empty band would overlap
    // nothing.
    const auto band = area.withX (0).withWidth (juce::jmax (1, getWidth()));
    Cabinet* best = nullptr;
    Cabinet* first = nullptr;
    Cabinet* last = nullptr;
    int bestOverlap = -1;
    // The last accepting cabinet must be known beforehand, since the main loop treats it
    // differently when it gets there.
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i); cabinet != nullptr && cabinet->acceptsNewModules)
            last = cabinet;

    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        if (cabinet == nullptr || ! cabinet->acceptsNewModules)
            continue;
        if (first == nullptr)
            first = cabinet;
        const auto bounds = getLocalArea (cabinet->getParentComponent(), cabinet->getBounds());
        const int overlap = band.getIntersection (bounds).getHeight();
        // For a last cabinet at y 300 and 150 tall the limit is 50. A band at 420 and 100 tall
        // overlaps it by 30 and counts as below the stack; at 390 it overlaps by 60 and the
        // cabinet remains a candidate.
        if (cabinet == last && band.getY() > bounds.getY() && overlap < bounds.getHeight() / 3)
        {
            // Aimed below the stack.
            best = nullptr;
            break;
        }
        // Because the overlap starts at -1, a cabinet with no overlap can still be chosen, so a
        // drag above the stack gets the first one. On a tie the earlier cabinet stays.
        if (overlap > bestOverlap)
        {
            bestOverlap = overlap;
            best = cabinet;
        }
    }
    if (best != nullptr)
        return best;
    // Null asks the callers for a new cabinet. With newCabinetOnDrop off it is returned only if no
    // cabinet accepts modules.
    return newCabinetOnDrop ? nullptr : first;
}

void CabinetMgr::BeginModuleDrag (Module& clicked, juce::Point<int> grabInModule, juce::Point<int> pointer)
{
    moduleDragActive = true;
    // Bounds and start positions are recorded while the modules still sit in their cabinets; after
    // lifting it would be too late for undo.
    SaveAllModuleBounds();
    moduleMoveRecord->RecordStartPositions();
    auto* cables = GetCableMgr();
    if (cables != nullptr)
    {
        // Moving modules change the cables at every step: no cached picture.
        cables->SetBufferedToImage (false);
        cables->UpdateCablePositions (! cables->GetCableSettings().HideCablesDuringModuleDrag, true);
    }
    dragModContainer->Reset();
    addAndMakeVisible (*dragModContainer);
    dragModContainer->toFront (false);

    auto grab = grabInModule;
    for (int c = 0; c < GetCabinetCount(); ++c)
    {
        auto* cabinet = GetCabinet (c);
        if (cabinet == nullptr || ! cabinet->acceptsNewModules)
            continue;
        // The modules are listed first, so that lifting one cannot disturb the walk through the
        // cabinet.
        juce::Array<Module*> inCabinet;
        for (int m = 0; m < cabinet->GetNumModules(); ++m)
            inCabinet.add (cabinet->GetModule (m));
        for (auto* module : inCabinet)
        {
            // A module that fills its cabinet, and the designer's module
            // document, stay where they are.
            if (module == nullptr || ! IsModuleSelected (module->OmbrixComponent::componentID) || module->FillsCabinetWidth()
                || ! module->IsRackModule())
                continue;
            dragModContainer->AddDraggedModule (module);
            // The grab was measured inside the clicked module. Adding the module's x lets a probe
            // find the left edge of the whole dragged group: grabbed at 10 in a module at x 120
            // gives 130, so a pointer at 500 puts that edge at 370.
            if (module == &clicked)
                grab.x += module->getX();
        }
    }

    // No real pointer has this position, so the first MoveDraggedModules cannot return early as if
    // nothing had moved.
    lastDragPosition = { std::numeric_limits<int>::min(), std::numeric_limits<int>::min() };
    // If the selection held nothing that may be lifted, the preparations are taken back. With
    // moduleDragActive off, later moves do nothing.
    if (dragModContainer->GetNumEntries() == 0)
    {
        moduleDragActive = false;
        removeChildComponent (dragModContainer.get());
        if (cables != nullptr)
            cables->SetBufferedToImage (true);
        lastDragPosition = pointer;
        return;
    }
    SetDragAutoRepeat (true);
    // The grab offset has to be set before MoveDraggedModules below, which works out its probe
    // from it.
    moduleGrabOffset = grab;
    dropTarget = nullptr;
    if (cables != nullptr)
        cables->SetModuleDragging (true, dragModContainer.get());
    MoveDraggedModules (pointer);
    lastDragPosition = pointer;
}

void CabinetMgr::ShowNewCabinetPreview (juce::Rectangle<int> probe)
{
    auto* first = GetCabinet (0);
    const int rail = first != nullptr ? first->GetLeftRailWidth() : 0;
    const int cabinetWidth = first != nullptr ? first->getWidth() : 0;
    // Keeps the group between the rails: in a cabinet 1000 wide with rails of 30, a group 200 wide
    // starts at 740 at most, counted from the left rail.
    const int startX = probe.getX() < 0 ? 0 : juce::jmin (probe.getX(), cabinetWidth - 2 * rail - probe.getWidth());
    const int y = railHeight + (background != nullptr ? background->getHeight() : 0) + 1;

    newCabinetPreviewRects.clearQuick();
    // The modules are laid side by side, one pixel apart: with a rail of 30 and startX 100, widths
    // 80 and 120 give x 130 and 211. Old and new areas are both repainted so that no outline is
    // left behind. The stored areas are in rack coordinates, which FinishModuleDrag converts.
    int x = rail + startX;
    for (int i = 0; i < dragModContainer->GetNumEntries(); ++i)
    {
        repaint (dragModContainer->GetEntryArea (i));
        const auto size = dragModContainer->GetEntryModuleBounds (i);
        const juce::Rectangle<int> area (x, y, size.getWidth(), size.getHeight());
        dragModContainer->SetEntryArea (i, area);
        repaint (area);
        newCabinetPreviewRects.add (area);
        x += size.getWidth() + 1;
    }
    showNewCabinetPreview = true;
    dragModContainer->setTopLeftPosition (juce::jlimit (0, getWidth(), rail + startX), y);
}

void CabinetMgr::HideNewCabinetPreview()
{
    // Each step over a cabinet calls this, so without a preview it returns before repainting the
    // whole rack.
    if (! showNewCabinetPreview)
        return;
    repaint();
    showNewCabinetPreview = false;
    newCabinetPreviewRects.clearQuick();
}

void CabinetMgr::MoveDraggedModules (juce::Point<int> pointer)
{
    // Auto-repeat also calls with a resting pointer, and such calls end here.
    if (pointer == lastDragPosition)
        return;
    lastDragPosition = pointer;
    if (! moduleDragActive || dragModContainer->GetNumEntries() == 0)
        return;

    // This is where the group's top left corner would be without snapping; the target is chosen
    // from it.
    const juce::Rectangle<int> probe (juce::jmax (pointer.x, 0) - moduleGrabOffset.x, juce::jmax (pointer.y, 0) - moduleGrabOffset.y,
                                      dragModContainer->getWidth(), dragModContainer->getHeight());
    auto* target = FindDropCabinet (probe);
    if (target != nullptr)
    {
        HideNewCabinetPreview();
        const auto area = ModuleAreaInRack (*target);
        // For an inner top at 200, a probe at 185 snaps to 200 while one at 180 stays, since a
        // distance of exactly 20 is too far.
        const int y = std::abs (probe.getY() - area.getY()) < RackDrags::snapDistance ? area.getY() : probe.getY();
        const int x = probe.getX() < area.getX()
                        ? area.getX()
                        : juce::jmin (probe.getX(), target->getWidth() - target->GetLeftRailWidth() - probe.getWidth());
        dragModContainer->setTopLeftPosition (juce::jlimit (0, getWidth(), x), y);
        // Both points are relative to the module area. The container has to be placed first,
        // because its position is read here.
        dragModContainer->SetHoveredCabinet (target, dragModContainer->getPosition() - area.getPosition(),
                                             pointer - area.getPosition());
    }
    else
    {
        dragModContainer->SetHoveredCabinet (nullptr, {}, {});
        ShowNewCabinetPreview (probe);
    }
    dropTarget = target;
    if (auto* cables = GetCableMgr())
        cables->UpdateCablePositions (false, false);
}

void CabinetMgr::FinishModuleDrag (juce::Point<int> pointer)
{
    moduleDragActive = false;
    SetDragAutoRepeat (false);
    auto* cables = GetCableMgr();
    if (dragModContainer->GetNumEntries() == 0)
    {
        removeChildComponent (dragModContainer.get());
        return;
    }

    const juce::Rectangle<int> probe (pointer.x - moduleGrabOffset.x, pointer.y - moduleGrabOffset.y,
                                      dragModContainer->getWidth(), dragModContainer->getHeight());
    // The target is worked out again from the release point, which may differ from that of the
    // last move.
    auto* target = FindDropCabinet (probe);
    Cabinet* receiving = target;
    if (target != nullptr)
    {
        const auto area = ModuleAreaInRack (*target);
        const int innerTop = getLocalPoint (target->getParentComponent(), target->getPosition()).y + target->GetMarginHeight();
        const int innerLeft = getLocalPoint (target->getParentComponent(), target->getPosition()).x + target->GetLeftRailWidth();
        const int y = std::abs (probe.getY() - innerTop) < RackDrags::snapDistance ? innerTop : probe.getY();
        const int x = probe.getX() < innerLeft
                        ? innerLeft
                        : juce::jmin (probe.getX(), target->getWidth() - probe.getWidth() - target->GetLeftRailWidth());
        dragModContainer->setTopLeftPosition (juce::jlimit (0, getWidth(), x), y);
        // Landing places come from the cabinet the modules are over now.
        if (dragModContainer->GetHoveredCabinet() != target)
            dragModContainer->SetHoveredCabinet (target, dragModContainer->getPosition() - area.getPosition(),
                                                 pointer - area.getPosition());
    }
    else
    {
        if (dragModContainer->GetHoveredCabinet() != nullptr)
            dragModContainer->SetHoveredCabinet (nullptr, {}, {});
        // The loop below needs the areas that the preview lays out, so they are made now if the
        // drag never showed one.
        if (! showNewCabinetPreview)
            ShowNewCabinetPreview (probe);
        // Opened before the cabinet is added, so that the cabinet and the later module move share
        // one undo step.
        undoManager.beginNewTransaction (Translate ("Add Cabinet"));
        receiving = AddCabinet (-1, true);
        const int rail = GetFirstCabinetLeftRail();
        // Turns the preview's rack coordinates into places in the new cabinet: the rail is taken
        // off and y becomes 0. With a rail of 30, x 130 and 211 become 100 and 181.
        for (int i = 0; i < dragModContainer->GetNumEntries(); ++i)
            dragModContainer->SetEntryArea (i, dragModContainer->GetEntryArea (i).translated (-rail, 0).withY (0));
        dragModContainer->setTopLeftPosition (juce::jlimit (0, getWidth(), dragModContainer->GetEntryArea (0).getX()), probe.getY());
    }
    dragModContainer->DropModules (true, receiving);

    if (cables != nullptr)
        cables->SetModuleDragging (false, nullptr);
    // The move is recorded before an auto-aligned cabinet packs its modules,
    // so that undo takes back the packing first and the move after it.
    RecordModuleMoveUndo (target != nullptr);
    if (receiving != nullptr && receiving->autoAlign)
        receiving->AlignModules (false, false);
    // Saved after packing, so the bounds are those of the settled modules.
    SaveAllModuleBounds();
    if (cables != nullptr)
        cables->UpdateCablePositions (false, true);
    HideNewCabinetPreview();
    removeChildComponent (dragModContainer.get());
    // Comes last for the container, since dropping and placing the modules both read its entries.
    dragModContainer->Reset();
    dropTarget = nullptr;
    // The modules rest again, so the cached cable picture that BeginModuleDrag switched off can
    // return.
    if (cables != nullptr)
        cables->SetBufferedToImage (true);
    LayoutAndRefreshCables();
}
