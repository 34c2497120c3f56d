/*
 * Builds the menu of a cabinet and carries out the item picked from it. ShowCabinetMenu shows the
 * menu and hands the returned item id to PerformCabinetMenuItem, so the id is all that links an
 * entry to its action. Catalog products share that id space: theirs start at firstProductItem, and
 * the product number is got back by subtraction. Which entries are enabled depends on the
 * cabinet's duplicable flag, on whether it holds modules and on whether one of them must stay.
 */
#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"

namespace
{
    // Matching ignores case, so "cv processors" gives "CV Processors"; a category outside the
    // table is returned unchanged.
    juce::String CategoryTitle (const juce::String& category)
    {
        static const char* const titles[][2] = {
            { "Source", "Sources" }, { "Processor", "Processors" }, { "Effect", "Effects" },
            { "Controller", "Controllers" }, { "Utility", "Utilities" }, { "Cv Processors", "CV Processors" },
        };
        for (auto& row : titles)
            if (category.equalsIgnoreCase (row[0]))
                return row[1];
        return category;
    }

    juce::PopupMenu ProductSubmenu (const juce::Array<TRackProduct>& products)
    {
        // The names are counted before any item is made, so that the first of two namesakes gets
        // its manufacturer too. Keys ignore case: "Mixer" and "MIXER" count 2 together and both
        // show the manufacturer. A name not met yet reads as an empty string, which counts as 0.
        juce::StringPairArray counts (true);
        for (auto& product : products)
            counts.set (product.name, juce::String (counts[product.name].getIntValue() + 1));
        juce::PopupMenu menu;
        for (auto& product : products)
        {
            auto text = product.name;
            if (counts[product.name].getIntValue() > 1)
                text << " (" << product.manufacturer << ")";
            // PerformCabinetMenuItem turns the id back into a product ID: "42" becomes
            // firstProductItem + 42 and then "42" again. That round trip needs product IDs that
            // are plain decimal numbers. A product without a file path is listed but can't be
            // picked.
            menu.addItem (CabinetMgr::firstProductItem + product.productID.getIntValue(), text,
                          product.filePath.isNotEmpty(), false);
        }
        return menu;
    }
}

juce::PopupMenu CabinetMgr::BuildAddModuleMenu() const
{
    auto& catalog = GetCatalog();
    juce::Array<TRackProduct> all;
    catalog.ListProducts (all);
    juce::Array<TRackProduct> modulesOnly;
    for (auto& product : all)
        if (product.productType == "modules" && ! product.localProduct)
            modulesOnly.add (product);
    // Sorted once here; the picks below keep this order, and products with equal names stay in
    // catalog order.
    std::stable_sort (modulesOnly.begin(), modulesOnly.end(),
                      [] (const TRackProduct& a, const TRackProduct& b) { return a.name.compareIgnoreCase (b.name) < 0; });

    auto where = [&modulesOnly] (auto&& keep)
    {
        juce::Array<TRackProduct> found;
        for (auto& product : modulesOnly)
            if (keep (product))
                found.add (product);
        return found;
    };

    juce::PopupMenu menu;
    const auto favourites = where ([] (const TRackProduct& p) { return p.favourite; });
    if (! favourites.isEmpty())
        menu.addSubMenu (Translate ("Favorites"), ProductSubmenu (favourites), true);
    // A favourite is listed again under its category with the same item id, so either entry adds
    // the same module. Categories without products get no submenu.
    for (auto& category : catalog.BuildCategoryList())
    {
        const auto inCategory = where ([&category] (const TRackProduct& p) { return p.category.equalsIgnoreCase (category); });
        if (! inCategory.isEmpty())
            menu.addSubMenu (CategoryTitle (category), ProductSubmenu (inCategory), true);
    }
    return menu;
}

bool CabinetMgr::HoldsModuleThatStays (Cabinet& cabinet)
{
    for (int i = 0; i < cabinet.GetNumModules(); ++i)
        if (auto* module = cabinet.GetModule (i); module != nullptr && ! module->CanBeRemoved())
            return true;
    return false;
}

