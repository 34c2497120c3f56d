/*
 * Decides where modules stand in a cabinet: it places a single module near a wanted x, previews a
 * drop while a group is dragged over, and packs modules to one side. A module has up to three
 * positions that can differ: where it is drawn, where its running slide will end, and its
 * remembered bounds. BeginDropPreview starts a preview, and ComputeDropPosition then works from
 * the remembered bounds and moves modules without saving, so successive previews do not add up.
 * ClearDropTarget removes the zones but moves no module; RestoreModulePositions sends modules
 * home. Placement and alignment save the modules they move.
 */
#include "platform/TranslationTable.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/DragModContainer.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/RackUndo.h"

namespace
{
    // In milliseconds. While such a slide runs, getBounds() is only a point on the way, so layout
    // decisions go through GetModuleTargetBounds.
    constexpr int animationMs = 100;

    juce::Rectangle<int> RememberedBounds (Module* module)
    {
        return module->GetSavedBounds();
    }
}

// A null module gives an empty rectangle, which intersects nothing, so the searches below pass
// over it.
juce::Rectangle<int> Cabinet::GetModuleTargetBounds (Module* module, bool useRemembered) const
{
    if (module == nullptr)
        return {};
    if (useRemembered)
        return RememberedBounds (module);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (animator.isAnimating (module))
        return animator.getComponentDestination (module);
    return module->getBounds();
}

// Gives the lowest matching index, or -1 when nothing is hit. Edges that only touch do not count:
// a module covering 0 to 50 is not hit by an area that starts at 50.
int Cabinet::IndexOfModuleIntersecting (juce::Rectangle<int> area, bool useRemembered) const
{
    for (int i = 0; i < GetNumModules(); ++i)
        if (GetModuleTargetBounds (GetModule (i), useRemembered).intersects (area))
            return i;
    return -1;
}

// The result is ordered by the x at which the modules are drawn now, whichever bounds the hit test
// used. Callers rely on that order when they take the first entry as leftmost and the last as
// rightmost.
juce::Array<Module*> Cabinet::GetModulesIntersecting (juce::Rectangle<int> area, bool useRemembered) const
{
    juce::Array<Module*> found;
    for (int i = 0; i < GetNumModules(); ++i)
    {
        auto* module = GetModule (i);
        if (! GetModuleTargetBounds (module, useRemembered).intersects (area))
            continue;
        // Binary search for the insertion point. Equal x values go to the right, so modules at the
        // same x keep their index order.
        int low = 0, high = found.size();
        while (low < high)
        {
            const int middle = (low + high) / 2;
            if (found.getUnchecked (middle)->getX() <= module->getX())
                low = middle + 1;
            else
                high = middle;
        }
        found.insert (low, module);
    }
    return found;
}

// The x is held at 0 or more, whatever the caller worked out. With saveBounds false the remembered
// bounds stay as they were, and the drop preview depends on that to find its way back.
void Cabinet::MoveModuleAnimated (Module* module, juce::Rectangle<int> area, bool saveBounds)
{
    if (module == nullptr)
        return;
    area.setX (juce::jmax (0, area.getX()));
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // A slide already heading for this area is left alone. ComputeDropPosition can ask for the
    // same target again and again, and restarting each time would keep the module from arriving at
    // an even pace.
    const bool alreadyGoing = animator.isAnimating (module) ? animator.getComponentDestination (module) == area
                                                            : module->getBounds() == area;
    if (! alreadyGoing)
        animator.animateComponent (module, area, 1.0f, animationMs, false, 1.0, 1.0);
    if (saveBounds)
        module->SaveBounds();
}

// Free pixels between a module and its neighbour, or the cabinet's edge for the first and last
// module. Overlaps and a bad index both read as 0. A module at 100 that is 50 wide, with the next
// one at 170, has 170 - 50 - 100 = 20 on its right.
int Cabinet::GetGapBesideModule (int index, bool rightSide, bool useRemembered) const
{
    const int count = GetNumModules();
    if (index < 0 || index >= count)
        return 0;
    const auto here = GetModuleTargetBounds (GetModule (index), useRemembered);
    int gap;
    if (! rightSide)
    {
        if (index == 0)
            gap = here.getX();
        else
        {
            const auto left = GetModuleTargetBounds (GetModule (index - 1), useRemembered);
            gap = here.getX() - left.getX() - left.getWidth();
        }
    }
    else if (index == count - 1)
        gap = background.getWidth() - here.getX() - here.getWidth();
    else
        gap = GetModuleTargetBounds (GetModule (index + 1), useRemembered).getX() - here.getWidth() - here.getX();
    return juce::jmax (0, gap);
}

