/*
 * Carries out the module-wide editing commands: the context menu, locking, duplicating, linking
 * and saving controls as a set. Duplicating by command or by drag ends in DuplicateControls, which
 * calls DuplicateControl for each source and then moves the selection to the copies. Repaints,
 * source updates, the property panel and undo grouping are held back through counters and paired
 * calls on the module and its services, so each raise needs its matching release. During a
 * duplicating drag, duplicateDragTarget receives the mouse events of the control the drag began
 * on, until EndDuplicateDrag clears it.
 */
#include "designer/module/CModuleDuplication.h"
#include "platform/TranslationTable.h"

#include "designer/module/CEditableModule.h"
#include "designer/controls/CControlSet.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ControlPropertyKeys.h"

namespace
{
    enum ModuleMenuItem
    {
        // None of the items is 0, which a JUCE menu reserves for no choice. The snap items take
        // four numbers in a row from moduleMenuSnapLeft, 12004 to 12007, so no other item may use
        // those.
        moduleMenuLockAllSize = 1, moduleMenuLockAllPosition = 2, moduleMenuUnlockAllSize = 3,
        moduleMenuUnlockAllPosition = 4, moduleMenuUnlink = 5, moduleMenuGridOff = 6, moduleMenuGrid10 = 7,
        moduleMenuGrid20 = 8, moduleMenuGridHp = 9, moduleMenuSelectionRects = 10015, moduleMenuSelectAll = 10016,
        moduleMenuSnapLeft = 12004
    };
}

//==============================================================================
void CModuleDuplication::BuildModuleContextMenu (juce::PopupMenu& menu)
{
    // Counted rather than tested for any, because locking is offered while at least one control is
    // unlocked and unlocking while at least one is locked. With one of three locked both are
    // enabled; in an empty module neither is.
    int sizeLocked = 0, positionLocked = 0;
    bool anyLinks = false;
    for (auto* control : module.GetControls())
    {
        sizeLocked += control->IsSizeLocked() ? 1 : 0;
        positionLocked += control->IsPositionLocked() ? 1 : 0;
        anyLinks = anyLinks || control->GetNumLinkedControls() > 0;
    }
    const int n = module.GetControls().size();
    auto* server = module.GetGlobalsServer();
    // Without services the grid reads as 0, which ticks the off item and leaves out the snap
    // items.
    const float grid = server != nullptr ? server->GetGridSize() : 0.0f;

    menu.addItem (moduleMenuSelectAll, Translate ("module_popup:select all"), n > 0);
    menu.addItem (moduleMenuUnlink, Translate ("module_popup:unlink"), anyLinks);
    menu.addItem (moduleMenuSelectionRects, Translate ("menu_popup:selection_rects"), true,
                  server != nullptr && server->GetShowSelectionRects());
    menu.addSeparator();
    menu.addItem (moduleMenuLockAllSize, Translate ("module_popup:lock all size"), sizeLocked < n);
    menu.addItem (moduleMenuLockAllPosition, Translate ("module_popup:lock all pos"), positionLocked < n);
    menu.addItem (moduleMenuUnlockAllSize, Translate ("module_popup:unlock all size"), sizeLocked > 0);
    menu.addItem (moduleMenuUnlockAllPosition, Translate ("module_popup:unlock all pos"), positionLocked > 0);
    menu.addSeparator();
    menu.addItem (moduleMenuGridOff, Translate ("menu_grid:off"), true, grid <= 0.0f);
    menu.addItem (moduleMenuGrid10, Translate ("menu_grid:10"), true, juce::approximatelyEqual (grid, 10.0f));
    menu.addItem (moduleMenuGrid20, Translate ("menu_grid:20"), true, juce::approximatelyEqual (grid, 20.0f));
    // Compared with a tolerance because 14.4 has no exact float value, so a size that was stored
    // and read back may differ slightly.
    menu.addItem (moduleMenuGridHp, Translate ("menu_grid:hp"), true, std::abs (grid - 14.4f) < 0.001f);
    if (grid > 0.0f)
    {
        const int options = server != nullptr ? server->GetSnapOptions() : 0;
        const char* snapKeys[] = { "menu_grid:snapLeft", "menu_grid:snapRight", "menu_grid:snapTop", "menu_grid:snapBottom" };
        menu.addSeparator();
        // Bit i of the options belongs to key i, in the order left, right, top, bottom: options of
        // 5 tick left and top. The array and the item numbers must keep that same order.
        for (int i = 0; i < 4; ++i)
            menu.addItem (moduleMenuSnapLeft + i, Translate (snapKeys[i]), true, (options & (1 << i)) != 0);
    }
}

