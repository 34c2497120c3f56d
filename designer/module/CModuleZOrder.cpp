/*
 * Keeps the stacking of the designed module's controls as one list, back to front, with the
 * background objects first. A move changes the list first, then writes the new indexes into the
 * controls' properties, and then brings the components and layers into line. The same properties
 * carry the order the other way: an undone or redone value reaches OnControlZOrderChanged, and
 * stored values are turned back into a list by ApplyZOrderFromProperties. The bUpdatingZOrder flag
 * stands between the two directions, so that the order's own writes are not taken for moves. Group
 * commands run between BeginZOrderEdit and EndZOrderEdit, which write a start and a finish marker
 * around the changes.
 */
#include "designer/module/CModuleZOrder.h"
#include "platform/TranslationTable.h"

#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

//==============================================================================
// Queries

bool CModuleZOrder::IsFrontmostControl (const CEditableControl* control) const
{
    return control != nullptr && ! controls.isEmpty() && controls.getLast() == control;
}

bool CModuleZOrder::IsBackmostControl (const CEditableControl* control) const
{
    return control != nullptr && ! controls.isEmpty() && controls.getFirst() == control;
}

bool CModuleZOrder::IsFrontmostBackgroundObject (const CEditableControl* control) const
{
    // The background objects form one block at the start of the list, so the frontmost of them is
    // the last entry, or the one whose next neighbour is foreground. In [bg A, bg B, fg C], B at
    // index 1 qualifies because C follows it, and A does not.
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0 || ! control->IsBackgroundObject())
        return false;
    return index == controls.size() - 1 || ! controls.getUnchecked (index + 1)->IsBackgroundObject();
}

bool CModuleZOrder::IsBackmostForegroundControl (const CEditableControl* control) const
{
    // The contains test settles a tie between two "not found" answers: in a list without
    // foreground controls the first index is -1, and so is indexOf for a control that is not in
    // the list.
    return control != nullptr && ! control->IsBackgroundObject()
        && FindFirstForegroundIndex() == controls.indexOf (control) && controls.contains (control);
}

int CModuleZOrder::FindFirstForegroundIndex() const
{
    // The scan runs from the back, so the result is also the number of background objects in front
    // of which a foreground control may stand.
    for (int i = 0; i < controls.size(); ++i)
        if (! controls.getUnchecked (i)->IsBackgroundObject())
            return i;
    return -1;
}

int CModuleZOrder::GetZOrderIndex (const CEditableControl* control) const
{
    return control != nullptr ? controls.indexOf (control) : -1;
}

bool CModuleZOrder::CanBringControlForward (const CEditableControl* control) const
{
    // A background object at the front of its block has a foreground neighbour, and a step forward
    // would cross the border between the two groups. It therefore counts as blocked, just like the
    // last control of the list.
    return control != nullptr && ! IsFrontmostControl (control) && ! IsFrontmostBackgroundObject (control);
}

bool CModuleZOrder::CanSendControlBackward (const CEditableControl* control) const
{
    return control != nullptr && ! IsBackmostControl (control) && ! IsBackmostForegroundControl (control);
}

//==============================================================================
// Moves of one control

void CModuleZOrder::BringControlToFront (CEditableControl* control, bool undoable, bool newTransaction)
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0)
        return;

    // The false keeps the control alive: it only leaves the owning list for a moment. The border
    // is looked up after the removal, so that the index fits the shortened list. Bringing A to the
    // front of [bg A, bg B, fg C, fg D] leaves [B, C, D], finds the border at 1 and gives [B, A,
    // C, D].
    controls.removeObject (control, false);
    const int firstForeground = FindFirstForegroundIndex();
    if (control->IsBackgroundObject() && firstForeground >= 0)
        controls.insert (firstForeground, control);
    else
        controls.add (control);
    if (auto* component = control->GetRuntimeComponent())
        component->toFront (false);

    FinishSingleMove (control, undoable, newTransaction, "control.toFront", "BringToFront");
}

