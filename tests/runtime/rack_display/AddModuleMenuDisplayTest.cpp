#include "RackBench.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

namespace
{
TRackProduct MenuProduct (const char* id, const char* name, const char* maker, const char* category,
                          bool favourite = false, bool installed = true, bool local = false, const char* type = "modules")
{
    TRackProduct p;
    p.productID = id;
    p.name = name;
    p.manufacturer = maker;
    p.category = category;
    p.favourite = favourite;
    p.filePath = installed ? juce::String ("/modules/") + name + ".module" : juce::String();
    p.localProduct = local;
    p.productType = type;
    return p;
}

juce::StringArray Titles (const juce::PopupMenu& menu)
{
    juce::StringArray titles;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        titles.add (it.getItem().text);
    return titles;
}
}

// Favourites first, then the categories in catalog order with their titles;
// names made unique by maker where they repeat; uninstalled ones disabled.
TEST (AddModuleMenu, FavouritesCategoriesAndItems)
{
    Bench bench;
    TableRackCatalog catalog;
    for (auto& p : { MenuProduct ("5", "zeta", "Acme", "UTILITY", true), MenuProduct ("3", "Alpha", "Acme", "Source"),
                     MenuProduct ("4", "Alpha", "Other", "Source", false, false), MenuProduct ("6", "Beta", "Acme", "Weird"),
                     MenuProduct ("7", "Mine", "Me", "Lonely", false, true, true),
                     MenuProduct ("10", "Homemade", "Me", "Source", true, true, true),
                     MenuProduct ("8", "Rack", "Me", "Cabinetry", false, true, false, "cabinets"),
                     MenuProduct ("x9", "Odd id", "Acme", "Weird") })
        catalog.AddProduct (p);
    bench.cabinet.SetCatalog (&catalog);
    const auto menu = bench.cabinet.BuildAddModuleMenu();
    EXPECT_EQ (Titles (menu), juce::StringArray ({ "Favorites", "Utilities", "Sources", "Weird" }));

    const auto sources = SubmenuEntriesOf (menu, "Sources");
    ASSERT_EQ (sources.size(), 2u);
    EXPECT_EQ (sources[0].id, 1003);
    EXPECT_EQ (sources[0].text, "Alpha (Acme)");
    EXPECT_TRUE (sources[0].enabled);
    EXPECT_EQ (sources[1].text, "Alpha (Other)");
    EXPECT_FALSE (sources[1].enabled);
    const auto weird = SubmenuEntriesOf (menu, "Weird");
    ASSERT_EQ (weird.size(), 2u);
    EXPECT_EQ (weird[0].text, "Beta");
    EXPECT_EQ (weird[1].id, 1000) << "an id that is no number";
    bench.cabinet.SetCatalog (nullptr);

    // Without favourites the menu starts with the first category.
    TableRackCatalog plain;
    plain.AddProduct (MenuProduct ("3", "Alpha", "Acme", "Effect"));
    // Names repeat whatever their letter case.
    plain.AddProduct (MenuProduct ("9", "ALPHA", "Other", "Effect"));
    bench.cabinet.SetCatalog (&plain);
    const auto effectsOnly = bench.cabinet.BuildAddModuleMenu();
    EXPECT_EQ (Titles (effectsOnly), juce::StringArray ({ "Effects" }));
    const auto effects = SubmenuEntriesOf (effectsOnly, "Effects");
    ASSERT_EQ (effects.size(), 2u);
    EXPECT_EQ (effects[0].text, "Alpha (Acme)");
    EXPECT_EQ (effects[1].text, "ALPHA (Other)");
    bench.cabinet.SetCatalog (nullptr);
}

// The cabinet menu's entries: what an empty cabinet offers, and what a
// cabinet that is not duplicable lacks. (The rack's catalog is empty, so
// the add-module submenu has nothing to offer.)
TEST (CabinetMenu, EntriesForEmptyAndSpecialCabinets)
{
    Bench bench;
    auto& cabinet = *bench.cabinet.AddCabinet (-1, false);
    auto describe = [&]
    {
        juce::StringArray out;
        // The iterator keeps a reference: the menu must outlive the loop.
        const auto menu = bench.cabinet.BuildCabinetMenu (cabinet);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            const auto id = item.subMenu != nullptr ? juce::String ("sub") : juce::String (item.itemID);
            out.add (item.isSeparator ? juce::String ("-") : id + (item.isEnabled ? "" : " off"));
        }
        return out.joinIntoString (" ");
    };
    EXPECT_EQ (describe(), "sub off 2 3 off 4 off 5 off - 7 - 9 10 11");
    cabinet.duplicable = false;
    EXPECT_EQ (describe(), "sub off 2 3 off 5 off - 7 off - 9 10 11");

    cabinet.duplicable = true;
    const int before = bench.cabinet.GetCabinetCount();
    bench.cabinet.PerformCabinetMenuItem (cabinet, CabinetMgr::addEmptyCabinetItem);
    EXPECT_EQ (bench.cabinet.GetCabinetCount(), before + 1);
    EXPECT_EQ (bench.cabinet.GetUndoManager().getUndoDescription(), "Add Empty Cabinet");
}

// The items act on the cabinet the menu belongs to: its own modules are
// selected alone, and a new empty cabinet goes above the selected cabinet
// (at the end when none is selected).
TEST (CabinetMenu, ItemsActOnTheirCabinetAndTheSelectedOne)
{
    Bench bench;
    auto& rack = bench.cabinet;
    auto& top = *rack.AddCabinet (-1, false);
    auto& middle = *rack.AddCabinet (-1, false);
    auto& bottom = *rack.AddCabinet (-1, false);
    auto put = [&] (Cabinet& cabinet)
    {
        auto* module = new BenchModule (&bench.objects);
        module->setSize (100, 360);
        cabinet.AddModule (module, 0, true);
        return module->OmbrixComponent::componentID;
    };
    put (top);
    const auto inMiddle = put (middle);

    rack.PerformCabinetMenuItem (middle, CabinetMgr::selectModulesInCabinetItem);
    EXPECT_EQ (rack.selectedModules, juce::Array<juce::uint32> { inMiddle });

    rack.SelectCabinet (middle.GetCabinetID(), true, true, true);
    rack.PerformCabinetMenuItem (bottom, CabinetMgr::addEmptyCabinetItem);
    ASSERT_EQ (rack.GetCabinetCount(), 4);
    EXPECT_EQ (rack.IndexOfCabinet (&middle), 2);
    EXPECT_EQ (rack.GetCabinet (1)->GetNumModules(), 0);
    EXPECT_EQ (rack.GetUndoManager().getUndoDescription(), "Add Empty Cabinet");

    rack.DeselectAllCabinets();
    rack.PerformCabinetMenuItem (top, CabinetMgr::addEmptyCabinetItem);
    ASSERT_EQ (rack.GetCabinetCount(), 5);
    EXPECT_EQ (rack.IndexOfCabinet (&bottom), 3);
    EXPECT_EQ (rack.GetCabinet (4)->GetNumModules(), 0);
    rack.ClearRack (false);
}