void CModuleDuplication::ShowModuleContextMenu()
{
    juce::PopupMenu menu;
    BuildModuleContextMenu (menu);
    PerformModuleMenuItem (CDesignerPrompts::Get().ShowMenu (menu, nullptr));
}

// Kept apart from showing the menu, so a choice can be carried out without one on screen.
void CModuleDuplication::PerformModuleMenuItem (int result)
{
    auto* server = module.GetGlobalsServer();
    switch (result)
    {
        case moduleMenuSelectAll:          module.SelectAllControls(); break;
        case moduleMenuUnlink:             UnlinkAllControls(); break;
        case moduleMenuSelectionRects:     if (server != nullptr) server->SetShowSelectionRects (! server->GetShowSelectionRects()); break;
        case moduleMenuLockAllSize:        SetAllSizesLocked (true); break;
        case moduleMenuUnlockAllSize:      SetAllSizesLocked (false); break;
        case moduleMenuLockAllPosition:    SetAllPositionsLocked (true); break;
        case moduleMenuUnlockAllPosition:  SetAllPositionsLocked (false); break;
        case moduleMenuGridOff:            if (server != nullptr) server->SetGridSize (0.0f); break;
        case moduleMenuGrid10:             if (server != nullptr) server->SetGridSize (10.0f); break;
        case moduleMenuGrid20:             if (server != nullptr) server->SetGridSize (20.0f); break;
        case moduleMenuGridHp:             if (server != nullptr) server->SetGridSize (14.4f); break;
        default:
            // Snap choices are passed on by number, since the services hold those options. Any
            // other result, such as 0 from a dismissed menu, does nothing.
            if (server != nullptr && result >= moduleMenuSnapLeft && result < moduleMenuSnapLeft + 4)
                server->PerformMenuItem (result);
            break;
    }
}

//==============================================================================
void CModuleDuplication::SetAllLocks (const juce::Identifier& key, bool locked, const char* transactionKey)
{
    auto* server = module.GetGlobalsServer();
    if (server != nullptr)
    {
        // One named transaction for all controls, with the group count raised until the loop is
        // done, so the whole change is meant to be undone as one step.
        server->BeginUndoTransaction (Translate (transactionKey));
        ++server->undoGroupCount;
    }
    // Walks a copy of the list, so the loop stays valid even if a setter changes the module's own
    // list.
    for (auto* control : juce::Array<CEditableControl*> (module.GetControls().begin(), module.GetControls().size()))
    {
        // Any key other than lockSize is taken as the position lock.
        if (key == ControlKeys::lockSize)
            control->SetSizeLocked (locked);
        else
            control->SetPositionLocked (locked);
    }
    if (server != nullptr)
        --server->undoGroupCount;
}

void CModuleDuplication::SetAllSizesLocked (bool locked)
{
    SetAllLocks (ControlKeys::lockSize, locked, locked ? "lock all sizes" : "unlock all sizes");
}

void CModuleDuplication::SetAllPositionsLocked (bool locked)
{
    SetAllLocks (ControlKeys::lockPosition, locked, locked ? "lock all positions" : "unlock all positions");
}