void CModuleZOrder::SendControlToBack (CEditableControl* control, bool undoable, bool newTransaction)
{
    const int index = controls.indexOf (control);
    if (control == nullptr || index < 0)
        return;

    controls.removeObject (control, false);
    auto* component = control->GetRuntimeComponent();
    const int firstForeground = FindFirstForegroundIndex();

    // A foreground control goes no further back than the border. Sending C to the back of [bg A,
    // fg B, fg C] leaves [A, B], finds B at 1 and gives [A, C, B], with C's component placed
    // directly behind B's.
    if (! control->IsBackgroundObject() && ! controls.isEmpty())
    {
        if (firstForeground >= 0)
        {
            auto* inFront = controls.getUnchecked (firstForeground);
            controls.insert (firstForeground, control);
            if (component != nullptr && inFront->GetRuntimeComponent() != nullptr)
                component->toBehind (inFront->GetRuntimeComponent());
        }
        else
        {
            // Only background objects remain in the list, so the place behind all foreground
            // controls is also its end.
            controls.add (control);
            if (component != nullptr)
                component->toFront (false);
        }
    }
    else
    {
        // A background object, or the only control of the module, may take the very first place.
        controls.insert (0, control);
        if (component != nullptr)
            component->toBack();
    }

    FinishSingleMove (control, undoable, newTransaction, "control.toBack", "SendToBack");
}

void CModuleZOrder::FinishSingleMove (CEditableControl* control, bool undoable, bool newTransaction,
                                        const char* transactionKey, const char* label)
{
    // The moved control's own property is written first, since this call names the undo step and
    // decides whether a new one starts. The list already holds the new index, so a change notice
    // that led to OnControlZOrderChanged here would put the control back in the same place.
    if (undoable)
        control->SetPropertyUndoable (ControlKeys::zOrder, control->MakeUndoTransactionName (transactionKey),
                                      juce::Value (juce::var (controls.indexOf (control))), newTransaction);

    bUpdatingZOrder = true;
    module.AdjustSourceUpdateLock (false, label);
    // Controls between the old and the new place have shifted by one, and this pass writes their
    // indexes. Without undo it writes the moved control's index as well.
    WriteZOrderProperties (undoable ? module.GetUndoManager (false) : nullptr);
    module.AdjustSourceUpdateLock (true, label);
    bUpdatingZOrder = false;

    RestackLayers();
    module.RegenerateConstructorCode (true);
}

//==============================================================================
// Group commands

void CModuleZOrder::BeginZOrderEdit()
{
    // Each marker is emptied without undo first, so that its write is always
    // a change that undo and redo pass.
    auto* services = module.GetGlobalsServer();
    if (services == nullptr)
    {
        module.GetModuleTree().removeProperty (ModuleKeys::zOrderStart, nullptr);
        module.GetModuleTree().setProperty (ModuleKeys::zOrderStart, ModuleKeys::zOrderUndoStart, nullptr);
        return;
    }
    // While undo is suspended no transaction is opened and no start marker is written.
    if (services->undoSuspendCount > 0)
        return;

    module.GetModuleTree().removeProperty (ModuleKeys::zOrderStart, nullptr);
    // The transaction opens before the marker is set, which makes the marker the first change of
    // the step. Undo runs a step backwards and so reaches it last, once the controls' properties
    // have been restored.
    services->BeginUndoTransaction (Translate ("edit.z-order"));
    module.GetModuleTree().setProperty (ModuleKeys::zOrderStart, ModuleKeys::zOrderUndoStart, module.GetUndoManager (true));
    module.SetProjectModified (true);
}

void CModuleZOrder::EndZOrderEdit (const juce::String& label)
{
    // The count is taken before the batch ends, and this earlier number decides below whether the
    // constructor code is regenerated here.
    const int pending = module.CountControlsWithPendingCode();
    module.EndCodeUpdateBatch (label);
    if (pending <= 1)
        module.RegenerateConstructorCode (true);

    module.GetModuleTree().removeProperty (ModuleKeys::zOrderFinish, nullptr);
    // This marker comes after the controls' property writes, so a redo, which runs forwards,
    // reaches it when the new order is in place again.
    module.GetModuleTree().setProperty (ModuleKeys::zOrderFinish, ModuleKeys::zOrderUndoEnd, module.GetUndoManager (true));
    RestackLayers();
}

void CModuleZOrder::BringSelectedControlsToFrontOrBack (CEditableControl* clicked, bool toFront)
{
    static const juce::String label ("BringSelectedControlsToFrontOrBack");
    BeginZOrderEdit();
    module.AdjustSourceUpdateLock (false, label);

    // The loop runs over a copy of the selection, so a change to the selection during the moves
    // cannot disturb it. Each move passes false for a new transaction and so joins the step opened
    // above.
    for (auto* control : juce::Array<CEditableControl*> (module.GetSelection().GetSelectedControls()))
    {
        if (! module.ContainsControl (control))
            continue;
        if (toFront)
            BringControlToFront (control, true, false);
        else
            SendControlToBack (control, true, false);
    }
    // The clicked control moves last and so ends outermost. With A and B selected in [A, B, C] and
    // A clicked, moving to the front gives [B, C, A], then [C, A, B], and finally [C, B, A].
    if (module.ContainsControl (clicked))
    {
        if (toFront)
            BringControlToFront (clicked, true, false);
        else
            SendControlToBack (clicked, true, false);
    }

    EndZOrderEdit (label);
}

