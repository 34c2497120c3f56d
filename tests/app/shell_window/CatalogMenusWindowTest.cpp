// A test client's module menus over the process's product catalog, read
// from the cache at start-up: the "Add Modules" groups, the cabinet's
// "Add Module" submenu, and a chosen product added to the rack as a real
// module.

#include "app/shell/CMainWindow.h"
#include "app/shell/CMainMenuBarModel.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CommandIds.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/Cabinet.h"
#include "web/OmbrixWeb.h"
#include "support/TestSupport.h"
#include "app/shell_window/ShellWindowFixture.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

namespace
{
    // Writes the user's catalog cache with two module products whose files
    // are copies of the test signals module.
    void WriteCatalogWithTwoModules()
    {
        // A catalog of its own, gone when this function returns: what a client lists later has
        // come through the cache file. The folder name is the same as the title the windows below
        // are opened with.
        Catalog writer;
        writer.InitFolders ("Ombrix Trellane");
        const auto folder = TestSupport::GetTestRoot().getChildFile ("catalog-menus");
        folder.createDirectory();
        const struct { const char* id; const char* name; const char* category; } products[] = {
            { "155", "Dual Filter", "Filters" }, { "160", "Wave Osc", "Oscillators" } };
        for (auto& p : products)
        {
            const auto file = folder.getChildFile (juce::String (p.id) + ".module");
            // A failed ASSERT ends this helper only, not the test that called it.
            ASSERT_TRUE (juce::File (TRELLANE_TESTSIGNALS_MODULE_FILE).copyFileTo (file));
            juce::DynamicObject::Ptr object = new juce::DynamicObject();
            object->setProperty ("id", p.id);
            // The product is first made from JSON that holds nothing but its id. Its record is
            // then fetched, filled in and handed back with UpdateProduct, and WriteCatalog puts
            // both products into the file at the end.
            writer.ParseProductJSON (juce::var (object.get()));
            CatalogProduct record;
            writer.FindProductByID (p.id, record);
            record.name = p.name;
            record.productType = "modules";
            record.category = p.category;
            record.manufacturer = "Maker";
            // Both products name the same package and class, since their files are copies of one
            // module; they differ in id, name, category and file path.
            record.modulePackageName = "com.zorvikaudio.testsignals";
            record.fullyQualifiedPackage = "com/zorvikaudio/testsignals/TestSignals";
            record.filePath = file.getFullPathName();
            record.bOwnedByUser = true;
            writer.UpdateProduct (record, false);
        }
        ASSERT_TRUE (writer.WriteCatalog());
    }

    // JUCE opens a popup menu as a desktop window of a class it keeps to itself, so the menu is
    // known by its run-time type name. The search runs from the last desktop component, the one
    // added or raised latest, down to the first, and passes over the component given. The result
    // is nullptr when no menu is showing.
    juce::Component* FindOpenMenu (juce::Component* besides)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != besides && c->isShowing()
                                                   && juce::String (typeid (*c).name()).contains ("PopupMenu"))
                return c;
        return nullptr;
    }
}

