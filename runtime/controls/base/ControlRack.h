#pragma once

#include "platform/JuceIncludes.h"

class OmbrixComponent;
class ControlOwner;
class ThreadSafeOmbrixComponentManager;
class ControlLearning;

// What a control needs of the rack its record names (OmbrixObjects::
// cabinetManager), whether or not it still has a module: the cross-thread
// update queue, the undo manager, the value tooltips, the cable layer's
// answer to the pointer, the rack's switches, and its modules found by id
// (an undo step finds its control again in a module loaded anew). The rack's
// cabinet manager implements it.
class ControlRack
{
public:
    virtual ~ControlRack() = default;

    // Any thread; lives as long as the rack.
    virtual ThreadSafeOmbrixComponentManager& GetUpdateQueue() noexcept = 0;
    // Message thread, as every member below but FindOwnerByComponentID.
    virtual juce::UndoManager& GetUndoManager() noexcept = 0;

    // The value tooltip of a control as its value changes: pinned while the
    // button is held, hide-on-move for double clicks.
    virtual void ShowValueToolTip (OmbrixComponent* control, bool mouseDown, bool doubleClicked) = 0;
    // Opens the in-place value editor of the control's bubble.
    virtual void UpdateValueToolTip (OmbrixComponent* control) = 0;

    // The pointer moved over a control: the cable layer highlights the cable
    // under it. Nothing without a cable layer.
    virtual void HandleCableMouseMove (const juce::MouseEvent& e) = 0;
    // Hides or shows the cables over the control's area. Nothing without a
    // cable layer.
    virtual void SetCablesHiddenOver (juce::Component& control, bool hidden) = 0;

    // True while a module's file dialog is open.
    virtual bool IsNativeDialogOpen() const noexcept = 0;
    // True while the rack holds its controls still: they ignore drags and
    // tell Java of no value change.
    virtual bool AreControlsLocked() const noexcept { return false; }
    // The host setting "DoubleClickToEdit" as the rack's controls follow it.
    virtual bool DoubleClickEditsValue() const noexcept = 0;

    // The module with this id text, or whose component ID this is; null when
    // there is none. FindOwnerByComponentID also serves the natives of Java
    // threads: it reads the rack's module list on the calling thread.
    virtual ControlOwner* FindOwnerByID (const juce::String& moduleIdText) const = 0;
    virtual ControlOwner* FindOwnerByComponentID (juce::uint32 id) const = 0;

    // The rack's mapping side, or null when it has none.
    virtual ControlLearning* GetControlLearning() noexcept { return nullptr; }

protected:
    ControlRack() = default;

private:
    JUCE_DECLARE_NON_COPYABLE (ControlRack)
};
