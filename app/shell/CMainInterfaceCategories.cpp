// The test client's module menus, built from the product catalog, and the
// designer's command that forgets what test runs left behind.

#include "app/shell/CMainInterface.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CCatalogAdapters.h"
#include "platform/ProgramFolders.h"
#include "runtime/engine/JavaEngine.h"
#include "web/OmbrixWeb.h"
#include "web/catalog/ModulePropertiesStore.h"
#include "prefs/presetdb/PresetCatalogInstaller.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/Cabinet.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/MessageBoxes.h"

// Feeds the product catalog to the shell and turns its products into menu entries. StartCatalog
// prepares the catalog, publishes the engine's API version and hands out the adapters that the
// rack and the module menus read. BuildModuleCategories then fills moduleCategories, the shared
// list behind menu choices, the profiler list and the removal of a package's modules. A menu id
// has meaning only against that list, so the list and the menus shown must come from the same
// build. The designer's clearing of test state stands apart and touches only the test road and the
// edited module's tree.
juce::OwnedArray<TProductCategory>* CMainInterface::GetCatalogProducts() { return &moduleCategories; }

// StartCatalog calls this even while the engine may still be starting; then nothing is published,
// and a later call has to do it.
void CMainInterface::PublishApiVersion()
{
    // Read here, on the message thread, once the engine stands: the web
    // client's worker only ever sees the number.
    if (javaEngine == nullptr || ! javaEngine->initialized || OmbrixWeb::GetRefCount() <= 0)
        return;
    // The lambda holds its own copy of the number, so answering never touches javaEngine, even
    // after the engine has gone.
    const int version = javaEngine->GetApiVersion();
    OmbrixWeb::GetInstance()->SetApiVersionSource ([version] { return version; });
}

void CMainInterface::StartCatalog()
{
    auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
    // The catalog belongs to the one shared instance: folders, installer and load run only while a
    // single reference is held. With two or more, the loaded catalog is left as it is.
    if (OmbrixWeb::GetRefCount() == 1)
    {
        catalog.InitFolders (ProgramFolders::productFolderName);
        // Preset packs install wherever a preset database exists.
        catalog.SetPresetInstaller (&PresetCatalogInstaller::Get());
        // The shut-down write wants an engine that started; one still
        // starting in the background counts.
        catalog.LoadCatalog (bEngineStarting || (javaEngine != nullptr && javaEngine->initialized));
    }
    PublishApiVersion();
    // A test client keeps the modules' settings; the designer runs no module
    // that would store any.
    if (IsAnyClient() && ! bPropertiesStoreHeld)
    {
        // Beside the catalog's favourites and tags.
        ModulePropertiesStore::SetSettingsFolder (juce::File (catalog.GetSettingsFolder()));
        // The folder is set before the store is acquired and loaded. The held flag keeps a
        // repeated start from acquiring it twice.
        ModulePropertiesStore::Acquire();
        ModulePropertiesStore::GetInstance()->Load();
        bPropertiesStoreHeld = true;
    }
    // The manager gets a raw pointer; ownership stays with rackCatalog.
    rackCatalog = std::make_unique<CCatalogRackAdapter> (catalog, OmbrixWeb::GetInstance());
    if (cabinetManager != nullptr)
        cabinetManager->SetCatalog (rackCatalog.get());
    if (IsAnyClient() && moduleCatalog == nullptr)
        SetModuleCatalog (std::make_unique<CCatalogModuleSource> (catalog));
}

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
    // Empty categories are left out of the log line: sizes 3, 0 and 5 give "8 modules listed in"
    // followed by two groups.
    int listed = 0;
    juce::StringArray groups;
    for (auto* category : moduleCategories)
        if (! category->products.isEmpty())
        {
            listed += category->products.size();
            groups.add (category->displayName + " (" + juce::String (category->products.size()) + ")");
        }
    LogLine ("BuildModuleCategories: " + juce::String (listed) + " modules listed in " + groups.joinIntoString (", "));
}

void CMainInterface::AddModuleFromMenu (int menuId)
{
    // The id arrives as an offset: PerformMenuItem has already subtracted testClientModulesFirst,
    // so the first module entry is 0.
    if (menuId < 0 || cabinetManager == nullptr)
        return;
    auto* cabinet = cabinetManager->GetCabinet (0);
    auto* product = ModuleCategories::FindProductForMenuId (moduleCategories, menuId);
    if (cabinet == nullptr || product == nullptr)
        return;
    LogLine ("AddModuleFromMenu: " + product->name);
    cabinetManager->AddModuleWithUndo (*product, cabinet->GetCabinetID(), true);
    if (auto* panel = GetDesignPanel())
        panel->CenterModule();
}

// Takes a package's products out of moduleCategories only and returns how many went. An empty name
// is refused, since it would match every product that has no package name.
int CMainInterface::RemoveExtraModules (const juce::String& packageName)
{
    LogLine ("RemoveExtraModules: package name = " + packageName);
    if (packageName.isEmpty())
        return 0;
    int removed = 0;
    // Counts down because remove shifts later items: after removing index 2, the old index 3 sits
    // at 2 and has already been checked.
    for (auto* category : moduleCategories)
        for (int i = category->products.size(); --i >= 0;)
            if (category->products.getReference (i).packageName == packageName)
            {
                LogLine ("Removed extra module " + category->products.getReference (i).name);
                category->products.remove (i);
                ++removed;
            }
    return removed;
}

juce::Array<CMainInterface::TProfilerModule> CMainInterface::GetProfilerModules() const
{
    juce::Array<TProfilerModule> list;
    const auto& accounts = testRoad->GetReceivedManufacturers();
    for (int g = 0; g < juce::jmin (moduleCategories.size(), maxModuleGroups); ++g)
        for (auto& product : moduleCategories.getUnchecked (g)->products)
        {
            if (product.manufacturerID.isEmpty())
                continue;
            bool ours = false;
            // Company name and id must both match the same account, so without received accounts
            // the list stays empty.
            for (const auto& account : accounts)
                ours = ours || (account["companyName"].toString() == product.manufacturer
                                && account["id"].toString() == product.manufacturerID);
            // A product that appears in several categories is listed once.
            const bool listed = std::any_of (list.begin(), list.end(), [&] (const TProfilerModule& m)
                                             { return m.name == product.name && m.manufacturerID == product.manufacturerID; });
            if (ours && ! listed)
                list.add ({ product.name, product.manufacturerID });
        }
    return list;
}

bool CMainInterface::IsProfilerModule (const juce::String& name, const juce::String& manufacturerID) const
{
    for (auto& module : GetProfilerModules())
        if (module.name == name && module.manufacturerID == manufacturerID)
            return true;
    return false;
}

void CMainInterface::ClearTestSettings()
{
    // A callback, when set, answers in place of the message box.
    const bool clear = askClearTestSettings ? askClearTestSettings()
                                            : ShowYesNoBox ((int) juce::MessageBoxIconType::QuestionIcon, Translate ("clearTestSettings.title"),
                                                            Translate ("clearTestSettings.body"));
    if (! clear)
        return;

    testRoad->ResetTestModeStates();
    if (editableModule != nullptr)
    {
        auto& tree = editableModule->GetModuleTree();
        // The null undo manager keeps both changes out of the undo history.
        tree.removeProperty ("CEditableModule.idProfilerTestModeWindowProperties", nullptr);
        tree.setProperty ("test mode window state", juce::String(), nullptr);
    }
    // Marked modified before the menus are rebuilt, because the Save entry is enabled by that
    // flag.
    SetProjectModified (true);
    RebuildMenus();
}
