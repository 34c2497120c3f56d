// The process's product catalog as the rack, the test client's module menus
// and the modules' services see it.

#include "app/shell/ShellTestSupport.h"
#include "app/shell/CCatalogAdapters.h"
#include "app/shell/CMainMenuBarModel.h"
#include "app/shell/CProgramModuleServices.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CommandIds.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/TranslationTable.h"
#include "web/OmbrixWeb.h"
#include "runtime/rack/HostMainServices.h"

namespace
{
    // Seeds the catalog of the shared OmbrixWeb instance with four products, each backed by a file
    // on disk. Tests declare it ahead of the adapters and clients that read the catalog, so it is
    // destroyed after them.
    struct TCatalogInWebClient
    {
        TCatalogInWebClient()
        {
            // This reference is taken before the instance is fetched and is given back by the
            // Release in the destructor.
            OmbrixWeb::AddRef();
            web = OmbrixWeb::GetInstance();
            // The help address checks depend on this host: product 180 is the one whose help page
            // lies on another.
            web->SetBaseURLs ("https://maker.example", "https://staging.maker.example");
            folder = ShellTest::MakeFolder ("catalog-modules");
            // Feeds a product through the JSON parser, then reads it back to add the file path,
            // which the JSON does not carry, and stores it again.
            auto add = [this] (const char* id, const char* name, const char* category, const char* help, const char* type)
            {
                juce::DynamicObject::Ptr object = new juce::DynamicObject();
                object->setProperty ("id", id);
                object->setProperty ("name", name);
                object->setProperty ("type", type);
                object->setProperty ("category", category);
                object->setProperty ("package_name", juce::String ("com.maker.") + id);
                // The class name keeps its space here, while the rack looks the product up without
                // it: "Dual Filter" with package com.maker.155 is found as
                // com/maker/155/DualFilter.
                object->setProperty ("class_name", name);
                object->setProperty ("manufacturer_name", "Maker");
                // Set as a number on purpose of the check below, which expects the text "17" from
                // the adapter.
                object->setProperty ("manufacturer_id", 17);
                object->setProperty ("url", juce::String ("https://maker.example/p/") + id);
                juce::DynamicObject::Ptr settings = new juce::DynamicObject();
                settings->setProperty ("help_url", help);
                object->setProperty ("settings", juce::var (settings.get()));
                web->catalog.ParseProductJSON (juce::var (object.get()));
                CatalogProduct product;
                web->catalog.FindProductByID (id, product);
                auto file = folder.getChildFile (juce::String (id) + ".module");
                // The content is a placeholder; the test asks only that the file exists.
                file.replaceWithText ("module");
                product.filePath = file.getFullPathName();
                web->catalog.UpdateProduct (product, false);
            };
            // The four rows differ by case: a help page on the site, no help page, a type other
            // than modules, and a help page on a foreign host.
            add ("155", "Dual Filter", "Filters", "https://maker.example/help/155", "modules");
            add ("160", "Wave Osc", "Source", "", "modules");
            add ("170", "Pack", "Effect", "", "presets");
            add ("180", "Elsewhere", "Effect", "https://evil.example/help", "modules");
        }

        ~TCatalogInWebClient()
        {
            // Both types that the constructor adds are cleared, since the catalog belongs to the
            // shared instance and could carry them into the next test. This comes before Release,
            // while the reference is still held.
            web->catalog.ClearProductsOfType ("modules");
            web->catalog.ClearProductsOfType ("presets");
            OmbrixWeb::Release();
        }

        OmbrixWeb* web = nullptr;
        juce::File folder;
    };

    // Flattens a menu into the texts of its selectable items. The iterator descends into submenus,
    // and entries that open a submenu or have ID 0, such as separators, are skipped. IDs are
    // appended under the same condition, so with an array that starts empty, ids[i] belongs to the
    // i-th text.
    juce::StringArray ItemsOf (const juce::PopupMenu& menu, juce::Array<int>* ids = nullptr)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            auto& item = it.getItem();
            if (item.subMenu == nullptr && item.itemID != 0)
            {
                texts.add (item.text);
                if (ids != nullptr)
                    ids->add (item.itemID);
            }
        }
        return texts;
    }
}