//==============================================================================
CEditableControl* CModuleDuplication::DuplicateControl (CEditableControl* control, int x, int y, bool makeDragTarget)
{
    if (control == nullptr || control->GetRuntimeComponent() == nullptr)
        return nullptr;
    const auto bounds = control->GetRuntimeComponent()->getBounds();
    const int w = bounds.getWidth(), h = bounds.getHeight();

    // (-1, -1) asks for the default place; any other point is where the
    // copy goes, even one a pixel off the edge (a drag from a control's
    // first column there).
    juce::Point<int> target (x, y);
    if (x == -1 && y == -1)
    {
        // Half a size down and right; where that would pass the module's
        // edge, half a size back instead.
        target = { bounds.getX() + w / 2, bounds.getY() + h / 2 };
        // In a module 200 wide, a control 40 wide at x 150 would go to 170 and end at 210, so it
        // goes to 130 instead. A result below 1 becomes 0. The height is handled the same way, on
        // its own, so one axis can flip while the other does not.
        if (target.x + w > module.getWidth())
        {
            target.x = bounds.getX() - w / 2;
            if (target.x < 1)
                target.x = 0;
        }
        if (target.y + h > module.getHeight())
        {
            target.y = bounds.getY() - h / 2;
            if (target.y < 1)
                target.y = 0;
        }
    }

    // A ValueTree is a shared handle, so the source's tree is deep-copied; otherwise editing the
    // copy would edit the source as well.
    auto* copy = module.AddNewControl (control->GetControlType(), target, true, control->GetControlTree().createCopy(), false, false, false);
    if (copy == nullptr)
        return nullptr;

    auto* undo = module.GetUndoManager (false);
    // The lock came along with the copied tree. It is cleared before the position is set, and the
    // copy starts out movable even when its source is locked.
    if (copy->IsPositionLocked())
        copy->GetControlTree().setProperty (ControlKeys::lockPosition, false, undo);
    // The copy must not take part in the links of its source, so it starts with none.
    copy->GetLinkedControlsTree().removeAllProperties (module.GetUndoManager (true));
    copy->SetControlPosition (target.x, target.y, undo);

    // The source's three names are kept where they are free and made unique where they are not.
    // Each has its own check and its own maker, so one may change while another stays.
    const auto variable = module.IsVariableNameAvailable (control->GetVariableName(), copy, true)
                              ? control->GetVariableName() : module.MakeUniqueName (control->GetVariableName());
    const auto name = module.IsControlNameAvailable (control->GetName(), copy, true)
                          ? control->GetName() : module.MakeUniqueName3 (control->GetName());
    const auto shown = module.IsDisplayNameAvailable (control->GetDisplayNameProperty(), copy, true)
                           ? control->GetDisplayNameProperty() : module.MakeUniqueName2 (control->GetDisplayNameProperty());
    copy->GetControlTree().setProperty (ControlKeys::variableName, variable, undo);
    copy->GetControlTree().setProperty (ControlKeys::name, name, undo);
    copy->GetControlTree().setProperty (ControlKeys::displayName, shown, undo);
    // The names were written straight into the control's tree, so the panel's tree has to be
    // brought up to date afterwards.
    copy->SyncPropertiesPanelTree();
    // Selected once its panel tree is made afresh: the property panel that
    // the selection shows is bound to that tree, and must follow the copy's
    // moves and edit the copy.
    module.SetControlSelected (copy, false);

    if (makeDragTarget)
        duplicateDragTarget = copy;
    return copy;
}

CEditableControl* CModuleDuplication::DuplicateControls (CEditableControl* primary, int dx, int dy,
                                                      const juce::Array<CEditableControl*>& sources, bool makeDragTarget)
{
    if (primary == nullptr)
        return nullptr;
    // This count, the source update lock and the panel's updating are all released at the end, so
    // nothing between here and there may return early.
    ++repaintSuppressionCount;
    module.AdjustSourceUpdateLock (false, {});
    if (auto* server = module.GetGlobalsServer())
        server->SetPropertyPanelUpdating (false);

    // A copy, because DuplicateControl changes the selection that the sources usually come from.
    // The primary is added if it was not selected, so it is duplicated in any case.
    auto work = sources;
    work.addIfNotAlreadyThere (primary);
    // Copies are made in stacking order, so they keep the order their sources have among
    // themselves.
    CModuleZOrder::SortControlsByZOrder (work);

    juce::Array<CEditableControl*> copies;
    CEditableControl* primaryCopy = nullptr;
    for (auto* source : work)
    {
        // Controls that have left the module or have no component are passed over, and the others
        // are still duplicated.
        if (! module.ContainsControl (source) || source->GetRuntimeComponent() == nullptr)
            continue;
        // Every copy moves by the same offset, so the group keeps its shape: with an offset of 16,
        // a source at 40, 60 gives a copy at 56, 76.
        auto* copy = DuplicateControl (source, source->GetRuntimeComponent()->getX() + dx,
                                       source->GetRuntimeComponent()->getY() + dy, makeDragTarget && source == primary);
        if (copy == nullptr)
            continue;
        if (copy->IsPositionLocked())
            copy->GetControlTree().setProperty (ControlKeys::lockPosition, false, module.GetUndoManager (false));
        copies.add (copy);
        if (source == primary)
            primaryCopy = copy;
    }

    if (! module.IsTestMode())
    {
        // The old selection is dropped only after all copies exist, since each DuplicateControl
        // call selects its own copy on the way. Listeners hear of an empty selection before the
        // new one is built.
        module.GetSelection().ForgetCurrentControl();
        module.ClearSelection (true);
        module.CallListeners ([] (CEditableModule::Listener& l) { l.SelectedControlChanged (nullptr); });
    }
    for (auto* copy : copies)
        module.SelectControl (copy, true);
    // Selected again after the rest, so that the primary's copy is the last one chosen.
    if (primaryCopy != nullptr)
        module.SelectControl (primaryCopy, true);

    if (auto* server = module.GetGlobalsServer())
        server->SetPropertyPanelUpdating (true);
    module.EndCodeUpdateBatch ({});
    // Lowered before the repaint below, which makes up for the repaints held back during the work.
    --repaintSuppressionCount;
    module.RepaintAllControls();
    return primaryCopy;
}

