// The rack's cabinet list, its layout and the skins of its rails.

#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/RackSkins.h"
#include "runtime/rack/RackUndo.h"

//==============================================================================
int CabinetMgr::GetCabinetCount() const
{
    return cabinets.size();
}

// Null for any index outside the list, negative ones included. The range test and the fetch share
// one hold of the lock, so the list cannot shrink between them; the lock does not cover what the
// caller does with the pointer afterwards.
Cabinet* CabinetMgr::GetCabinet (int index) const
{
    const juce::ScopedLock hold (cabinets.getLock());
    return juce::isPositiveAndBelow (index, cabinets.size()) ? cabinets.getUnchecked (index) : nullptr;
}

Cabinet* CabinetMgr::FindCabinetByID (juce::uint32 cabinetID) const
{
    // The count is read again on each pass and every entry is tested for null, because the lock is
    // taken per lookup and not for the whole walk.
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i); cabinet != nullptr && cabinet->GetCabinetID() == cabinetID)
            return cabinet;
    return nullptr;
}

// Gives -1 for a cabinet that is not in the list, which RemoveCabinet uses as its membership test.
int CabinetMgr::IndexOfCabinet (const Cabinet* cabinet) const
{
    const juce::ScopedLock hold (cabinets.getLock());
    return cabinets.indexOf (cabinet);
}

Cabinet* CabinetMgr::CreateCabinet (OmbrixObjects* globals, int width)
{
    return new Cabinet (globals, width);
}

Cabinet* CabinetMgr::AddCabinet (int index, bool withUndo)
{
    auto* cabinet = CreateCabinet (record, minimumCabinetWidth);
    InsertCabinet (cabinet, index, withUndo);
    return cabinet;
}

// Puts the cabinet into both the component tree and the list, then lays out the rack and makes the
// cabinet the sole selection. The list takes ownership, so a cabinet handed in here must not be
// deleted by its creator.
void CabinetMgr::InsertCabinet (Cabinet* cabinet, int index, bool withUndo)
{
    if (cabinet == nullptr)
        return;
    // addChildComponent leaves visibility as it is, so it has to be set here. Z-order 0 places the
    // cabinet behind its siblings.
    cabinet->setVisible (true);
    background->addChildComponent (cabinet, 0);
    {
        const juce::ScopedLock hold (cabinets.getLock());
        // Any index that does not name an existing slot appends. With three cabinets, 1 inserts
        // before the second, while -1, 3 and 9 all add at the end.
        cabinets.insert (juce::isPositiveAndBelow (index, cabinets.size()) ? index : -1, cabinet);
    }

    // The step is recorded after the fact: its first perform does nothing.
    if (withUndo)
        undoManager.perform (new CabinetAddRemoveUndo (record, CabinetAddRemoveUndo::added, (int) cabinet->GetCabinetID(),
                                                       IndexOfCabinet (cabinet), cabinet->IsSelected()));
    LayoutAndRefreshCables();
    SelectOnlyCabinet (cabinet);
}

// Takes the cabinet out of the rack in a fixed order: empty it, record the step, deselect it,
// detach it, then lay out what is left. Null or a cabinet outside the list is ignored. With
// deleteCabinet false the cabinet survives and the list no longer owns it.
void CabinetMgr::RemoveCabinet (Cabinet* cabinet, bool deleteCabinet, bool withUndo)
{
    if (cabinet == nullptr || IndexOfCabinet (cabinet) < 0)
        return;

    if (withUndo)
    {
        // Runs from the last module down, since each removal shortens the cabinet's own list and
        // would shift the indices of a forward walk.
        for (int i = cabinet->GetNumModules(); --i >= 0;)
            if (auto* module = cabinet->GetModule (i))
                cabinet->RemoveModule (module, true, true);
        // Recorded while the cabinet is still listed and selected: after detaching, its index
        // would be -1, and after deselecting, the selected state would be lost.
        undoManager.perform (new CabinetAddRemoveUndo (record, CabinetAddRemoveUndo::removed, (int) cabinet->GetCabinetID(),
                                                       IndexOfCabinet (cabinet), cabinet->IsSelected()));
    }

    if (cabinet->IsSelected())
    {
        // The selection holds IDs, not pointers, so the entry has to be taken out by hand or it
        // would outlive the cabinet.
        selectedCabinets.removeFirstMatchingValue (cabinet->GetCabinetID());
        cabinet->SetSelected (false);
    }
    // Deleted outside the list's lock: its modules reach the rack.
    auto* detached = DetachCabinet (cabinet);
    if (deleteCabinet)
        delete detached;

    LayoutAndRefreshCables();
}

Cabinet* CabinetMgr::DetachCabinet (Cabinet* cabinet)
{
    if (background != nullptr)
        background->removeChildComponent (cabinet);
    // The list gives back storage once it is less than half full.
    const juce::ScopedLock hold (cabinets.getLock());
    // The false argument removes the entry without deleting the object, so ownership passes to the
    // caller along with the returned pointer.
    cabinets.removeObject (cabinet, false);
    return cabinet;
}

