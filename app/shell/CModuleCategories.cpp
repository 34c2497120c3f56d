/*
 * Sorts the installed modules of the catalog into the entries of a category menu, and finds the
 * product behind a menu id. Build fills the fixed entries in the order of the table, then adds
 * entries for categories the table lacks. An entry's position and a product's place in it together
 * make the menu id, so FindProductForMenuId needs the same list the menu was made from, unchanged.
 */
#include "app/shell/CModuleCategories.h"
#include "platform/TranslationTable.h"

namespace
{
// The order decides the menu ids, and the two rows without a name must stay last, because
// BelongsToRow picks them by position.
const ModuleCategories::TRow categoryRows[ModuleCategories::numRows] = {
    { "Controller", "cat:Controller" },       { "CV Processors", "cat:cvProc" },
    { "Drums", "cat:Drums" },                 { "Effect", "cat:Effect" },
    { "Envelope Generators", "cat:envGen" },  { "Filters", "cat:filter" },
    { "Instruments", "cat:inst" },            { "I/O", "cat:io" },
    { "Logic", "cat:logic" },                 { "Metering", "cat:meter" },
    { "MIDI", "cat:MIDI" },                   { "Mixers", "cat:mixer" },
    { "Oscillators", "cat:osc" },             { "Polyphonic Utilities", "cat:polyUtil" },
    { "Processor", "cat:Processor" },         { "Sequencers", "cat:seq" },
    { "Source", "cat:Source" },               { "Switches", "cat:switch" },
    { "Utility", "cat:Utility" },             { "Visualizers", "cat:visual" },
    { "", "cat:inDevelopment" },              { "", "cat:inBeta" },
};

bool IsInstalledModule (const TCatalogModule& module)
{
    if (module.product.productType != "modules")
        return false;
    const auto& file = module.product.filePath;
    // The path is tested as absolute first, because juce::File asserts on a relative one in debug
    // builds.
    return file.isNotEmpty() && juce::File::isAbsolutePath (file) && juce::File (file).existsAsFile();
}

bool BelongsToRow (const TCatalogModule& module, int row)
{
    if (! IsInstalledModule (module))
        return false;
    if (row < ModuleCategories::numNamedRows)
        return module.product.category.equalsIgnoreCase (categoryRows[row].catalogName);
    // Row 20 goes by the development mark and row 21 by the beta mark, whatever the category, so
    // one module can sit in several entries.
    return row == 20 ? module.inDevelopment : module.inBeta;
}
} // namespace

const ModuleCategories::TRow& ModuleCategories::GetRow (int index)
{
    return categoryRows[juce::jlimit (0, numRows - 1, index)];
}

void ModuleCategories::Build (const std::vector<TCatalogModule>& products, juce::OwnedArray<TProductCategory>& categories,
                              juce::StringArray& leftOut)
{
    auto finish = [&leftOut] (TProductCategory& entry)
    {
        // Stable, so names equal but for case keep the catalog's order. Sorting comes before
        // trimming, which therefore drops the names last in the alphabet. Untrimmed, a product at
        // index 1000 of entry 3 would get id 4000, the first id of entry 4.
        std::stable_sort (entry.products.begin(), entry.products.end(),
                          [] (const TRackProduct& a, const TRackProduct& b) { return a.name.compareIgnoreCase (b.name) < 0; });
        // Menu ids of the next category start at the next thousand.
        while (entry.products.size() > maximumProductsPerCategory)
        {
            leftOut.add (entry.displayName + ": " + entry.products.getLast().name);
            entry.products.removeLast();
        }
    };

    categories.clear();
    for (int row = 0; row < numRows; ++row)
    {
        auto* entry = categories.add (new TProductCategory());
        entry->displayName = Translate (categoryRows[row].key);
        for (auto& module : products)
            if (BelongsToRow (module, row))
                entry->products.add (module.product);
        finish (*entry);
    }

    // An installed module of a category that no row names ("Delays") would
    // never be offered: such categories follow the fixed rows, by name,
    // titled as the catalog names them.
    juce::StringArray others;
    for (auto& module : products)
    {
        bool named = false;
        for (int row = 0; row < numNamedRows && ! named; ++row)
            named = module.product.category.equalsIgnoreCase (categoryRows[row].catalogName);
        // The first spelling met becomes the title; others that differ only in case or outer
        // spaces join it. A blank category gets no entry.
        if (! named && module.product.category.trim().isNotEmpty() && IsInstalledModule (module))
            others.addIfNotAlreadyThere (module.product.category.trim(), true);
    }
    others.sortNatural();
    for (auto& name : others)
    {
        // The 22 fixed rows leave room for 42 more; past that only the category's name is noted,
        // not its products.
        if (categories.size() >= maximumEntries)
        {
            leftOut.add (name);
            continue;
        }
        auto* entry = categories.add (new TProductCategory());
        entry->displayName = name;
        for (auto& module : products)
            if (IsInstalledModule (module) && module.product.category.trim().equalsIgnoreCase (name))
                entry->products.add (module.product);
        finish (*entry);
    }
}

const TRackProduct* ModuleCategories::FindProductForMenuId (const juce::OwnedArray<TProductCategory>& categories, int menuId)
{
    if (menuId < 0)
        return nullptr;
    // Id 3005 is product 5 of entry 3.
    const int category = menuId / maximumProductsPerCategory, index = menuId % maximumProductsPerCategory;
    if (category >= categories.size() || index >= categories[category]->products.size())
        return nullptr;
    // Points into the list, so it dangles once the list is rebuilt or its products change.
    return &categories[category]->products.getReference (index);
}