// Returns the index of the module that was hit, or whatever PlaceModuleInFirstGap returns when the
// work is handed on. It goes there when x hits nothing, when the room left of the hit module is
// too small, or when the right side has room and x is nearer to that edge.
int Cabinet::PlaceModule (Module* module, int x)
{
    const int w = module->getWidth(), h = module->getHeight();
    auto* owner = module->GetCurrentCabinet();
    // For a module that comes from another cabinet, the hit test and the gaps use the remembered
    // layout, not the one a preview may have pushed apart.
    const bool useRemembered = owner != nullptr && owner != this;

    const int index = IndexOfModuleIntersecting ({ x, 0, w + moduleSpacing, h }, useRemembered);
    if (index < 0)
        return PlaceModuleInFirstGap (module, x);
    if (GetGapBesideModule (index, false, useRemembered) < w + moduleSpacing)
        return PlaceModuleInFirstGap (module, x);

    auto* neighbour = GetModule (index);
    const auto m = GetModuleTargetBounds (neighbour, false);
    if (GetGapBesideModule (index, true, useRemembered) >= w + moduleSpacing
        && std::abs (x - m.getRight()) < std::abs (x - m.getX()))
        return PlaceModuleInFirstGap (module, x);

    // Step left past whatever the module would cover.
    const int count = GetNumModules();
    // Moving past one module can land on the next, so the test repeats. The step count ends the
    // loop even if the modules never leave a free spot.
    int steps = 0;
    for (auto covered = GetModulesIntersecting ({ x, 0, w, h }, false);
         ! covered.isEmpty() && steps <= count; covered = GetModulesIntersecting ({ x, 0, w, h }, false), ++steps)
        x = covered.getFirst()->getX() - (w + moduleSpacing);
    // The left side ran out. Start again just left of the neighbour and step right past whatever
    // is covered there.
    if (x < 0)
    {
        x = neighbour->getX() - (w + moduleSpacing);
        steps = 0;
        for (auto covered = GetModulesIntersecting ({ x, 0, w, h }, false);
             ! covered.isEmpty() && steps <= count; covered = GetModulesIntersecting ({ x, 0, w, h }, false), ++steps)
            x = covered.getLast()->getRight() + moduleSpacing;
    }
    MoveModuleAnimated (module, { x, 0, w, h }, true);
    return index;
}

// Takes x itself if it is free, otherwise the start of the first gap that is wide enough,
// otherwise a place after the last module. Returns the index of the module being looked at when
// the place was found, or -1 for the end. With width 40, spacing 1 and modules at 0 to 50 and 100
// to 150, x = 55 is taken as it is and gives 0, while x = 20 moves to 51 and gives 1.
int Cabinet::PlaceModuleInFirstGap (Module* module, int x)
{
    const int w = module->getWidth(), h = module->getHeight();
    const int count = GetNumModules();
    int start = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto t = GetModuleTargetBounds (GetModule (i), false);
        // The span up to the next module still contains module i, so this is only a quick
        // rejection. The intersection test further down decides whether the candidate is really
        // free.
        const int next = i + 1 < count ? GetModule (i + 1)->getX() : GetModule (i)->getX() + 1;
        if (next - start >= w + moduleSpacing)
        {
            const bool atStart = juce::Rectangle<int> (start, 0, w, h).intersects (t);
            const bool atX = juce::Rectangle<int> (x, 0, w, h).intersects (t);
            int candidate = x;
            bool hasCandidate = true;
            if (x < start || atX)
            {
                // The wanted x is behind this gap or under module i, so the gap's start is tried
                // instead, unless module i covers that as well.
                candidate = start;
                hasCandidate = ! atStart;
            }
            if (hasCandidate && IndexOfModuleIntersecting ({ candidate, 0, w, h }, false) < 0)
            {
                MoveModuleAnimated (module, { candidate, 0, w, h }, true);
                return i;
            }
        }
        start = t.getRight() + moduleSpacing;
    }
    int target = x;
    // No gap fitted. An x beyond the last module is kept; a smaller one is moved to just after it.
    if (count > 0)
        target = juce::jmax (x, GetModuleTargetBounds (GetModule (count - 1), false).getRight() + moduleSpacing);
    MoveModuleAnimated (module, { juce::jmax (0, target), 0, w, h }, true);
    return -1;
}

