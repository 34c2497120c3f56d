/*
 * Runs the library panel's add actions against a live rack and compares module counts, undo steps,
 * new flags and refresh counts. KnobProduct registers a product in the rack's catalog and returns
 * the matching library product, which a test passes to Add before it makes a panel. The rack and
 * its cabinet are built afresh for each test, with the undo history emptied. The last test puts a
 * real main component in place of the fixture's host interface and lets it build the library tabs
 * itself.
 */
#include "../LibraryFixture.h"
#include "runtime/javamodule/JavaModuleTestSupport.h"
#include "librarybrowser/LibraryIconView.h"
#include "librarybrowser/LibraryTabs.h"
#include "librarybrowser/LibraryCategoryBuilder.h"
#include "hostmain/OmbrixInterface.h"
#include "host/GuiTestKit.h"

#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"

// The library panel adding real Java modules to a real rack.
class LibraryRackTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        EngineTestSupport::Engine();
        rack = std::make_unique<CabinetMgr> (&objects);
        rack->SetCatalog (&rackCatalog);
        moduleFile = JavaModuleTests::WriteModuleFile (objects, "KnobModule");
        rack->AddCabinet (-1, false);
        // Adding the cabinet must not count as an undo step, since a test compares the whole list
        // of undo descriptions.
        rack->GetUndoManager().clearUndoHistory();
    }

    void TearDown() override
    {
        // The panels go while the rack still exists, and the rack goes before the base fixture
        // takes down the rest.
        panels.clear();
        rack.reset();
        // The objects record outlives the rack, so its pointer is cleared as soon as the manager
        // is destroyed.
        objects.cabinetManager = nullptr;
        LibraryFixture::TearDown();
    }

    // A module product that makes the knob fixture, in both catalogs.
    CatalogProduct KnobProduct (const juce::String& id, const juce::String& name)
    {
        auto p = Module (id, name);
        p.fullyQualifiedPackage = "fixtures/KnobModule";
        p.filePath = moduleFile.getFullPathName();
        // Both records carry the same id, package and file, so the product the panel lists and the
        // one the rack knows lead to the same module file.
        TRackProduct product;
        product.productID = id;
        product.name = name;
        product.fullyQualifiedPackage = p.fullyQualifiedPackage;
        product.filePath = p.filePath;
        rackCatalog.AddProduct (product);
        return p;
    }

    // Rows join the selection one at a time without dropping the earlier ones, so three listed
    // modules end as three selected.
    void SelectAll (OmbLibrary& panel)
    {
        auto view = panel.GetCategory ("All").iconView;
        for (int row = 0; row < panel.GetNumItems ("All"); ++row)
            view->selectRow (row, false, false);
    }

    // Declared before the rack, which is given its address, so that it is also destroyed after it.
    TableRackCatalog rackCatalog;
    std::unique_ptr<CabinetMgr> rack;
    juce::File moduleFile;
};

TEST_F (LibraryRackTest, AddAllSelectedAddsEveryModuleInOneUndoStepAndStopsAtARefusal)
{
    for (auto& p : { KnobProduct ("1", "A knob"), KnobProduct ("2", "B knob"), KnobProduct ("3", "C knob") })
        Add (p);
    auto& panel = MakePanel (LibraryCategories::modulesTab, 0, 0);
    SelectAll (panel);
    panel.AddSelectedItems();
    EXPECT_EQ (rack->CountModules (false), 3);
    // A single description, named after the first module added, covers all three additions; the
    // one undo below therefore empties the rack.
    EXPECT_EQ (rack->GetUndoManager().getUndoDescriptions(), juce::StringArray ({ "Add A knob" }));
    rack->GetUndoManager().undo();
    EXPECT_EQ (rack->CountModules (false), 0);

    auto refused = KnobProduct ("2", "B knob");
    // With both numbers at zero the panel refuses the product and shows the "updateNeeded"
    // message.
    refused.revisionNumber = refused.compatibleBuild = 0;
    catalog->UpdateProduct (refused, false);
    // Lets the panel's lists take up the changed record before the rows are selected again.
    panel.RefreshLibrary (false);
    SelectAll (panel);
    panel.AddSelectedItems();
    // The undo left the rack empty, A goes in, B is refused and C is not tried: 1. Skipping B and
    // carrying on would give 2.
    EXPECT_EQ (rack->CountModules (false), 1);
    EXPECT_EQ (main.ShownIds(), juce::StringArray ({ "updateNeeded" }));
}

