#pragma once

#include "platform/JuceIncludes.h"

#include <vector>

class CEditableControl;
class CEditableModule;

//==============================================================================
// The stacking order of the module under design: the module's controls list,
// back to front, with the background objects first. It keeps the controls'
// "Z-Order" properties, their components and the module's layers in that
// order, moves single controls and the selection, and follows the order that
// an undo or redo restores. It reaches the module through its public
// interface and is handed the list it orders. Message thread only.
class CModuleZOrder
{
public:
    CModuleZOrder (CEditableModule& owner, juce::OwnedArray<CEditableControl>& stackingOrder) noexcept
        : module (owner), controls (stackingOrder) {}

    //==========================================================================
    // Queries; a control outside the module answers false (or -1).
    bool IsFrontmostControl (const CEditableControl* control) const;
    bool IsBackmostControl (const CEditableControl* control) const;
    bool IsFrontmostBackgroundObject (const CEditableControl* control) const;
    bool IsBackmostForegroundControl (const CEditableControl* control) const;
    int GetZOrderIndex (const CEditableControl* control) const;
    bool CanBringControlForward (const CEditableControl* control) const;
    bool CanSendControlBackward (const CEditableControl* control) const;
    // The index of the first control that is no background object; -1 when none.
    int FindFirstForegroundIndex() const;

    //==========================================================================
    // Moves. A background object stays behind every other control.
    void BringControlToFront (CEditableControl* control, bool undoable, bool newTransaction);
    void SendControlToBack (CEditableControl* control, bool undoable, bool newTransaction);
    // Each one undo step between the module tree's z-order markers.
    void BringSelectedControlsToFrontOrBack (CEditableControl* clicked, bool toFront);
    void BringSelectedControlsForwardsOrBackwards (CEditableControl* clicked, bool forwards);
    // The control's "Z-Order" property changed (by undo or redo): it takes
    // that place in the order, unless the order itself is being written.
    void OnControlZOrderChanged (CEditableControl* control);

    //==========================================================================
    // The order and the controls' "Z-Order" properties
    // Without undo manager, without undo; nothing while a project loads.
    void WriteZOrderProperties (juce::UndoManager* undoManager);
    void RestackControlComponents();
    // Whether each parent's last children are its controls in the list's order.
    bool ComponentsStandInListOrder() const;
    // Whether the stored keys moved any control: the constructor code, made
    // in the list's order, needs writing again only then.
    bool ApplyZOrderFromProperties();
    // The places the stored keys give, back to front: the index, in the
    // list's present order, of the control each place takes. Equal keys keep
    // the order they have always been given.
    static std::vector<int> OrderOfStoredZOrders (std::vector<int> keys);
    static void SortControlsByZOrder (juce::Array<CEditableControl*>& list);
    void RestackLayers();
    // A z-order marker of the module tree changed: the constructor follows
    // the restored stacking after an undo (start marker) or redo (finish).
    void OnZOrderMarkerChanged (bool isStart);

    // While set, changes of the controls' "Z-Order" properties are the
    // order's own writes, not moves.
    void SetUpdating (bool updating) noexcept { bUpdatingZOrder = updating; }

private:
    void FinishSingleMove (CEditableControl* control, bool undoable, bool newTransaction,
                           const char* transactionKey, const char* label);
    void BeginZOrderEdit();
    void EndZOrderEdit (const juce::String& label);
    void StepSelectedControls (bool forwards);

    CEditableModule& module;
    juce::OwnedArray<CEditableControl>& controls;
    bool bUpdatingZOrder = false;

    JUCE_DECLARE_NON_COPYABLE (CModuleZOrder)
};