//==============================================================================
int Cabinet::GetRoomToTheRight (int start, int limit, int& lastMoved) const
{
    // Adds up the remembered gaps between the modules from start onwards, plus the space from the
    // last one to the cabinet's edge. The gap before start is left out, as the caller has already
    // counted it. It stops once the sum passes limit, and lastMoved then names the last module
    // before that gap.
    const int count = GetNumModules();
    lastMoved = count - 1;
    int sum = 0;
    for (int i = start; i < count; ++i)
    {
        const auto here = RememberedBounds (GetModule (i));
        if (i > start)
        {
            const auto left = RememberedBounds (GetModule (i - 1));
            sum += here.getX() - left.getX() - left.getWidth();
            if (sum > limit)
            {
                lastMoved = i - 1;
                return sum;
            }
        }
        if (i == count - 1)
            sum += background.getWidth() - here.getX() - here.getWidth();
    }
    return sum;
}

// Mirror of GetRoomToTheRight, but counting only the part of each gap beyond moduleSpacing.
// firstMoved is the leftmost module that has to move to win the room, 0 when the search reaches
// the first module, and -1 when there was nothing to search.
int Cabinet::GetRoomToTheLeft (int end, int limit, int& firstMoved) const
{
    firstMoved = -1;
    int sum = 0;
    for (int i = juce::jmin (end, GetNumModules() - 1); i >= 0; --i)
    {
        const auto here = RememberedBounds (GetModule (i));
        if (i < end)
        {
            sum += RememberedBounds (GetModule (i + 1)).getX() - here.getWidth() - here.getX() - moduleSpacing;
            if (sum > limit)
            {
                firstMoved = i + 1;
                return sum;
            }
        }
        if (i == 0)
        {
            firstMoved = 0;
            if (here.getX() > 0)
                return sum + here.getX();
        }
    }
    return sum;
}

// Only the start module moves by the full amount; later ones move just as far as needed to keep
// their spacing. With spacing 1, modules at 100 to 150 and 160 to 200 and an amount of 20, the
// first goes to 120 and the second to 171. All of them are added to moved, even those that keep
// their place, so the caller does not send them home.
void Cabinet::PushModulesRight (int start, int amount, juce::Array<Module*>& moved)
{
    int previousRight = std::numeric_limits<int>::min();
    for (int i = juce::jmax (0, start); i < GetNumModules(); ++i)
    {
        auto* module = GetModule (i);
        const auto remembered = RememberedBounds (module);
        int x = remembered.getX();
        if (i > start)
            x = juce::jmax (previousRight + moduleSpacing, x);
        else
            x += amount;
        MoveModuleAnimated (module, { x, module->getY(), module->getWidth(), module->getHeight() }, false);
        moved.add (module);
        previousRight = x + module->getWidth();
    }
}

// Works from right to left, and each gap wider than the spacing absorbs part of the push. A push
// of 30 that meets 10 spare pixels moves the next module by 20, and the loop ends once nothing is
// left.
void Cabinet::PushModulesLeft (int first, int last, int amount, juce::Array<Module*>& moved)
{
    int d = amount;
    for (int i = last; i >= first && i >= 0 && d > 0; --i)
    {
        auto* module = GetModule (i);
        if (module == nullptr)
            continue;
        const auto here = RememberedBounds (module);
        if (i < last)
        {
            const auto right = RememberedBounds (GetModule (i + 1));
            const int spare = right.getX() - here.getWidth() - here.getX() - moduleSpacing;
            if (spare > 0)
                d = juce::jmax (0, d - spare);
        }
        MoveModuleAnimated (module, { here.getX() - d, here.getY(), here.getWidth(), module->getHeight() }, false);
        moved.add (module);
    }
}