juce::PopupMenu CabinetMgr::BuildCabinetMenu (Cabinet& cabinet) const
{
    const bool holdsModules = cabinet.GetNumModules() > 0;
    // A cabinet that holds a module which must stay (the module under test,
    // the test-signal module, the designer's module) is neither removed nor
    // copied: both would take that module along.
    const bool keepsModules = HoldsModuleThatStays (cabinet);
    juce::PopupMenu menu;
    if (IsSaveOnlyCabinetMenu())
    {
        menu.addItem (saveCabinetItem, Translate ("Save Cabinet"), cabinet.duplicable && holdsModules);
        return menu;
    }
    menu.addSubMenu (Translate ("Add Module..."), BuildAddModuleMenu(), true);
    menu.addItem (addEmptyCabinetItem, Translate ("Add Empty Cabinet"));
    menu.addItem (saveCabinetItem, Translate ("Save Cabinet"), cabinet.duplicable && holdsModules);
    // This entry is left out for a cabinet that isn't duplicable, while the one with external
    // cables stays in the menu greyed out.
    if (cabinet.duplicable)
        menu.addItem (duplicateCabinetItem, Translate ("Duplicate Cabinet"), holdsModules && ! keepsModules);
    menu.addItem (duplicateWithCablesItem, Translate ("Duplicate Cabinet With External Cables"),
                  cabinet.duplicable && holdsModules && ! keepsModules);
    menu.addSeparator();
    // Unlike duplicating, removing doesn't need modules: an empty duplicable cabinet can go.
    menu.addItem (removeCabinetItem, Translate ("Remove Cabinet"), cabinet.duplicable && ! keepsModules);
    menu.addSeparator();
    menu.addItem (alignModulesItem, Translate ("Align Modules"));
    menu.addItem (selectModulesInCabinetItem, Translate ("Select All Modules In Cabinet"));
    menu.addItem (selectAllModulesItem, Translate ("Select All Modules"));
    return menu;
}

void CabinetMgr::PerformCabinetMenuItem (Cabinet& cabinet, int itemID)
{
    if (IsSaveOnlyCabinetMenu() && itemID != saveCabinetItem)
        return;
    // Tested before the switch because product ids have no upper end; the fixed item ids must stay
    // below firstProductItem or they would be read as products.
    if (itemID >= firstProductItem)
    {
        AddModuleFromCatalog (juce::String (itemID - firstProductItem));
        return;
    }
    if ((itemID == duplicateCabinetItem || itemID == duplicateWithCablesItem || itemID == removeCabinetItem)
        && HoldsModuleThatStays (cabinet))
        return;
    switch (itemID)
    {
        case addEmptyCabinetItem:
        {
            undoManager.beginNewTransaction (Translate ("Add Empty Cabinet"));
            // Only the first selected cabinet counts. With no selection, or an id whose cabinet is
            // gone, AddCabinet gets -1 in place of an index.
            auto* selected = selectedCabinets.isEmpty() ? nullptr : FindCabinetByID (selectedCabinets.getFirst());
            AddCabinet (selected != nullptr ? IndexOfCabinet (selected) : -1, true);
            break;
        }
        case saveCabinetItem:
            if (showSaveCabinetDialog)
                showSaveCabinetDialog (cabinet, cabinet.getPosition() + juce::Point<int> (20, 0));
            break;
        case duplicateCabinetItem:
        case duplicateWithCablesItem:
            undoManager.beginNewTransaction (Translate ("Duplicate Cabinet"));
            DuplicateCabinet (cabinet, itemID == duplicateWithCablesItem);
            break;
        case removeCabinetItem:
            undoManager.beginNewTransaction (Translate ("Remove Cabinet"));
            RemoveCabinet (&cabinet, true, true);
            break;
        case selectModulesInCabinetItem: SelectAllModules (&cabinet); break;
        case selectAllModulesItem: SelectAllModules (nullptr); break;
        default: break;
    }
}

void CabinetMgr::ShowCabinetMenu (Cabinet& cabinet, juce::Point<int> screenPosition)
{
    if (rackServices == nullptr)
        return;
    // An answer of 0 means nothing was picked, so no item may use 0 as its id.
    const int choice = rackServices->ShowMenu (BuildCabinetMenu (cabinet), { screenPosition.x, screenPosition.y, 0, 0 });
    if (choice != 0)
        PerformCabinetMenuItem (cabinet, choice);
}