//==============================================================================
int CabinetMgr::GetCabinetHeight() const
{
    auto* first = GetCabinet (0);
    return first != nullptr ? first->getHeight() : emptyCabinetHeight;
}

// LayoutCabinets gives every cabinet it places the same width, so the first one stands for all.
// The minimum is returned when the list is empty or holds nothing but the special cabinet.
int CabinetMgr::GetCabinetWidth() const
{
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i); cabinet != nullptr && cabinet->GetCabinetID() != specialCabinetID)
            return GetCabinet (0)->getWidth();
    return minimumCabinetWidth;
}

// The widest cabinet decides, measured from its rightmost module edge plus both rails. A module at
// x 300 that is 120 wide, between rails of 20, needs 300 + 120 + 20 + 20 = 460. Without the
// minimum, an empty rack gives 0.
int CabinetMgr::GetRequiredWidth (bool atLeastMinimum) const
{
    int width = atLeastMinimum ? minimumCabinetWidth : 0;
    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        if (cabinet == nullptr)
            continue;
        int right = 0;
        for (int m = 0; m < cabinet->GetNumModules(); ++m)
            if (auto* module = cabinet->GetModule (m))
                // A module stretched over its cabinet counts with its own width.
                right = juce::jmax (right, cabinet->GetModuleTargetBounds (module, false).getX() + module->GetModuleWidth());
        width = juce::jmax (width, right + cabinet->GetLeftRailWidth() + cabinet->GetRightRailWidth());
    }
    return width;
}

// Stacks the cabinets from the top at one common width and sizes the rack to fit. It does nothing
// while a module drag is active, so code that changes the rack during a drag must lay out again
// once the flag is cleared.
void CabinetMgr::LayoutCabinets (bool atLeastMinimum)
{
    if (moduleDragActive)
        return;

    const int width = GetRequiredWidth (atLeastMinimum);
    int y = 0;
    for (int i = 0; i < GetCabinetCount(); ++i)
    {
        auto* cabinet = GetCabinet (i);
        // A cabinet without a parent component takes up no row, so the ones after it close the
        // gap.
        if (cabinet == nullptr || cabinet->getParentComponent() == nullptr)
            continue;
        cabinet->setTopLeftPosition (0, y);
        const int height = cabinet->getHeight();
        cabinet->SetCabinetWidth (width);
        y += height;
    }
    // Room for the top and bottom rails: two cabinets of 380 with rails of 30 give 760 + 60 = 820.
    contentHeight = y + 2 * railHeight;

    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i); cabinet != nullptr && cabinet->getParentComponent() != nullptr)
            cabinet->SetCabinetWidth (width);

    if (getWidth() == width && getHeight() == contentHeight)
    {
        // No resize callback will come.
        resized();
        repaint();
    }
    else
    {
        setSize (width, contentHeight);
    }
}

// Only positions are set here; widths and the rack's own size stay as they are. Unlike
// LayoutCabinets, it is held back by a cabinet drag and not by a module drag.
void CabinetMgr::StackCabinets()
{
    if (cabinetDragActive)
        return;
    int y = 0;
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i); cabinet != nullptr && cabinet->getParentComponent() != nullptr)
        {
            cabinet->setTopLeftPosition (0, y);
            y += cabinet->getHeight();
        }
}

// The first pass puts the cabinets in place before the cables are updated. During a module drag
// both layout passes return at once, yet the cables are still updated.
void CabinetMgr::LayoutAndRefreshCables()
{
    LayoutCabinets (true);
    if (auto* cables = GetCableMgr())
        cables->UpdateCablePositions();
    LayoutCabinets (true);
}

void CabinetMgr::RefreshLayout()
{
    LayoutAndRefreshCables();
}

int CabinetMgr::GetRackHeight() const
{
    return background != nullptr ? background->getHeight() + 2 * railHeight : 0;
}

int CabinetMgr::GetFirstCabinetLeftRail() const
{
    auto* first = GetCabinet (0);
    return first != nullptr ? first->GetLeftRailWidth() : 0;
}

//==============================================================================
void CabinetMgr::SetCabinetTheme (const juce::String& skinName)
{
    const auto name = skinName.isEmpty() ? juce::String ("Zorvik Wood") : skinName;
    topRail = RackSkins::GetRailImage (name, true);
    bottomRail = RackSkins::GetRailImage (name, false);
    // The top image sets the height used for both rails. Without a valid image it is 0, and the
    // layout then leaves no margin for rails.
    railHeight = topRail.isValid() ? topRail.getHeight() : 0;
    cabinetSkinName = name;
    for (int i = 0; i < GetCabinetCount(); ++i)
        if (auto* cabinet = GetCabinet (i))
            cabinet->ApplySkin (name);
    repaint();
}

void CabinetMgr::GetCabinetSkinNames (juce::StringArray& names)
{
    // Appends to the caller's array; names already in it are kept.
    names.addArray (RackSkins::GetNames());
}