CEditableControl* CModuleDuplication::DuplicateSelection (CEditableControl* primary, bool makeDragTarget)
{
    if (primary == nullptr)
        return nullptr;
    // With snapping on, the step is one grid unit, cut to whole pixels: a grid of 14.4 moves the
    // copies by 14. Otherwise it is 16.
    int step = 16;
    if (auto* server = module.GetGlobalsServer())
        if (server->IsSnapEnabled())
            step = (int) server->GetGridSize();
    return DuplicateControls (primary, step, step, module.GetSelection().GetSelectedControls(), makeDragTarget);
}

// The same as DuplicateSelection, but with the caller's offset and without regard to the grid.
CEditableControl* CModuleDuplication::DuplicateSelectionAt (CEditableControl* primary, int dx, int dy, bool makeDragTarget)
{
    if (primary == nullptr)
        return nullptr;
    return DuplicateControls (primary, dx, dy, module.GetSelection().GetSelectedControls(), makeDragTarget);
}

//==============================================================================
void CModuleDuplication::OnDuplicateDragStarted (CEditableControl*)
{
    if (auto* server = module.GetGlobalsServer())
    {
        // Opens the undo group for the whole drag. Each raise is counted in duplicateDragCount,
        // because the release happens later in EndDuplicateDrag and must match it exactly; without
        // services neither count moves.
        server->BeginUndoTransaction (Translate ("dupe.controls"));
        ++server->undoGroupCount;
        ++duplicateDragCount;
    }
}

void CModuleDuplication::OnRedirectedMouseEvent (CEditableControl* from, const juce::MouseEvent& e, int kind)
{
    juce::ignoreUnused (from);
    auto* target = duplicateDragTarget;
    // The copy may have left the module during the drag, so it is checked on each event. A target
    // that is itself redirected is refused, so events are not passed on from one redirected
    // control to another.
    if (target == nullptr || ! module.ContainsControl (target) || target->IsMouseRedirected())
        return;
    auto* component = target->GetRuntimeComponent();
    if (component == nullptr)
        return;
    // Positions arrive relative to the control the drag began on and are converted to the target's
    // own coordinates before its handlers see them.
    const auto event = e.getEventRelativeTo (component);
    // The kinds 0 to 6 are the caller's codes for the seven handlers below, and both sides must
    // agree on them. Other kinds are ignored.
    switch (kind)
    {
        case 0: component->mouseDown (event); break;
        case 1: component->mouseMove (event); break;
        case 2: component->mouseEnter (event); break;
        case 3: component->mouseExit (event); break;
        case 4: component->mouseDrag (event); break;
        case 5: component->mouseUp (event); break;
        case 6: component->mouseDoubleClick (event); break;
        default: break;
    }
}

void CModuleDuplication::EndDuplicateDrag()
{
    duplicateDragTarget = nullptr;
    // Clears the marks on all controls, not just the dragged one, since several may have been
    // duplicated in the same drag.
    for (auto* control : module.GetControls())
    {
        control->SetDuplicatedInThisDrag (false);
        control->SetMouseRedirected (false);
    }
    // Gives back exactly what the drag starts added: after two starts it subtracts 2. The count is
    // then set to 0, so a second call takes nothing more away.
    if (auto* server = module.GetGlobalsServer())
        server->undoGroupCount -= duplicateDragCount;
    duplicateDragCount = 0;
}