void Cabinet::ComputeDropPosition (juce::Rectangle<int> group, juce::Point<int> pointer)
{
    group.setX (juce::jmax (0, group.getX()));
    group.setY (0);
    // The same area and pointer would give the same preview, so a drag that has not moved costs
    // nothing.
    if (group == lastPreviewArea && pointer == lastPreviewPoint)
        return;
    lastPreviewArea = group;
    lastPreviewPoint = pointer;

    const int count = GetNumModules();
    if (count == 0)
    {
        ShowDropZones (group.getX(), dragContainer);
        return;
    }

    // Picked from the remembered layout, because the pushed one would change the answer with every
    // preview.
    const auto overlapped = GetModulesIntersecting (group, true);
    RestoreModulePositions (false);

    const int G = group.getWidth();
    int drop = group.getX();
    int pushL = 0, pushR = 0, leftStart = -1, rightStart = -1;
    if (! overlapped.isEmpty())
    {
        // The target is the first overlapped module whose right edge is not left of the pointer,
        // or the rightmost if the pointer is past them all. The half of it under the pointer
        // decides the side of the drop.
        Module* m = overlapped.getLast();
        for (auto* candidate : overlapped)
            if (RememberedBounds (candidate).getRight() >= pointer.x)
            {
                m = candidate;
                break;
            }
        const int i = IndexOfModule (m);
        const auto mb = RememberedBounds (m);
        const int mx = mb.getX(), mw = mb.getWidth();
        const bool isLast = i == count - 1, isFirst = i == 0;
        int unused = 0;
        if (pointer.x > mx + mw / 2)
        {
            drop = mx + mw + moduleSpacing;
            const int room = isLast ? background.getWidth() - mw - mx : RememberedBounds (GetModule (i + 1)).getX() - mw - mx;
            // The group needs one pixel on each side between two modules, and one in total at the
            // cabinet's edge. A group of 60 in a gap of 20 between modules is short by 62 - 20 =
            // 42.
            int need = (isLast ? G + 1 : G + 2) - room;
            if (need > 0)
            {
                if (! isLast)
                {
                    pushR = juce::jmin (need, GetRoomToTheRight (i + 1, G, unused));
                    rightStart = i + 1;
                    need -= pushR;
                }
                if (need > 0)
                {
                    pushL = juce::jmin (need, GetRoomToTheLeft (i, G, unused));
                    leftStart = i;
                    // The target module itself slides left here, so the drop position has to
                    // follow its right edge.
                    drop -= pushL;
                    if (need - pushL > 0 && ! isLast)
                        pushR += need - pushL;
                }
            }
        }
        else
        {
            // The group ends just before the target and moves right with it. With the target at
            // 100, width 60, spacing 1 and a push of 42, the drop is 100 - 60 - 1 + 42 = 81 and
            // the target lands at 142.
            drop = mx - G - moduleSpacing;
            int room = mx;
            if (! isFirst)
            {
                const auto previous = RememberedBounds (GetModule (i - 1));
                room = mx - previous.getX() - previous.getWidth();
            }
            int need = (isFirst ? G + 1 : G + 2) - room;
            if (need > 0)
            {
                pushR = juce::jmin (need, GetRoomToTheRight (i, G, unused));
                rightStart = i;
                drop += pushR;
                need -= pushR;
                if (need > 0)
                {
                    if (! isFirst)
                    {
                        pushL = juce::jmin (need, GetRoomToTheLeft (i - 1, G, unused));
                        leftStart = i - 1;
                        need -= pushL;
                    }
                    if (need > 0)
                    {
                        // Neither side has enough room, so the rest is pushed right regardless,
                        // beyond the cabinet's edge if need be.
                        drop += need;
                        pushR += need;
                    }
                }
            }
        }
    }

    juce::Array<Module*> moved;
    if (pushL > 0 && leftStart >= 0)
    {
        // The search is repeated for firstMoved, which the first call discarded.
        int firstMoved = 0;
        GetRoomToTheLeft (leftStart, G, firstMoved);
        PushModulesLeft (juce::jmax (0, firstMoved), leftStart, pushL, moved);
    }
    if (pushR != 0 && rightStart >= 0)
        PushModulesRight (rightStart, pushR, moved);
    // Modules that take no part in this preview go back to their remembered place, undoing what an
    // earlier preview did to them.
    for (int i = 0; i < count; ++i)
    {
        auto* module = GetModule (i);
        if (! moved.contains (module))
            MoveModuleAnimated (module, RememberedBounds (module).withHeight (module->getHeight()), false);
    }
    ShowDropZones (drop, dragContainer);
}

