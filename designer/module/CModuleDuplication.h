#pragma once

#include "platform/JuceIncludes.h"

class CEditableControl;
class CEditableModule;

//==============================================================================
// Operations of the module under design on many controls at once: the empty
// module area's menu, duplicating one control or the selection (from a menu
// or by an Alt drag, whose copy then follows the mouse), linking and
// unlinking, locking all, and saving the selection as a control set. It
// reaches the module through its public interface. Message thread only.
class CModuleDuplication
{
public:
    explicit CModuleDuplication (CEditableModule& owner) noexcept : module (owner) {}

    // The empty module area's menu: select all, unlink, selection frames,
    // lock all, grid and snapping. Build and perform are apart for tests.
    void ShowModuleContextMenu();
    void BuildModuleContextMenu (juce::PopupMenu& menu);
    void PerformModuleMenuItem (int result);
    // Each one undo step.
    void SetAllSizesLocked (bool locked);
    void SetAllPositionsLocked (bool locked);

    // A copy at (x, y), or beside the control for (-1, -1), alone selected,
    // unlocked, unlinked and with free names; null on failure.
    CEditableControl* DuplicateControl (CEditableControl* control, int x, int y, bool makeDragTarget);
    // Copies of the controls and primary, each moved by (dx, dy), back to
    // front; they become the selection. The copy of primary, or null.
    CEditableControl* DuplicateControls (CEditableControl* primary, int dx, int dy,
                                         const juce::Array<CEditableControl*>& sources, bool makeDragTarget);
    // The selection moved by 16 pixels, or by the grid when snapping.
    CEditableControl* DuplicateSelection (CEditableControl* primary, bool makeDragTarget);
    CEditableControl* DuplicateSelectionAt (CEditableControl* primary, int dx, int dy, bool makeDragTarget);

    // An Alt drag: it starts an undo step held open until the release; the
    // mouse events of the dragged control go on to its copy.
    void OnDuplicateDragStarted (CEditableControl* control);
    void OnRedirectedMouseEvent (CEditableControl* from, const juce::MouseEvent& e, int kind);
    void EndDuplicateDrag();
    CEditableControl* GetDuplicateDragTarget() const noexcept { return duplicateDragTarget; }

    void LinkSelectedControls (bool undoable);
    void LinkControls (juce::Array<CEditableControl*> group, bool undoable);
    void UnlinkAllControls();

    // Saves the selection (with the control) as a set under the name that the
    // module's askControlSetName answers; an empty name saves nothing.
    void ShowSaveControlSetDialog (CEditableControl* control);
    void CreateControlSetFromSelection (const juce::String& name);

    // While many controls change at once, repainting every control waits
    // for the end.
    bool AreRepaintsSuppressed() const noexcept { return repaintSuppressionCount > 0; }

private:
    void SetAllLocks (const juce::Identifier& key, bool locked, const char* transactionKey);

    CEditableModule& module;
    int repaintSuppressionCount = 0;
    int duplicateDragCount = 0;
    CEditableControl* duplicateDragTarget = nullptr;
    CEditableControl* saveSetControl = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CModuleDuplication)
};