void CModuleZOrder::BringSelectedControlsForwardsOrBackwards (CEditableControl* clicked, bool forwards)
{
    juce::ignoreUnused (clicked);
    static const juce::String label ("BringSelectedControlsForwardsOrBackwards");
    BeginZOrderEdit();
    module.AdjustSourceUpdateLock (false, label);

    // The steps change only the list. Properties and components follow once for the whole
    // selection, not once per control.
    StepSelectedControls (forwards);

    bUpdatingZOrder = true;
    WriteZOrderProperties (module.GetUndoManager (false));
    RestackControlComponents();
    bUpdatingZOrder = false;

    EndZOrderEdit (label);
}

void CModuleZOrder::StepSelectedControls (bool forwards)
{
    // The selection is asked about the control that stands at the index now, because the swaps
    // below keep changing which one that is.
    auto isSelected = [this] (int j) { return module.GetSelection().GetSelectedControls().contains (controls.getUnchecked (j)); };
    // The place last settled by a selected control. The next selected control may not swap into
    // it, which keeps selected controls from passing one another.
    int blocked = -1;

    if (forwards)
    {
        // Going forwards starts at the front, so that a selected control makes room before the one
        // behind it steps. With A and B selected, [A, B, C, D] becomes [A, C, B, D] and then [C,
        // A, B, D].
        for (int j = controls.size() - 1; j >= 0; --j)
        {
            if (! isSelected (j))
                continue;
            auto* control = controls.getUnchecked (j);
            if (j + 1 >= controls.size() || j + 1 == blocked
                || IsFrontmostControl (control) || IsFrontmostBackgroundObject (control))
            {
                // A control that cannot move blocks its own place in turn. If A and B are both
                // selected in [A, B], B stands at the front, A finds B's place blocked, and the
                // order stays.
                blocked = j;
                continue;
            }
            controls.swap (j, j + 1);
            blocked = j + 1;
            ++j; // look at index j again: it now holds the control that was in front
        }
    }
    else
    {
        // The mirror image starts at the back: with C and D selected, [A, B, C, D] becomes [A, C,
        // B, D] and then [A, C, D, B].
        for (int j = 0; j < controls.size(); ++j)
        {
            if (! isSelected (j))
                continue;
            auto* control = controls.getUnchecked (j);
            if (j == 0 || j - 1 == blocked
                || IsBackmostControl (control) || IsBackmostForegroundControl (control))
            {
                blocked = j;
                continue;
            }
            controls.swap (j - 1, j);
            blocked = j - 1;
            // Together with the loop's increment this looks at the same index again, which now
            // holds the control that was behind.
            --j;
        }
    }
}

void CModuleZOrder::OnControlZOrderChanged (CEditableControl* control)
{
    if (bUpdatingZOrder)
        return;

    if (control != nullptr)
    {
        // A control without the property reads as -1 and keeps its place.
        const int target = control->GetControlTree().getProperty (ControlKeys::zOrder, -1);
        if (target < 0)
            return;
        if (! controls.contains (control))
            return;

        bUpdatingZOrder = true;
        // The target is the index the control shall have in the full list, so it is taken out
        // before it is inserted. Moving B to 3 in [A, B, C, D] leaves three entries, 3 is past
        // their end, and B is appended at index 3.
        controls.removeObject (control, false);
        if (target >= controls.size())
            controls.add (control);
        else
            controls.insert (target, control);
        bUpdatingZOrder = false;
    }

    module.UpdateZOrderStuffToMatchControlsArray (nullptr);
}

//==============================================================================
// The order and the controls' "Z-Order" properties

void CModuleZOrder::WriteZOrderProperties (juce::UndoManager* undoManager)
{
    // During loading the properties hold the stored order, which a write here would replace with
    // the list's present indexes.
    if (module.IsLoadingProject())
        return;

    for (int i = 0; i < controls.size(); ++i)
    {
        auto& tree = controls.getUnchecked (i)->GetControlTree();
        // Only indexes that differ are written, so swapping two neighbours adds two changes to the
        // undo step. A missing property reads as -1, which no index equals, and is therefore
        // filled in.
        if ((int) tree.getProperty (ControlKeys::zOrder, -1) != i || ! tree.hasProperty (ControlKeys::zOrder))
            tree.setProperty (ControlKeys::zOrder, i, undoManager);
    }
}

