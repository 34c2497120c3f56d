/*
 * Builds the popup menu from which a module is added to the rack. BuildAddModuleMenu filters and
 * sorts the catalog's products once, then cuts that list into a favourites submenu and one submenu
 * per category. ProductSubmenu turns each cut into items whose IDs carry the product ID, so the
 * chosen product can be worked out from the menu result.
 */
#include "runtime/controls/rack/CabinetMgr.h"

namespace
{
    juce::String CategoryTitle (const juce::String& category)
    {
        // Maps a category to its menu title, ignoring case: "effect" becomes "Effects". A category
        // without a row keeps its own name.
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
        // Counts how often each name occurs, ignoring case. A name not seen yet reads as empty
        // text, which counts as 0. Two products called "Echo" give 2, so both items get their
        // manufacturer in brackets; a single one shows just its name.
        juce::StringPairArray counts (true);
        for (auto& product : products)
            counts.set (product.name, juce::String (counts[product.name].getIntValue() + 1));
        juce::PopupMenu menu;
        for (auto& product : products)
        {
            auto text = product.name;
            if (counts[product.name].getIntValue() > 1)
                text << " (" << product.manufacturer << ")";
            // The item ID is an offset plus the numeric product ID: product "42" gets
            // firstProductItem + 42. A product without a file is listed but greyed out.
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
    // The sort is stable, so products with equal names keep the catalog's order. Every submenu
    // inherits this order, because the cuts below keep it.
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
        menu.addSubMenu (TRANS ("Favorites"), ProductSubmenu (favourites), true);
    for (auto& category : catalog.BuildCategoryList())
    {
        // A favourite also appears here under its category, with the same item ID in both places.
        // Categories with no products get no submenu.
        const auto inCategory = where ([&category] (const TRackProduct& p) { return p.category.equalsIgnoreCase (category); });
        if (! inCategory.isEmpty())
            menu.addSubMenu (CategoryTitle (category), ProductSubmenu (inCategory), true);
    }
    return menu;
}