// Must run after the pushes, since the zones avoid modules by where their slides will end. With a
// container, each entry gets its own zone, in a row from x, and is told its area; without one, a
// single zone takes the size of the last preview area.
void Cabinet::ShowDropZones (int x, DragModContainer* container)
{
    for (auto& zone : dropZones)
        background.repaint (zone);
    dropZones.clearQuick();
    dropX = x;
    auto placeZone = [this] (juce::Rectangle<int> zone)
    {
        // Skips to the right of everything covered and tests again, as the new place may hit
        // another module. The number of tries is bounded by the number of modules.
        for (int steps = 0; steps <= GetNumModules(); ++steps)
        {
            const auto covered = GetModulesIntersecting (zone, false);
            if (covered.isEmpty())
                break;
            int right = 0;
            for (auto* module : covered)
                right = juce::jmax (right, GetModuleTargetBounds (module, false).getRight());
            zone.setX (right + moduleSpacing);
        }
        return zone;
    };
    if (container != nullptr)
    {
        for (int i = 0; i < container->GetNumEntries(); ++i)
        {
            const auto size = container->GetEntryModuleBounds (i);
            const auto zone = placeZone ({ x, 0, size.getWidth(), size.getHeight() });
            container->SetEntryArea (i, zone);
            dropZones.add (zone);
            background.repaint (zone);
            x = zone.getRight() + moduleSpacing;
        }
    }
    else
    {
        const auto zone = lastPreviewArea.withX (x);
        dropZones.add (zone);
        background.repaint (zone);
    }
}

void Cabinet::BeginDropPreview (DragModContainer* container)
{
    showDropZones = true;
    // A zero width cannot equal a real group's area, so the first ComputeDropPosition of a new
    // drag is not dismissed as a repeat.
    lastPreviewArea.setWidth (0);
    dragContainer = container;
}

void Cabinet::ClearDropTarget()
{
    // Dropped before the early return, so no container pointer outlives the drag even when no
    // preview was shown.
    dragContainer = nullptr;
    if (! showDropZones)
        return;
    dropZones.clear();
    showDropZones = false;
    repaint();
    background.repaint();
}

// Without all, a module drawn at its remembered position is skipped, even if a slide is about to
// carry it away; all catches those too.
void Cabinet::RestoreModulePositions (bool all)
{
    for (int i = 0; i < GetNumModules(); ++i)
    {
        auto* module = GetModule (i);
        const auto remembered = RememberedBounds (module);
        if (all || module->getPosition() != remembered.getPosition())
            MoveModuleAnimated (module, { remembered.getX(), 0, module->getWidth(), module->getHeight() }, false);
    }
}

// Packs the modules against one side in their present order. With spacing 1 and widths 100 and 60,
// left alignment gives x = 0 and 101; right alignment in a width of 500 gives 440 for the second
// and 339 for the first.
void Cabinet::AlignModules (bool toRight, bool nameTransaction)
{
    auto* rack = GetCabinetMgr();
    if (rack == nullptr)
        return;
    auto* action = new ModulePosition (globals);
    // Has to come before the first move, or the undo step would have no old positions to return
    // to.
    action->RecordStartPositions();
    const int count = GetNumModules();
    if (! toRight)
    {
        int s = 0;
        for (int i = 0; i < count; ++i)
        {
            auto* module = GetModule (i);
            MoveModuleAnimated (module, { s, 0, module->getWidth(), module->getHeight() }, true);
            s += module->getWidth() + moduleSpacing;
        }
    }
    else
    {
        int b = background.getWidth();
        for (int i = count; --i >= 0;)
        {
            auto* module = GetModule (i);
            MoveModuleAnimated (module, { b - module->getWidth(), 0, module->getWidth(), module->getHeight() }, true);
            b -= module->getWidth() + moduleSpacing;
        }
    }
    LayoutRack();
    action->RecordEndPositions();
    if (! action->HasMoves())
    {
        // Nothing moved, so no empty undo step is left behind. The action is still owned here;
        // after perform it belongs to the undo manager.
        delete action;
        return;
    }
    auto& undo = rack->GetUndoManager();
    // Without a new transaction the alignment joins the one already open, and is undone together
    // with it.
    if (nameTransaction)
        undo.beginNewTransaction (action->GetNumMoves() == 1 ? Translate ("Align Module") : Translate ("Align Modules"));
    undo.perform (action);
}