//==============================================================================
void CModuleDuplication::LinkSelectedControls (bool undoable)
{
    // Done before the count is tested, so that controls no longer in the module cannot make up the
    // two that a link needs.
    module.GetSelection().ForgetControlsOutsideModule();
    if (module.GetSelection().GetSelectedControls().size() < 2)
        return;
    ++repaintSuppressionCount;
    LinkControls (module.GetSelection().GetSelectedControls(), undoable);
    --repaintSuppressionCount;
    module.RepaintAllControls();
}

// The group is taken by value, so linking cannot disturb the list being walked. The flag only
// decides whether a new undo transaction is begun; the links are made either way.
void CModuleDuplication::LinkControls (juce::Array<CEditableControl*> group, bool undoable)
{
    if (group.size() < 2)
        return;
    if (undoable)
        if (auto* server = module.GetGlobalsServer())
            server->BeginUndoTransaction (Translate ("link.controls"));
    // Links each control to each other one in both directions: three controls make six calls.
    for (auto* a : group)
        for (auto* b : group)
            if (a != b)
                a->LinkControl (b);
}

void CModuleDuplication::UnlinkAllControls()
{
    // Looked up first so that a module without links gets no empty undo transaction.
    bool anyLinks = false;
    for (auto* control : module.GetControls())
        anyLinks = anyLinks || control->GetNumLinkedControls() > 0;
    if (! anyLinks)
        return;
    if (auto* server = module.GetGlobalsServer())
        server->BeginUndoTransaction (Translate ("unlink.controls"));
    for (auto* control : module.GetControls())
        control->GetLinkedControlsTree().removeAllProperties (module.GetUndoManager (true));
    module.SetControlSelected (module.GetCurrentControl(), false);
}

//==============================================================================
void CModuleDuplication::ShowSaveControlSetDialog (CEditableControl* control)
{
    // Remembered because the name arrives later; CreateControlSetFromSelection then adds this
    // control even if it is not selected.
    saveSetControl = control;
    // The name dialog answers through the seam, later; none given, nothing is
    // saved. The module may be gone by the time the author has chosen.
    if (! module.askControlSetName)
        return;
    // A SafePointer turns null once the module is deleted, so a late answer does nothing. The
    // callback therefore goes through it and does not capture this object.
    juce::Component::SafePointer<CEditableModule> alive (&module);
    module.askControlSetName ([alive] (const juce::String& name)
    {
        if (auto* m = alive.getComponent())
            m->CreateControlSetFromSelection (name);
    });
}

void CModuleDuplication::CreateControlSetFromSelection (const juce::String& name)
{
    auto* server = module.GetGlobalsServer();
    // An empty name saves nothing.
    if (name.isEmpty() || server == nullptr)
        return;
    auto work = module.GetSelection().GetSelectedControls();
    // The selection may have changed while the dialog was open, and the remembered control may be
    // gone, so it is looked up in the module before it is used.
    if (saveSetControl != nullptr && module.ContainsControl (saveSetControl))
        work.addIfNotAlreadyThere (saveSetControl);
    // Puts the controls into the module's own order, so the set does not depend on the order in
    // which they were selected.
    std::sort (work.begin(), work.end(), [this] (CEditableControl* a, CEditableControl* b)
               { return module.GetControls().indexOf (a) < module.GetControls().indexOf (b); });

    auto set = std::make_unique<CControlSet> (name);
    for (auto* source : work)
    {
        // The set gets controls of its own, filled from the sources' trees, so later edits in the
        // module do not reach it. A type the factory cannot make is left out.
        auto copy = CreateControlOfType (server->GetOmbrixObjects(), source->GetControlType(), server);
        if (copy == nullptr)
            continue;
        // The null undo manager keeps this and the unlocking below out of the undo history, as the
        // module itself is not changed.
        copy->CopyFromTree (source->GetControlTree(), nullptr);
        copy->SyncPropertiesPanelTree();
        copy->GetControlTree().setProperty (ControlKeys::lockPosition, false, nullptr);
        // Released because the set takes the control over as a raw pointer; the set is handed to
        // the services in the same way below.
        set->AddControl (copy.release());
    }
    server->AddControlSet (set.release(), true, true);
}