TEST (CatalogWiring, TheRackAndTheModulesServicesReadTheCatalog)
{
    LogCapture log;
    TCatalogInWebClient catalog;
    CCatalogRackAdapter adapter (catalog.web->catalog);

    TRackProduct product;
    ASSERT_TRUE (adapter.FindProductByFullyQualifiedPackage ("com/maker/155/DualFilter", product));
    EXPECT_EQ (product.productID, "155");
    EXPECT_EQ (product.packageName, "com.maker.155");
    EXPECT_EQ (product.manufacturerID, "17");
    EXPECT_EQ (product.category, "Filters");
    EXPECT_TRUE (juce::File (product.filePath).existsAsFile());
    // The dotted spelling of the same name must not match: this lookup takes the form with
    // slashes.
    EXPECT_FALSE (adapter.FindProductByFullyQualifiedPackage ("com.maker.155.DualFilter", product));
    ASSERT_TRUE (adapter.FindProductByID ("160", product));
    EXPECT_EQ (product.name, "Wave Osc");
    juce::Array<TRackProduct> all;
    adapter.ListProducts (all);
    // The preset pack counts here too; it is the rack's menu further down that leaves it out.
    EXPECT_EQ (all.size(), 4);

    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    OmbrixObjects record;
    CTrellaneCabinetManager rack (&record, &client, &client);
    rack.SetCatalog (&adapter);
    auto titles = ItemsOf (rack.BuildAddModuleMenu());
    EXPECT_TRUE (titles.contains ("Dual Filter") && titles.contains ("Wave Osc"));
    EXPECT_FALSE (titles.contains ("Pack"));

    // Help: the help page, else the product page; only on the service's site.
    EXPECT_EQ (rack.FindProductHelpURL ("com/maker/155/DualFilter"), "https://maker.example/help/155");
    // Product 160 has an empty help_url, so its product page is used.
    EXPECT_EQ (rack.FindProductHelpURL ("com/maker/160/WaveOsc"), "https://maker.example/p/160");
    // A foreign help page gives an empty result, with no fallback, although the product page
    // /p/180 is on the site.
    EXPECT_EQ (rack.FindProductHelpURL ("com/maker/180/Elsewhere"), "");
    EXPECT_EQ (rack.FindProductHelpURL ("com/maker/999/Unknown"), "");
    rack.SetCatalog (nullptr);

    CProgramModuleServices services (client);
    EXPECT_EQ (services.FindManufacturerOfPackage ("com.maker.160"), "Maker");
    EXPECT_EQ (services.FindManufacturerOfPackage ("com.other"), "");

    // A module's message box goes to the main component the record names, as
    // a message with one button; with no main component and no rack dialogs
    // it shows nothing.
    struct TMainFace : public juce::Component, public HostMainServices
    {
        void ShowMessageOrAsk (const juce::String& id, const juce::String& title, const juce::String& body,
                               int icon, bool ask, const juce::String& data) override
        {
            // Joins every argument into one string so a single comparison covers them all; empty
            // data leaves a trailing bar.
            shown.add (id + "|" + title + "|" + body + "|" + juce::String (icon) + "|" + (ask ? "ask" : "tell") + "|" + data);
        }
        void SetGlobalCableColour (juce::uint32, bool) override {}
        void MarkPresetChangedByControl() override {}
        void MarkPresetChanged() override {}
        void ScrollRackToShow (juce::Rectangle<int>) override {}
        juce::StringArray shown;
    } face;
    record.hostInterface = &face;
    services.ShowMessageBox (&record, "modBox", 3, "Test Signals", "Hello");
    EXPECT_EQ (face.shown.joinIntoString ("\n"), "modBox|Test Signals|Hello|3|tell|");
    // The record outlives face, which is declared later and destroyed first, so the pointer is
    // cleared before it can dangle.
    record.hostInterface = nullptr;
    OmbrixObjects bare;
    services.ShowMessageBox (&bare, "modBox", 3, "Test Signals", "Hello");
    services.ShowMessageBox (nullptr, "modBox", 3, "Test Signals", "Hello");
    // Still one entry: neither the record without a main component nor the null record reached
    // face.
    EXPECT_EQ (face.shown.size(), 1);
}

TEST (CatalogWiring, TheTestClientsAddModulesMenuListsTheCatalogsGroups)
{
    LogCapture log;
    TCatalogInWebClient catalog;
    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    // The client takes ownership of the source, and the categories are built only once it is set.
    client.SetModuleCatalog (std::make_unique<CCatalogModuleSource> (catalog.web->catalog));
    client.BuildModuleCategories();

    CMainMenuBarModel model (&client);
    const int modulesMenu = model.getMenuBarNames().indexOf (Translate ("menu:modules"));
    // indexOf gives -1 for a missing name, and the value is used as a menu index below, so the
    // test stops here.
    ASSERT_GE (modulesMenu, 0);
    // Not logged in: the log-in entry only.
    EXPECT_EQ (ItemsOf (model.getMenuForIndex (modulesMenu, {})), juce::StringArray (Translate ("menu:noModules")));

    LoginInfo login;
    login.email = "author@example.org";
    catalog.web->SetLoginInfo (login);
    // The model was built before the login, so its menus are rebuilt before they are read again.
    model.RebuildDesignerMenus();
    juce::Array<int> ids;
    const auto menu = model.getMenuForIndex (modulesMenu, {});
    const auto items = ItemsOf (menu, &ids);
    // Products 155, 160 and 180; the pack is of type presets. Stopping on a mismatch also keeps
    // the loop within the expected items.
    ASSERT_EQ (items.size(), 3) << items.joinIntoString (", ");
    for (int i = 0; i < items.size(); ++i)
    {
        // Menu IDs are offset by the first command ID of this range, so testClientModulesFirst + 2
        // is looked up as 2.
        const auto* product = ModuleCategories::FindProductForMenuId (client.GetModuleCategories(), ids[i] - CommandIds::testClientModulesFirst);
        ASSERT_NE (product, nullptr) << ids[i];
        EXPECT_EQ (product->name, items[i]);
    }
    juce::StringArray groups;
    // Without recursion the iterator stays on the top level, so this counts the groups themselves:
    // one each for the Filters, Source and Effect modules.
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (it.getItem().subMenu != nullptr)
            groups.add (it.getItem().text);
    EXPECT_EQ (groups.size(), 3) << groups.joinIntoString (", ");
}
