#include "designer/controls/CEditableControl.h"
#include "designer/controls/CPropertyPanel.h"

// Refills the panel from the class's sections, keeping the author's place in
// a long panel.
void CEditableControl::RebuildPropertyPanel (CPropertyPanel& panel)
{
    auto& viewport = panel.GetViewport();
    auto position = viewport.getViewPosition();
    panel.clear();
    BuildPropertyPanel (panel);
    if (position.y != 0)
        viewport.setViewPosition (position);
}
