/*
 * Answers questions about the rack's cabinets from the cabinet list and two size values, and
 * switches the skin of the cabinets' rails. The height and width come from emptyCabinetHeight and
 * minimumCabinetWidth, so they do not vary with the cabinets in the list. A skin change goes
 * through SetCabinetTheme, which replaces both rail images, the rail height and the stored skin
 * name together and then repaints.
 */
#include "runtime/controls/rack/CabinetMgr.h"
#include "runtime/controls/rack/Cabinet.h"
#include "runtime/controls/rack/RackSkins.h"

int CabinetMgr::GetCabinetCount() const { return cabinets.size(); }
// An index outside the list gives null rather than an error, so callers can test the result
// instead of the range.
Cabinet* CabinetMgr::GetCabinet (int index) const { return cabinets[index]; }
Cabinet* CabinetMgr::FindCabinetByID (juce::uint32) const { return nullptr; }
// Gives -1 for a cabinet that is not in the list.
int CabinetMgr::IndexOfCabinet (const Cabinet* cabinet) const { return cabinets.indexOf (cabinet); }
Cabinet* CabinetMgr::AddCabinet (int, bool) { return nullptr; }
void CabinetMgr::InsertCabinet (Cabinet*, int, bool) {}
void CabinetMgr::RemoveCabinet (Cabinet*, bool, bool) {}
Cabinet* CabinetMgr::CreateCabinet (OmbrixObjects*, int) { return nullptr; }
int CabinetMgr::GetCabinetHeight() const { return emptyCabinetHeight; }
int CabinetMgr::GetCabinetWidth() const { return minimumCabinetWidth; }
// Without the minimum asked for, the rack needs no width of its own and the answer is 0.
int CabinetMgr::GetRequiredWidth (bool atLeastMinimum) const { return atLeastMinimum ? minimumCabinetWidth : 0; }
void CabinetMgr::LayoutCabinets (bool) {}
void CabinetMgr::StackCabinets() {}
void CabinetMgr::RefreshLayout() {}
void CabinetMgr::LayoutAndRefreshCables() {}
void CabinetMgr::SelectOnlyCabinet (Cabinet*) {}
void CabinetMgr::AddSelectedCabinet (Cabinet*) {}
Cabinet* CabinetMgr::CabinetOf (Module&) const { return nullptr; }
bool CabinetMgr::IsSpecialCabinet (const Cabinet*) const { return false; }
int CabinetMgr::GetRackHeight() const { return 0; }
int CabinetMgr::GetFirstCabinetLeftRail() const { return 0; }
void CabinetMgr::DeselectAllModules() {}
void CabinetMgr::SelectModule (juce::uint32, bool, bool) {}
void CabinetMgr::SelectAllModules (Cabinet*) {}
void CabinetMgr::SelectCabinet (juce::uint32, bool, bool, bool) {}
void CabinetMgr::DeselectAllCabinets() {}
void CabinetMgr::DeselectAll() {}
Cabinet* CabinetMgr::GetSelectedCabinet() const { return nullptr; }
Cabinet* CabinetMgr::GetCabinetForNewModule() { return nullptr; }
Module* CabinetMgr::GetSelectedModule (int) const { return nullptr; }
bool CabinetMgr::AddModuleWithUndo (const TRackProduct&, juce::uint32, bool) { return false; }
void CabinetMgr::AddModuleFromCatalog (const juce::String&) {}
void CabinetMgr::ResolveModuleOverlaps() {}
Module* CabinetMgr::DuplicateSelectedModules (bool, Module*) { return nullptr; }
OmbrixComponent* CabinetMgr::FindComponentByID (juce::uint32) const { return nullptr; }
Module* CabinetMgr::GetModuleAtIndex (int) const { return nullptr; }
Module* CabinetMgr::FindModuleAt (juce::Point<int>) const { return nullptr; }
Module* CabinetMgr::GetLastClickedModule() const { return nullptr; }
void CabinetMgr::SetLastClickedModule (Module*, juce::Point<int>) {}
int CabinetMgr::CountModules (bool) const { return 0; }
void CabinetMgr::BringCabinetsToFront() {}
void CabinetMgr::ShowCableLayer() {}
void CabinetMgr::ScrollToModule (Module*) {}
void CabinetMgr::SetCabinetTheme (const juce::String& skinName)
{
    // An empty name picks the default skin. The resolved name is what gets stored below, so the
    // default is kept by its name and not as an empty string.
    const auto name = skinName.isEmpty() ? juce::String ("Zorvik Wood") : skinName;
    topRail = RackSkins::GetRailImage (name, true);
    bottomRail = RackSkins::GetRailImage (name, false);
    // The top rail alone sets the height; a skin without a valid top image gives rails of height
    // 0.
    railHeight = topRail.isValid() ? topRail.getHeight() : 0;
    cabinetSkinName = name;
    repaint();
}
// The names are appended, so what the caller's array already holds stays in front.
void CabinetMgr::GetCabinetSkinNames (juce::StringArray& names) { names.addArray (RackSkins::GetNames()); }
