/*
 * Puts a control's value back, or forward again, by finding the control afresh through its
 * module's id text and name. The caller's first perform may be a mere acknowledgement; after that
 * perform and undo both go through ApplyValue, with the new and the old value.
 */
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/engine/OmbrixObjects.h"

OmbrixComponentUndo::OmbrixComponentUndo (OmbrixObjects* globalsRecord, OmbrixComponent& control,
                                          double before, double after, int done)
    : globals (globalsRecord), controlName (control.name), oldValue (before), newValue (after), alreadyDone (done)
{
    if (auto* module = control.ownerModule.get())
        moduleID = module->GetModuleIDText();
}

void OmbrixComponentUndo::ApplyValue (double value)
{
    if (globals == nullptr || globals->cabinetManager == nullptr)
        return;
    // A module or control that can't be found ends the step quietly.
    if (auto* module = globals->cabinetManager->FindOwnerByID (moduleID))
        if (auto* control = module->FindComponentByName (controlName))
            control->SetValue (value, true, true);
}

bool OmbrixComponentUndo::perform()
{
    // For a change from 0.2 to 0.7 already made, the first perform sets nothing, undo sets 0.2 and
    // redo sets 0.7.
    if (alreadyDone != 0)
    {
        alreadyDone = 0;
        return true;
    }
    ApplyValue (newValue);
    return true;
}

bool OmbrixComponentUndo::undo()
{
    // True even when nothing was found: JUCE's undo manager clears its history when an undo
    // reports failure.
    ApplyValue (oldValue);
    return true;
}
