#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/OmbrixToolTipManager.h"

// The host settings that could hold value bubbles back are never active in
// this program, so every call reaches the manager.
void CabinetMgr::ShowValueToolTip (OmbrixComponent* control, bool mouseDown, bool doubleClicked)
{
    if (toolTipManager != nullptr)
        toolTipManager->ShowToolTip (control, mouseDown, doubleClicked);
}

void CabinetMgr::UpdateValueToolTip (OmbrixComponent* control)
{
    if (toolTipManager != nullptr)
        toolTipManager->UpdateToolTip (control);
}

void CabinetMgr::HandleToolTipMouseMove (OmbrixComponent* control)
{
    if (toolTipManager != nullptr)
        toolTipManager->MouseMovedOver (control);
}

void CabinetMgr::SetTooltipsSuspended (bool suspended)
{
    if (toolTipManager != nullptr)
        toolTipManager->SetSuppressed (suspended);
}