void CModuleZOrder::RestackControlComponents()
{
    // Each move to the front shifts the parent's whole list of children, and
    // a project holds tens of thousands of controls: when every parent
    // already ends with its controls in the list's order (as after an open),
    // the moves would leave everything where it is.
    if (ComponentsStandInListOrder())
        return;
    // Going through the list back to front, each control lands above the ones before it, and the
    // last ends up frontmost.
    for (auto* control : controls)
        if (auto* component = control->GetRuntimeComponent())
            component->toFront (false);
}

bool CModuleZOrder::ComponentsStandInListOrder() const
{
    // The first pass counts the controls under each parent, because the second needs the total to
    // know where they should begin among the parent's children.
    std::unordered_map<juce::Component*, int> counts;
    for (auto* control : controls)
        if (auto* component = control->GetRuntimeComponent())
        {
            auto* parent = component->getParentComponent();
            // A component without a parent has no place to compare. Answering false here also
            // means that the second pass can use every parent pointer without a test.
            if (parent == nullptr)
                return false;
            ++counts[parent];
        }

    std::unordered_map<juce::Component*, int> seen;
    for (auto* control : controls)
        if (auto* component = control->GetRuntimeComponent())
        {
            auto* parent = component->getParentComponent();
            // With five children of which three are controls, the controls must stand at 5 - 3 + 0
            // = 2, then 3 and 4. Other children may only lie below them.
            const int place = parent->getNumChildComponents() - counts[parent] + seen[parent]++;
            if (parent->getChildComponent (place) != component)
                return false;
        }
    return true;
}

namespace
{
// The smallest key of each range of places, for finding the first place after
// a given one whose key is below a bound in logarithmic time while keys swap.
class TMinimumTree
{
public:
    explicit TMinimumTree (const std::vector<int>& keys)
        : size (1)
    {
        // The number of leaves is rounded up to a power of two, with the root at node 1 and the
        // children of node n at 2n and 2n + 1. Five keys give eight leaves, at nodes 8 to 15. The
        // unused ones keep the largest int, which is never below a bound.
        while (size < (int) keys.size())
            size *= 2;
        nodes.assign ((size_t) (2 * size), std::numeric_limits<int>::max());
        for (size_t i = 0; i < keys.size(); ++i)
            nodes[(size_t) size + i] = keys[i];
        // Running downwards, both children are final before their parent is computed.
        for (int i = size - 1; i > 0; --i)
            nodes[(size_t) i] = std::min (nodes[(size_t) (2 * i)], nodes[(size_t) (2 * i + 1)]);
    }

    void Set (int place, int key)
    {
        auto i = (size_t) (place + size);
        nodes[i] = key;
        for (i /= 2; i > 0; i /= 2)
            nodes[i] = std::min (nodes[2 * i], nodes[2 * i + 1]);
    }

    // The first place after `after` whose key is below `bound`; -1 when none.
    int FirstBelowAfter (int after, int bound) const { return Find (1, 0, size, after + 1, bound); }

private:
    int Find (int node, int low, int high, int from, int bound) const
    {
        // The node covers the places from low up to, but not including, high. It is dropped when
        // all of them lie before the start or its smallest key is not below the bound.
        if (high <= from || nodes[(size_t) node] >= bound)
            return -1;
        if (high - low == 1)
            return low;
        const int middle = (low + high) / 2;
        // The left half is asked first, so the smallest fitting place wins. It can fail although
        // its minimum is below the bound, when that key lies before the start; then the right half
        // is tried.
        const int left = Find (2 * node, low, middle, from, bound);
        return left >= 0 ? left : Find (2 * node + 1, middle, high, from, bound);
    }

    int size;
    std::vector<int> nodes;
};
}

