// The test client's module menus, built from the product catalog, and the
// designer's command that forgets what test runs left behind.

#include "app/shell/CMainInterface.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "runtime/rack/Cabinet.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/MessageBoxes.h"

juce::OwnedArray<TProductCategory>* CMainInterface::GetCatalogProducts() { return &moduleCategories; }

void CMainInterface::BuildModuleCategories()
{
    if (moduleCatalog == nullptr)
        return;

    LogLine ("Categories:");
    for (auto& name : moduleCatalog->GetCategoryNames())
        LogLine (name);

    juce::StringArray leftOut;
    ModuleCategories::Build (moduleCatalog->GetProducts(), moduleCategories, leftOut);
    for (auto& product : leftOut)
        LogLine ("BuildModuleCategories: more than 1000 products, not listed: " + product);
}

void CMainInterface::AddModuleFromMenu (int menuId)
{
    if (menuId < 0 || cabinetManager == nullptr)
        return;
    auto* cabinet = cabinetManager->GetCabinet (0);
    auto* product = ModuleCategories::FindProductForMenuId (moduleCategories, menuId);
    if (cabinet == nullptr || product == nullptr)
        return;
    LogLine ("AddModuleFromMenu: " + product->name);
    cabinetManager->AddModuleWithUndo (*product, cabinet->GetCabinetID(), true);
}

void CMainInterface::ClearTestSettings()
{
    const bool clear = askClearTestSettings ? askClearTestSettings()
                                            : ShowYesNoBox ((int) juce::MessageBoxIconType::QuestionIcon, juce::translate ("clearTestSettings.title"),
                                                            juce::translate ("clearTestSettings.body"));
    if (! clear)
        return;

    testRoad->ResetTestModeStates();
    if (editableModule != nullptr)
    {
        auto& tree = editableModule->GetModuleTree();
        tree.removeProperty ("CEditableModule.idProfilerTestModeWindowProperties", nullptr);
        tree.setProperty ("test mode window state", juce::String(), nullptr);
    }
    SetProjectModified (true);
    RebuildMenus();
}
