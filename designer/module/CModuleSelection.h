#pragma once

#include "platform/JuceIncludes.h"

#include <map>

class CEditableControl;
class CEditableModule;

//==============================================================================
// The selection of the module under design: one primary control (the current
// one) within an ordered set of selected controls, with the moves, size steps
// and property edits that reach every selected control. Linked controls join
// and leave the selection together; in test mode nothing changes. It reaches
// the module through its public interface (listeners, repaints, the source
// lock). Message thread only.
class CModuleSelection
{
public:
    explicit CModuleSelection (CEditableModule& owner) noexcept : module (owner) {}

    CEditableControl* GetCurrentControl() const noexcept { return currentControl; }
    // In selection order.
    const juce::Array<CEditableControl*>& GetSelectedControls() const noexcept { return selectedControls; }

    // The control becomes primary and joins the selection with its linked
    // controls; without additive a control not yet selected starts a new
    // selection. Null clears the selection. The listeners hear of it.
    void SelectControl (CEditableControl* control, bool additive);
    void AddControlToSelection (CEditableControl* control, bool makePrimary);
    void SetControlSelected (CEditableControl* control, bool additive);
    void DeselectAll();
    // Empties the set; the primary control stays.
    void ClearSelection (bool repaintControls);
    // Takes the control out with every selected control of its linked
    // group; when the primary control was among them, the first remaining
    // control of the module becomes primary, or none (the listeners hear of
    // either).
    void DeselectControl (CEditableControl* control);
    void SelectAllControls();
    // 0 not selected, 1 the primary control, 2 selected.
    int GetControlSelectionState (const CEditableControl* control) const;
    bool IsControlSelected (const CEditableControl* control) const;
    juce::Uuid GetSelectedControlId() const;
    int CountSelectedControlsNotLinkedTo (CEditableControl* control) const;
    void RepaintSelectedControls();

    // Bookkeeping without repaint or listener call, for controls leaving the
    // module and for the module's own resets.
    void ForgetCurrentControl() noexcept { currentControl = nullptr; }
    void ForgetControl (CEditableControl* control) { selectedControls.removeFirstMatchingValue (control); }
    void ForgetControlsOutsideModule();
    void ForgetAll() noexcept;

    //==========================================================================
    // Presses, drags, key moves and size steps of the controls
    void OnControlClicked (CEditableControl* control, const juce::MouseEvent& event);
    // Remembers where every other selected control stands as the drag starts.
    void OnControlDragStarted (CEditableControl* dragged);
    void ForgetDragOrigins() { dragOrigins.clear(); }
    // Moves the other unlocked selected controls by (dx, dy), from where the
    // drag started them or from where they stand.
    void MoveOtherSelectedControls (CEditableControl* moved, int dx, int dy, bool fromDragOrigin);
    // Reduces a proposed move of the selection until every selected control
    // can make it.
    void ConstrainSelectionMove (int& dx, int& dy) const;
    void OnControlResized (CEditableControl* resized, int dw, int dh, int edge);

    // Passes a property edit of the source on to the other selected controls
    // that can take it (of its type, unless the key is common to all), in one
    // code-update batch; a property already on its way is not passed again.
    void ChangePropertyForSelectedControls (CEditableControl* source, const juce::Identifier& key, const juce::var& value);

private:
    void SelectLinkedControls (CEditableControl* control);

    CEditableModule& module;
    CEditableControl* currentControl = nullptr;
    juce::Array<CEditableControl*> selectedControls;
    std::map<CEditableControl*, juce::Point<int>> dragOrigins;
    juce::StringArray propertiesBeingPropagated;

    JUCE_DECLARE_NON_COPYABLE (CModuleSelection)
};