TEST_F (LibraryRackTest, AddingANewModuleClearsItsFlagEverywhereAndRefreshesThePanel)
{
    auto fresh = KnobProduct ("7", "Fresh knob");
    fresh.isNewProduct = true;
    // Being a favourite puts the product in a second list, which gives the flag another place
    // where it has to be cleared.
    fresh.bIsFavorite = true;
    Add (fresh);
    auto& panel = MakePanel (LibraryCategories::modulesTab, 0, 0);
    // Taken as a baseline, so refreshes made while the panel was built do not count.
    const int refreshes = panel.GetRefreshCount();
    ASSERT_TRUE (panel.GetCategory ("Favorites").products[0].isNewProduct);
    // Copied out of the list, so the product passed to DoAction does not depend on an entry that
    // the refresh may replace.
    auto product = panel.GetCategory ("All").products[0];
    EXPECT_TRUE (panel.DoAction (product));
    EXPECT_EQ (rack->CountModules (false), 1);
    CatalogProduct stored;
    catalog->FindProductByID ("7", stored);
    EXPECT_FALSE (stored.isNewProduct);
    EXPECT_FALSE (panel.GetCategory ("Favorites").products[0].isNewProduct);
    EXPECT_FALSE (panel.GetCategory ("All").products[0].isNewProduct);
    EXPECT_EQ (panel.GetRefreshCount(), refreshes + 1);

    // An old module adds without a refresh.
    product = panel.GetCategory ("All").products[0];
    // The product was read again after the refresh, so its flag is already cleared and no further
    // refresh is due.
    EXPECT_TRUE (panel.AddItem (product, true));
    EXPECT_EQ (panel.GetRefreshCount(), refreshes + 1);
    EXPECT_EQ (rack->CountModules (false), 2);
}

// A host main component given the library tabs shows them beside the rack:
// the modules page at tab 0 lists the catalog's module, the cabinets page is
// tab 1, and the page types go both ways through the main component's face.
TEST_F (LibraryRackTest, AMainComponentGivenTheLibraryTabsShowsThemBesideTheRack)
{
    Add (KnobProduct ("1", "A knob"));
    GuiTestKit::TestWindow window (1265, 700);
    HostMainParts parts;
    parts.makeLibraryPanel = MakeLibraryTabs (&objects);
    // Held by a bare pointer and deleted at the end of the test; adding it to the window does not
    // pass ownership.
    auto* host = new OmbrixInterface (&objects, std::move (parts));
    objects.hostInterface = host;
    window.addAndMakeVisible (host);
    host->setBounds (window.getLocalBounds());
    host->ShowLibrary (true);

    // Pages are asked for by number, not by tab position: 1 is the modules page at tab 0 and 2 the
    // cabinets page at tab 1.
    auto* modules = dynamic_cast<OmbLibrary*> (host->GetLibraryPage (1));
    auto* cabinets = dynamic_cast<OmbLibrary*> (host->GetLibraryPage (2));
    ASSERT_NE (modules, nullptr);
    ASSERT_NE (cabinets, nullptr);
    EXPECT_EQ (host->GetLibraryPage (0), nullptr) << "no page of tab 4";
    EXPECT_EQ (modules->GetTab(), LibraryCategories::modulesTab);
    EXPECT_EQ (cabinets->GetTab(), LibraryCategories::cabinetsTab);
    EXPECT_TRUE (host->IsLibraryShowing());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return modules->isShowing() && modules->GetNumItems ("All") == 1; }, 10000));
    const auto library = host->GetLibraryPanel()->GetComponent().getBounds();
    EXPECT_FALSE (library.intersects (host->GetViewport()->getBounds())) << "the library stands beside the rack";
    EXPECT_GE (library.getWidth(), 400);

    host->GetLibraryPanel()->SetPageTypes (1, 1, 2, 8);
    // Starting at -1, a value that none of the settings has, shows whether all three were really
    // filled in.
    int view = -1, filter = -1, sort = -1;
    ASSERT_TRUE (host->GetLibraryPanel()->GetPageTypes (1, view, filter, sort));
    EXPECT_EQ (juce::String (view) + " " + juce::String (filter) + " " + juce::String (sort), "1 2 8");
    EXPECT_FALSE (host->GetLibraryPanel()->GetPageTypes (0, view, filter, sort));
    // SelectTab counts from 0, unlike the page numbers above, so 1 brings up the cabinets.
    host->GetLibraryPanel()->SelectTab (1);
    EXPECT_EQ (host->GetLibraryPanel()->GetSelectedTab(), 1);
    EXPECT_TRUE (cabinets->isShowing());
    host->GetLibraryPanel()->SelectTab (0);
    host->GetLibraryPanel()->SetPageTypes (1, 0, 0, 1);
    // Nothing ends this wait early; the page has 300 ms to settle before the snapshot.
    TestSupport::PumpUntil ([] { return false; }, 300);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "host-main-component-library.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));

    // The fixture's interface is put back first, so the objects record does not point at the host
    // while it is being deleted. The host in turn goes before the window that shows it.
    objects.hostInterface = &main;
    delete host;
}