// Each entry of the result names the old index of the control that takes this place: keys {2, 0,
// 1} give {1, 2, 0}.
std::vector<int> CModuleZOrder::OrderOfStoredZOrders (std::vector<int> keys)
{
    const int count = (int) keys.size();
    std::vector<int> order ((size_t) count);
    for (int i = 0; i < count; ++i)
        order[(size_t) i] = i;

    // Keys that already ascend, equal neighbours included, leave the list untouched.
    if (std::is_sorted (keys.begin(), keys.end()))
        return order;

    // Distinct keys have one ascending order, whatever sort finds it.
    auto sorted = keys;
    std::sort (sorted.begin(), sorted.end());
    if (std::adjacent_find (sorted.begin(), sorted.end()) == sorted.end())
    {
        std::sort (order.begin(), order.end(), [&keys] (int a, int b) { return keys[(size_t) a] < keys[(size_t) b]; });
        return order;
    }

    // Equal keys out of order: the places they have always taken are those of
    // the exchange passes the order was first made with. Each place swaps with
    // every later key below its own, in turn; the tree finds those keys
    // without looking at the ones in between.
    TMinimumTree minimum (keys);
    // This can turn equal keys round. With {1, 1, 0}, place 0 swaps with place 2 and the order is
    // {2, 1, 0}, where a stable sort would give {2, 0, 1}. Replacing it with another sort would
    // change the stacking of such projects.
    for (int place = 0; place < count; ++place)
    {
        // The search goes on from the place just swapped, with the lowered key as its new bound.
        for (int next = minimum.FirstBelowAfter (place, keys[(size_t) place]); next >= 0;
             next = minimum.FirstBelowAfter (next, keys[(size_t) place]))
        {
            std::swap (keys[(size_t) place], keys[(size_t) next]);
            std::swap (order[(size_t) place], order[(size_t) next]);
            minimum.Set (place, keys[(size_t) place]);
            minimum.Set (next, keys[(size_t) next]);
        }
    }
    return order;
}

bool CModuleZOrder::ApplyZOrderFromProperties()
{
    bUpdatingZOrder = true;

    // Each control's key is read once: the look-up walks the control's
    // properties, and a project holds tens of thousands of controls.
    std::vector<int> keys;
    keys.reserve ((size_t) controls.size());
    for (auto* control : controls)
        keys.push_back ((int) control->GetControlTree().getProperty (ControlKeys::zOrder, -1));

    const auto order = OrderOfStoredZOrders (std::move (keys));
    // The new order is collected in full first, because its indexes refer to the list as it stood
    // when the keys were read.
    juce::Array<CEditableControl*> placed;
    placed.ensureStorageAllocated ((int) order.size());
    bool moved = false;
    for (size_t i = 0; i < order.size(); ++i)
    {
        placed.add (controls.getUnchecked (order[i]));
        moved = moved || order[i] != (int) i;
    }
    // The false stops the array from deleting the control it overwrites. The order names each
    // index once, so every control is still owned exactly once after the loop.
    for (int i = 0; i < placed.size(); ++i)
        controls.set (i, placed.getUnchecked (i), false);

    // The stored keys become plain list indexes: 5, 7, 9 turn into 0, 1, 2. This normalising is no
    // step for the user to undo.
    WriteZOrderProperties (nullptr);
    RestackControlComponents();
    bUpdatingZOrder = false;
    // Restacking may have raised controls above the selection layer, so the layer goes back on
    // top.
    module.GetSelectionRectLayer().toFront (false);
    return moved;
}

void CModuleZOrder::SortControlsByZOrder (juce::Array<CEditableControl*>& list)
{
    // The keys are read once into pairs, so that comparisons need no property look-up. Controls
    // without a key count as -1 and come first; equal keys come in no fixed order.
    std::vector<std::pair<CEditableControl*, int>> pairs;
    for (auto* control : list)
        pairs.emplace_back (control, (int) control->GetControlTree().getProperty (ControlKeys::zOrder, -1));
    std::sort (pairs.begin(), pairs.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });

    list.clearQuick();
    for (auto& pair : pairs)
        list.add (pair.first);
}

void CModuleZOrder::RestackLayers()
{
    // The later call wins at each end: the background layer goes below the screws, and the
    // selection layer above the foreground.
    module.GetScrewsLayer().toBack();
    module.GetBackgroundLayer().toBack();
    module.GetForegroundLayer().toFront (false);
    module.GetSelectionRectLayer().toFront (false);
}

//==============================================================================
void CModuleZOrder::OnZOrderMarkerChanged (bool isStart)
{
    auto* services = module.GetGlobalsServer();
    if (services == nullptr)
        return;
    // The marker that counts is the one reached last: the start marker in an undo, the finish
    // marker in a redo. By then the step's property changes are restored, and the constructor code
    // is written once for the whole group.
    if (isStart ? services->IsUndoing() : services->IsRedoing())
        module.RegenerateConstructorCode (true);
}
