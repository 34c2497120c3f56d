#include "designer/controls/CEditableControl.h"

void CEditableControl::RebuildPropertyPanel (CPropertyPanel& panel)
{
    BuildPropertyPanel (panel);
}