TEST (CatalogMenusWindow, AClientsModuleMenusListTheCachedCatalogAndAddItsModules)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    // Must come before the window is made: the start-up reads the cache.
    WriteCatalogWithTwoModules();

    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    ASSERT_EQ (OmbrixWeb::GetInstance()->GetCatalog().GetNumProducts(), 2) << "read from the cache at start-up";
    LoginInfo login;
    login.email = "author@example.org";
    OmbrixWeb::GetInstance()->SetLoginInfo (login);
    client.SetTestModuleLaunchedForTest (true);
    // The menus are built again only now, so that they are made with the log-in and the launched
    // state in place.
    window.GetMenuBarModel()->RebuildDesignerMenus();

    // "Add Modules": a group per category, ids 14000 + group × 1000 + index.
    auto* model = window.GetMenuBarModel();
    const int modulesIndex = model->getMenuBarNames().indexOf (Translate ("menu:modules"));
    ASSERT_GE (modulesIndex, 0);
    auto modules = model->getMenuForIndex (modulesIndex, {});
    juce::StringArray groups;
    juce::Array<int> ids;
    // This iterator does not go into submenus, so the entries that have one are counted as groups.
    // The inner loop gathers their ids in menu order, which makes ids[0] the product of the first
    // group.
    for (juce::PopupMenu::MenuItemIterator it (modules, false); it.next();)
        if (auto* sub = it.getItem().subMenu.get())
        {
            groups.add (it.getItem().text);
            for (juce::PopupMenu::MenuItemIterator item (*sub, false); item.next();)
                ids.add (item.getItem().itemID);
        }
    ASSERT_EQ (groups.size(), 2) << groups.joinIntoString (", ");
    ASSERT_EQ (ids.size(), 2);
    // Each group holds one product, at index 0, so the distance from the first id is a whole
    // number of thousands: group 5 gives 5000, with remainder 0.
    for (auto id : ids)
        EXPECT_EQ ((id - CommandIds::testClientModulesFirst) % 1000, 0) << id;

    // The open menu, for a person to look at.
    TestSupport::PumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }, 5000);
    modules.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&client));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return FindOpenMenu (&window) != nullptr; }, 5000));
    // The condition is never met, so this simply runs events for 200 ms and gives the menu time to
    // be drawn before its picture is taken.
    TestSupport::PumpUntil ([] { return false; }, 200);
    if (auto* open = FindOpenMenu (&window))
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "client-add-modules-menu.png",
                                      open->createComponentSnapshot (open->getLocalBounds()));
    juce::PopupMenu::dismissAllActiveMenus();

    // The cabinet's "Add Module" submenu lists them too.
    auto* rack = client.GetCabinetManager();
    juce::StringArray rackTitles;
    const auto addModule = rack->BuildAddModuleMenu();
    // This iterator does go into submenus. The titles of submenus and entries with id 0, such as
    // separators, are left out, so only entries that can be chosen remain.
    for (juce::PopupMenu::MenuItemIterator it (addModule, true); it.next();)
        if (it.getItem().subMenu == nullptr && it.getItem().itemID != 0)
            rackTitles.add (it.getItem().text);
    EXPECT_TRUE (rackTitles.contains ("Dual Filter") && rackTitles.contains ("Wave Osc")) << rackTitles.joinIntoString (", ");

    // Choosing one adds the module to the rack.
    auto* cabinet = rack->GetCabinet (0);
    ASSERT_NE (cabinet, nullptr);
    const int before = cabinet->GetNumModules();
    // The id comes from the menu built above, so the test also shows that the controller
    // understands the ids the menu bar hands out.
    EXPECT_TRUE (client.PerformMenuItem (ids[0]));
    EXPECT_EQ (cabinet->GetNumModules(), before + 1);
    // As one step of the rack's history.
    ASSERT_TRUE (rack->GetUndoManager().canUndo());
    ASSERT_TRUE (rack->GetUndoManager().undo());
    EXPECT_EQ (cabinet->GetNumModules(), before);
    client.SetTestModuleLaunchedForTest (false);
}

// A module chosen from the menus puts the rack back in the middle of the
// design view, wherever the author had moved it.
TEST (CatalogMenusWindow, AModuleChosenFromTheMenusCentresTheRackAgain)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    WriteCatalogWithTwoModules();

    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* panel = client.GetDesignPanel();
    ASSERT_NE (panel, nullptr);
    auto* rack = panel->GetRack();
    ASSERT_NE (rack, nullptr);
    // Moved into the corner first, so that a rack which stayed put would be found at (0, 0) below.
    rack->setTopLeftPosition (0, 0);
    auto* cabinet = client.GetCabinetManager()->GetCabinet (0);
    ASSERT_NE (cabinet, nullptr);
    const int before = cabinet->GetNumModules();
    // The id is handed over without opening a menu. Group 5 belongs to the category itself, not to
    // its place among the groups shown: the cache holds only two categories.
    EXPECT_TRUE (client.PerformMenuItem (CommandIds::testClientModulesFirst + 5 * 1000)); // "Filters", its first
    EXPECT_EQ (cabinet->GetNumModules(), before + 1);
    // Kept before CenterModule runs, which then serves as the measure: if the choice has centred
    // the rack, centring it once more leaves it at the same position. The check against (0, 0)
    // rules out a middle that is the corner itself.
    const auto afterTheChoice = rack->getPosition();
    EXPECT_NE (afterTheChoice, juce::Point<int>()) << "the view is wider than the rack";
    panel->CenterModule();
    EXPECT_EQ (afterTheChoice, rack->getPosition()) << "already in the middle";
}
