/*
 * Checks how an OmbLibrary panel groups catalog products into categories, lays them out, keeps its
 * state over a refresh and acts on the selection. Tests put products into the fixture's catalog
 * with Add, build a panel with MakePanel for a tab, a view type and a filter type, and read the
 * result back through the panel's getters. A deferred sort is applied during Settle, not inside
 * the setter, so checks on its outcome come after that call. Dialogs and log lines are read from
 * main.shown and log, which gather entries as a test goes on; a test that needs a fresh count
 * clears main.shown first.
 */
#include "LibraryFixture.h"

#include "librarybrowser/LibraryIconView.h"
#include "librarybrowser/LibraryTableView.h"

namespace
{
using LibraryCategories::cabinetsTab;
using LibraryCategories::modulesTab;

// One panel set-up and the categories it must produce. An empty expected list means that no
// category has a panel, in which case the content area must show the message label.
struct TCategoryCase
{
    // Printed when a check fails, since the cases share one loop and the line number alone would
    // not tell them apart.
    const char* what;
    int tab;
    int filterType;
    const char* search;
    // "key=id,id" for every category with a panel, in stack order.
    std::vector<std::string> expected;
};

// Flattens the categories named by the keys into one string, such as "All=3,6,1,2 | In
// Development=7", so that a single comparison covers the order of the categories, the products in
// each and the order of those products.
juce::String Describe (OmbLibrary& panel, const juce::StringArray& keys)
{
    juce::StringArray parts;
    for (auto& key : keys)
    {
        juce::StringArray ids;
        for (int row = 0; row < panel.GetNumItems (key); ++row)
        {
            // Declared inside the loop so that a row GetItem does not fill cannot repeat the id of
            // the row before it.
            CatalogProduct p;
            panel.GetItem (key, row, p);
            ids.add (p.productID);
        }
        parts.add (key + "=" + ids.joinIntoString (","));
    }
    return parts.joinIntoString (" | ");
}
}

class LibraryPanelTest : public LibraryFixture
{
protected:
    // Fills the catalog with products that each sit on an edge of the grouping rules: ratings at
    // the limits of their bands, names that differ in case or begin with a digit, and products
    // that must be left out of the ordinary categories.
    void AddCategoryCatalog()
    {
        auto top = Module ("1", "alpha", "Filters", "Acme");
        top.ratings = 5.0f;
        // This product's own category is named "All", the same as the category that lists
        // everything. Grouping by category must not produce a second "All" for it.
        auto low = Module ("2", "Beta", "All", "Zed");
        // Below 1.0, so it counts as "No ratings", while the 1.0 of product 6 is already enough
        // for "1 - 2 star".
        low.ratings = 0.5f;
        auto digit = Module ("3", "9 lives", "Filters", "Acme");
        digit.ratings = 3.0f;
        auto upper = Module ("6", "Able", "Filters", "Zed");
        upper.ratings = 1.0f;
        // Not owned, so its id appears in none of the expected lists.
        auto notOwned = Module ("5", "Apex");
        notOwned.bOwnedByUser = false;
        // Under development, so it is listed under "In Development" alone and is missing from
        // "All", from its maker and from its letter range.
        auto developing = Module ("7", "Draft");
        developing.bIsUnderDevelopment = true;
        for (auto& p : { top, low, digit, upper, notOwned, developing, Module ("154", "Hidden one"), Module ("157", "Hidden two"),
                         Cabinet ("40", "Stack", "Racks"), Cabinet ("41", "Tower", "Towers") })
            Add (p);
    }
};

TEST_F (LibraryPanelTest, CategoriesFollowTheTabTheFilterTypeAndTheSearch)
{
    AddCategoryCatalog();
    // The order 3,6,1,2 is "9 lives", "Able", "alpha", "Beta": by name with the digit first and
    // without regard to case, as a case-sensitive order would put "Beta" before "alpha". Products
    // 5, 154 and 157 are in the catalog but in no list here, so one of them turning up in a
    // category fails the case.
    const TCategoryCase cases[] = {
        { "one category", modulesTab, 0, "", { "All=3,6,1,2", "In Development=7" } },
        { "by category, \"All\" once", modulesTab, 1, "",
          { "All=3,6,1,2", "Filters=3,6,1", "In Development=7" } },
        { "ratings 5.0 and 0.5 at the ends", modulesTab, 3, "",
          { "No ratings=2", "1 - 2 star=6", "3 - 4 star=3", "5 - 6 star=1", "In Development=7" } },
        { "by maker", modulesTab, 4, "", { "Acme=3,1", "Zed=6,2", "In Development=7" } },
        { "letters: a and A together, a digit nowhere", modulesTab, 5, "", { "A - C=6,1,2", "In Development=7" } },
        { "the hidden products stay hidden when searched for", modulesTab, 0, "Hidden", {} },
        { "a search keeps the matching products", modulesTab, 1, "lives", { "All=3", "Filters=3" } },
        { "saved cabinets", cabinetsTab, 0, "", { "All=40,41" } },
    };
    for (auto& c : cases)
    {
        auto& panel = MakePanel (c.tab, 0, c.filterType);
        panel.GetSearchHeader().GetSearchEditor().setText (c.search);
        Settle();
        juce::StringArray expected;
        for (auto& e : c.expected)
            expected.add (e);
        const auto keys = PanelKeys (panel);
        EXPECT_EQ (Describe (panel, keys), expected.joinIntoString (" | ")) << c.what;
        EXPECT_EQ (panel.GetCategoryStack().getNumPanels(), keys.size()) << c.what;
        // (The loading animation may have taken the label's text since.)
        if (expected.isEmpty())
        {
            EXPECT_EQ (panel.GetContentArea().getViewedComponent(), panel.GetMessageLabel()) << c.what;
        }
        // Each case starts from a newly made panel, so the search text of one cannot reach the
        // next. The panel reference is not used after this.
        panels.clear();
    }
}

TEST_F (LibraryPanelTest, EmptyCategoriesGetNoPanelAndTheMessageLabelShrinksOnNarrowWidths)
{
    // Nothing has been added to the catalog, so even "All" has no products and therefore no panel
    // in the stack.
    auto& panel = MakePanel (modulesTab, 0, 1);
    EXPECT_EQ (panel.GetCategoryStack().getNumPanels(), 0);
    EXPECT_EQ (panel.GetMessageLabel()->getText(), "No Items Available");
    EXPECT_EQ (panel.GetNumItems ("All"), 0);
    CatalogProduct p;
    // An unknown key is answered with false, not treated as an error.
    EXPECT_FALSE (panel.GetItem ("No such key", 0, p));

    // The text keeps 150 pixels free on both sides while there is room: 500 wide leaves 500 - 300
    // = 200, and 700 leaves 400. Under 300 the width stays at 0 instead of going negative, and the
    // left edge gives way: 290 - 150 = 140, and at 100 it stops at 0.
    const struct { int width, labelX, labelWidth; } widths[] = { { 500, 150, 200 }, { 300, 150, 0 }, { 290, 140, 0 },
                                                                 { 100, 0, 0 }, { 700, 150, 400 } };
    for (auto& w : widths)
    {
        panel.setSize (w.width, 400);
        // Where the text stands on the screen, from the panel's left edge.
        auto* label = panel.GetMessageLabel();
        // The label's border is taken off first, so the expected numbers describe the text area
        // and hold for any border size.
        const auto text = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        EXPECT_EQ (label->getScreenX() + text.getX() - panel.getScreenX(), w.labelX) << w.width;
        EXPECT_EQ (text.getWidth(), w.labelWidth) << w.width;
        // The label begins right below the search header, which is 40 pixels high.
        EXPECT_EQ (label->getScreenY(), panel.getScreenY() + 40) << w.width;
    }
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "library-no-items.png",
                                  panel.createComponentSnapshot (panel.getLocalBounds()));
    // A width or a height of 0 leaves the layout of the last real size.
    const auto before = panel.GetMessageLabel()->getBounds();
    const auto header = panel.GetSearchHeader().getBounds();
    // The last real size was 700 by 400. One zero side is tried at a time, since either alone must
    // be enough to skip the layout.
    panel.setSize (0, 400);
    panel.setSize (700, 0);
    EXPECT_EQ (panel.GetMessageLabel()->getBounds(), before);
    EXPECT_EQ (panel.GetSearchHeader().getBounds(), header);

    // No loading animation covers the empty saved-cabinets tab.
    auto& cabinets = MakePanel (cabinetsTab, 0, 0);
    // The condition is never true, so this simply runs the message loop for 400 ms, giving an
    // animation the time to replace the text if one were started.
    TestSupport::PumpUntil ([] { return false; }, 400);
    EXPECT_EQ (cabinets.GetMessageLabel()->getText(), "No Items Available");
}

TEST_F (LibraryPanelTest, TheHeaderTakesFortyPixelsAndTheStackTheRestLessTheScrollBarOnceItsHeadersFillHalf)
{
    // Three categories under filter 1: half the content area plus three
    // headers is less than the area, so the stack is exactly the area.
    for (auto* category : { "Filters", "Delays" })
        Add (Module (juce::String (category) + "1", juce::String ("Mod ") + category, category));
    // The height of 400 less the 40 of the header leaves a content area of 360. Half of it plus
    // three headers of 20 is 180 + 60 = 240, which is under 360.
    auto& panel = MakePanel (modulesTab, 0, 1, 0, 420, 400);
    Settle();
    EXPECT_EQ (panel.GetSearchHeader().getBounds(), juce::Rectangle<int> (0, 0, 420, 40));
    EXPECT_EQ (panel.GetContentArea().getBounds(), juce::Rectangle<int> (0, 40, 420, 360));
    auto& stack = panel.GetCategoryStack();
    ASSERT_EQ (stack.getNumPanels(), 3);
    EXPECT_EQ (stack.getBounds().getWidth(), 420);
    EXPECT_EQ (stack.getHeight(), 360);
    // The first category is the open one: the stack less the three headers.
    EXPECT_EQ (stack.getPanel (0)->getHeight(), 360 - 3 * 20);
    EXPECT_EQ (panel.GetCategory ("All").header->getHeight(), 20);

    // Nine letter categories: their headers and half the area reach the
    // area's height, so the scroll bar takes its width from the stack.
    panels.clear();
    // Steps by three through A, D, G, J, M, P, S, V and Y, one name for each three-letter range.
    // With nine headers the sum is 180 + 9 * 20 = 360, exactly the height of the area, so this
    // tests the limit itself.
    for (char c = 'A'; c <= 'Y'; c = (char) (c + 3))
        Add (Module (juce::String ("L") + c, juce::String::charToString (c) + "ero", "Filters"));
    auto& letters = MakePanel (modulesTab, 0, 5, 0, 420, 400);
    Settle();
    ASSERT_EQ (letters.GetCategoryStack().getNumPanels(), 9);
    EXPECT_EQ (letters.GetCategoryStack().getHeight(), 360);
    EXPECT_EQ (letters.GetCategoryStack().getWidth(), 420 - letters.GetContentArea().getScrollBarThickness());
}

TEST_F (LibraryPanelTest, ARefreshKeepsTheExpandedCategoryAndRestoresItsScrollOnlyWhenAsked)
{
    // All sixty names contain "Module", which the search at the end relies on. Fifty go to
    // "Filters", enough to make that category scroll, and ten to "Delays".
    for (int i = 0; i < 60; ++i)
        Add (Module (juce::String (1000 + i), "Module " + juce::String (i).paddedLeft ('0', 2), i < 50 ? "Filters" : "Delays"));
    auto& panel = MakePanel (modulesTab, 0, 1, 0, 420, 400);
    Settle();
    // Open "Filters", the second panel, and scroll half way.
    auto filters = panel.GetCategory ("Filters");
    ASSERT_NE (filters.iconView, nullptr);
    // Without animation the new heights are in place when the call returns, so the check on the
    // next line can read them at once.
    panel.GetCategoryStack().expandPanelFully (filters.iconView.get(), false);
    ASSERT_GT (filters.iconView->getHeight(), 20);
    filters.iconView->setVerticalPosition (0.5);
    const auto position = filters.iconView->getVerticalPosition();
    // Guards the rest of the test: if the list were too short to scroll, the position would be 0
    // and the later comparisons would prove nothing.
    ASSERT_GT (position, 0.1);

    panel.RefreshLibrary (true);
    Settle();
    // Fetched again after each refresh, because the copy taken earlier need not describe the
    // category as it was rebuilt.
    filters = panel.GetCategory ("Filters");
    EXPECT_GT (filters.iconView->getHeight(), 20);
    EXPECT_NEAR (filters.iconView->getVerticalPosition(), position, 0.01);

    panel.RefreshLibrary (false);
    Settle();
    filters = panel.GetCategory ("Filters");
    EXPECT_GT (filters.iconView->getHeight(), 20);
    EXPECT_NEAR (filters.iconView->getVerticalPosition(), 0.0, 0.001);
    // A closed category is no taller than its header of 20 pixels, so this shows that "All" did
    // not open alongside "Filters".
    EXPECT_LE (panel.GetCategory ("All").iconView->getHeight(), 20);

    // A search that still lists everything shows the open category from
    // its top.
    filters.iconView->setVerticalPosition (0.5);
    ASSERT_GT (filters.iconView->getVerticalPosition(), 0.1);
    panel.GetSearchHeader().GetSearchEditor().setText ("Module", true);
    Settle();
    filters = panel.GetCategory ("Filters");
    EXPECT_GT (filters.iconView->getHeight(), 20);
    EXPECT_NEAR (filters.iconView->getVerticalPosition(), 0.0, 0.001);
}

TEST_F (LibraryPanelTest, DeferredSortsAskOnceAndSettersWithTheCurrentValueDoNothing)
{
    Add (Module ("1", "One"));
    auto& panel = MakePanel (modulesTab, 0, 1);
    Settle();
    // Refreshes are compared with a count taken here, since building and settling the panel may
    // already have caused some.
    const int refreshes = panel.GetRefreshCount();
    panel.SetSortType (8, true);
    panel.SetSortType (8, true);
    // Still the old value: a deferred sort is only noted by the call. The second request for 8
    // joins the first, so Settle leads to one refresh, not two.
    EXPECT_EQ (panel.GetSortType(), 0);
    Settle();
    EXPECT_EQ (panel.GetSortType(), 8);
    EXPECT_EQ (panel.GetRefreshCount(), refreshes + 1);
    // Once the sort has been applied the pending value reads 16, not the 8 that was asked for.
    EXPECT_EQ (panel.GetPendingSortType(), 16);
    EXPECT_EQ ((int) OmbLibrary::GetSettingsTree (modulesTab)["sortType"], 8);

    // Asking for the sort already in force must not refresh, even by the deferred route.
    panel.SetSortType (8, true);
    Settle();
    EXPECT_EQ (panel.GetRefreshCount(), refreshes + 1);
    panel.SetSortType (9, true);
    Settle();
    EXPECT_EQ (panel.GetSortType(), 9);
    EXPECT_EQ (panel.GetRefreshCount(), refreshes + 2);

    // These three repeat the values in force: filter 1 and view 0 from MakePanel, and sort 9 from
    // the step before. None may cause a refresh.
    panel.SetFilterType (1);
    panel.SetViewType (0);
    panel.SetSortType (9, false);
    EXPECT_EQ (panel.GetRefreshCount(), refreshes + 2);
    panel.SetFilterType (4);
    EXPECT_EQ ((int) OmbLibrary::GetSettingsTree (modulesTab)["filterType"], 4);
    // Settings are kept per tab, so a filter chosen on the modules tab leaves no trace in the tree
    // of the cabinets tab.
    EXPECT_FALSE (OmbLibrary::GetSettingsTree (cabinetsTab).hasProperty ("filterType"));
}

TEST_F (LibraryPanelTest, AProductSelectedInTwoCategoriesIsListedOnceAndTheSelectionSurvivesARefresh)
{
    auto fav = Module ("1", "Liked");
    fav.bIsFavorite = true;
    Add (fav);
    Add (Module ("2", "Other"));
    auto& panel = MakePanel (modulesTab, 0, 0);
    // Row 0 of "Favorites" and row 0 of "All" are both product 1, and row 1 of "All" is product 2.
    // The calls do not clear earlier selections, so three rows end up selected for two products.
    panel.GetCategory ("Favorites").iconView->selectRow (0, false, false);
    panel.GetCategory ("All").iconView->selectRow (0, false, false);
    panel.GetCategory ("All").iconView->selectRow (1, false, false);
    const auto items = panel.GetSelectedItemsWithCategory();
    ASSERT_EQ (items.size(), 2);
    EXPECT_EQ (items[0].product.productID, "1");
    // The category where the walk meets the product first is the one reported, and "Favorites" is
    // reached before "All".
    EXPECT_EQ (items[0].categoryKey, "Favorites");
    EXPECT_EQ (items[1].product.productID, "2");
    // This getter counts selected rows without merging, so product 1 is in it twice.
    EXPECT_EQ (panel.GetSelectedProducts().size(), 3);

    panel.RefreshLibrary (false);
    // What comes back is the walk's list: each product once, where it was
    // first found.
    EXPECT_EQ (IdsOf (panel.GetSelectedProducts()).joinIntoString (","), "1,2");
}

// ---- Actions

TEST_F (LibraryPanelTest, ActionsRefuseWithTheirMessagesAndQueueMissingModules)
{
    auto old = Module ("10", "Old");
    // Both numbers at 0 is what makes a module refused as too new for this program. With only
    // compatibleBuild at 0, as in the next product, it is taken as not yet downloaded.
    old.revisionNumber = old.compatibleBuild = 0;
    auto onlyBuild = Module ("11", "Only build", "Filters");
    onlyBuild.compatibleBuild = 0;
    auto lost = Cabinet ("12", "Lost cabinet");
    lost.filePath = TestSupport::GetTestRoot().getChildFile ("no-such.cabinet").getFullPathName();
    auto foreign = Module ("13", "Not mine");
    foreign.bOwnedByUser = false;
    auto preset = Module ("14", "Pack");
    preset.productType = "presets";

    const struct
    {
        CatalogProduct product;
        bool result;
        const char* dialogId;
        const char* logLine;
    } rows[] = {
        { old, false, "updateNeeded", nullptr },
        { onlyBuild, false, "downloadingFile", nullptr },
        { lost, false, nullptr, "OmbLibrary::DoAction -> Cannot find local product 'Lost cabinet'." },
        { foreign, true, nullptr, nullptr },
        { preset, true, nullptr, nullptr },
    };
    auto& panel = MakePanel (modulesTab, 0, 0);
    for (auto& row : rows)
    {
        main.shown.clear();
        auto product = row.product;
        EXPECT_EQ (panel.DoAction (product), row.result) << row.product.name;
        // A null dialogId becomes an empty string, which equals the joined ids when no dialog was
        // shown. The same check thus covers rows with and without a dialog.
        EXPECT_EQ (main.ShownIds().joinIntoString (","), juce::String (row.dialogId)) << row.product.name;
        if (row.logLine != nullptr)
        {
            EXPECT_TRUE (log.Contains (row.logLine)) << log.Text();
        }
    }
    main.shown.clear();
    EXPECT_FALSE (panel.AddItem (old, true));
    ASSERT_EQ (main.shown.size(), 1u);
    EXPECT_EQ (main.shown[0].title, "Update Required");
    EXPECT_EQ (main.shown[0].text, "This module requires a newer version of Ombrix!");
    EXPECT_EQ (main.shown[0].iconKind, 3);
    // A module with one of the two numbers set is not refused; without a
    // rack it is queued and still counts as added.
    EXPECT_TRUE (panel.AddItem (onlyBuild, true));
    EXPECT_TRUE (log.Text().contains ("OmbLibrary::AddItem :Only build ID:11 Build=1")) << log.Text();
}

TEST_F (LibraryPanelTest, AddAllSelectedStopsAtTheFirstRefusal)
{
    // The names fix the order of the rows, so the refused module lies between two that could be
    // added. The first must be queued, the second must bring up the dialog, and the third must
    // never be reached.
    auto refused = Module ("2", "B refused");
    refused.revisionNumber = refused.compatibleBuild = 0;
    for (auto& p : { Module ("1", "A first"), refused, Module ("3", "C third") })
        Add (p);
    auto& panel = MakePanel (modulesTab, 0, 0);
    auto view = panel.GetCategory ("All").iconView;
    for (int row = 0; row < 3; ++row)
        view->selectRow (row, false, false);
    panel.AddSelectedItems();
    EXPECT_TRUE (log.Text().contains ("OmbLibrary::AddItem :A first ID:1 Build=1"));
    EXPECT_FALSE (log.Text().contains ("C third"));
    EXPECT_EQ (main.ShownIds(), juce::StringArray ({ "updateNeeded" }));

    const auto single = OmbLibrary::BuildItemMenu (Module ("1", "A"), 1);
    EXPECT_EQ (single.getNumItems(), 3);
    // The iterator walks the menu it is given and keeps no copy, so each menu is held in a
    // variable. getItem may be used only after next has returned true.
    juce::PopupMenu::MenuItemIterator first (single);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (first.getItem().text, "Add To Cabinet");
    // The second argument is the number of selected items. Above one, the first entry speaks of
    // the whole selection.
    const auto menu = OmbLibrary::BuildItemMenu (Module ("1", "A"), 3);
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Add All Selected To Cabinet");
    auto developing = Module ("1", "A");
    developing.bIsUnderDevelopment = true;
    developing.bOwnedByUser = false;
    const auto onlyMenu = OmbLibrary::BuildItemMenu (developing, 1);
    juce::PopupMenu::MenuItemIterator only (onlyMenu);
    ASSERT_TRUE (only.next());
    EXPECT_EQ (only.getItem().text, "Tag Editor...");
    EXPECT_FALSE (only.getItem().isEnabled);
    EXPECT_FALSE (only.next());
}

TEST_F (LibraryPanelTest, FavouritesGoToEverySelectedProductAndIntoTheFavouritesFile)
{
    for (auto p : { Module ("1", "A"), Module ("2", "B"), Module ("3", "C") })
    {
        // The favourites file lists package names, not product ids, so each product needs a
        // distinct one.
        p.modulePackageName = "com.maker.p" + p.productID;
        Add (p);
    }
    auto& panel = MakePanel (modulesTab, 0, 0);
    auto view = panel.GetCategory ("All").iconView;
    view->selectRow (0, false, false);
    view->selectRow (2, false, false);
    panel.SetFavoriteForSelection (true);
    CatalogProduct p;
    catalog->FindProductByID ("1", p);
    EXPECT_TRUE (p.bIsFavorite);
    catalog->FindProductByID ("2", p);
    EXPECT_FALSE (p.bIsFavorite);
    // The panel's own copy of the product changes along with the catalog's record, before any
    // refresh.
    EXPECT_TRUE (panel.GetCategory ("All").products[2].bIsFavorite);
    EXPECT_EQ (catalog->LoadFavorites(), juce::StringArray ({ "com.maker.p1", "com.maker.p3" }));
    panel.RefreshLibrary (false);
    EXPECT_EQ (IdsOf (panel.GetCategory ("Favorites").products), juce::StringArray ({ "1", "3" }));
}

TEST_F (LibraryPanelTest, MessagesRefreshUpdateDownloadedProductsAndAskAboutNewerSoftwareOnce)
{
    auto needsNewer = Module ("42", "Needs newer");
    // A revision number above the compatible build, here 5 over 3, marks a module that needs newer
    // software.
    needsNewer.revisionNumber = 5;
    needsNewer.compatibleBuild = 3;
    Add (needsNewer);
    auto& modules = MakePanel (modulesTab, 0, 0);
    auto& cabinets = MakePanel (cabinetsTab, 0, 0);

    modules.actionListenerCallback ("catalog_ready");
    modules.actionListenerCallback ("catalog_ready");
    int asked = 0;
    for (auto& line : log.Lines())
        asked += line == "User has modules which cannot be downloaded due to OM not being the latest." ? 1 : 0;
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (log.Contains ("Skipping update dialog b/c new version of OM is not available yet."));

    // The catalog's record changes quietly; the message brings it in.
    needsNewer.name = "Installed now";
    // The false keeps the change from being announced, so the panel still shows the old name until
    // a message arrives.
    catalog->UpdateProduct (needsNewer, false);
    const int refreshes = modules.GetRefreshCount();
    // Neither call may update the modules panel: the first is not a download message, and the
    // second goes to the other panel.
    modules.actionListenerCallback ("something_else 42");
    cabinets.actionListenerCallback ("downloaded_file_42");
    EXPECT_EQ (modules.GetCategory ("All").products[0].name, "Needs newer");
    // Spaces around the id are tolerated. The product is replaced in place, which is why the
    // refresh count stays as it was.
    modules.actionListenerCallback ("downloaded_file_ 42 ");
    EXPECT_EQ (modules.GetCategory ("All").products[0].name, "Installed now");
    EXPECT_EQ (modules.GetRefreshCount(), refreshes);
    // An id that is not in the catalog. Together with the next two messages it may add one refresh
    // at most, as the count below shows.
    modules.actionListenerCallback ("downloaded_file_999");

    modules.actionListenerCallback ("onSearch");
    modules.actionListenerCallback ("catalogLocalUpdate");
    EXPECT_EQ (modules.GetRefreshCount(), refreshes + 1);
    const int cabinetRefreshes = cabinets.GetRefreshCount();
    cabinets.actionListenerCallback ("catalogLocalUpdate");
    EXPECT_EQ (cabinets.GetRefreshCount(), cabinetRefreshes + 1);
}

TEST_F (LibraryPanelTest, TheNewerSoftwareQuestionComesOnceAndOnlyOnceSuchModulesAreOwned)
{
    SoftwareUpdater updater (&main, "1.0.0");
    // Stands in for the release lookup and reports 1.2.0 against the running 1.0.0, so there is a
    // newer version to offer.
    updater.findRelease = [] (const juce::String&, SoftwareUpdater::TRelease& release)
    {
        release.releaseBuild = "1.2.0";
        return true;
    };
    main.updater = &updater;
    Add (Module ("1", "Current"));
    auto& modules = MakePanel (modulesTab, 0, 0);
    auto& cabinets = MakePanel (cabinetsTab, 0, 0);

    // Finding nothing to ask about must not use up the one question, or the later message would
    // stay unanswered.
    modules.actionListenerCallback ("catalog_ready");
    EXPECT_TRUE (main.shown.empty()) << "no owned module needs newer software yet";

    auto needsNewer = Module ("2", "Needs newer");
    needsNewer.revisionNumber = 4;
    needsNewer.compatibleBuild = 2;
    Add (needsNewer);
    cabinets.actionListenerCallback ("catalog_ready");
    EXPECT_TRUE (main.shown.empty()) << "the cabinets tab does not ask";
    modules.actionListenerCallback ("catalog_ready");
    modules.actionListenerCallback ("catalog_ready");
    ASSERT_EQ (main.shown.size(), 1u);
    EXPECT_EQ (main.shown[0].dialogId, "updateSoftwareNeeded");
    EXPECT_EQ (main.shown[0].title, "Update Required");
    EXPECT_EQ (main.shown[0].text, "One or more modules could not download because you do not have the latest version of "
                                   "Ombrix Modular!  Would you like to download and install the latest version of Ombrix "
                                   "Modular?");
    EXPECT_EQ (main.shown[0].iconKind, 1);
    EXPECT_TRUE (main.shown[0].ask);
    // The updater is local to this test and is destroyed before the fixture, so main must not keep
    // its address.
    main.updater = nullptr;
}

TEST_F (LibraryPanelTest, TheTagEditorIsMadeOnFirstUseKeptAndShownOverTheSelection)
{
    for (auto& p : { Module ("1", "A"), Module ("2", "B") })
        Add (p);
    // View type 1 shows the categories as tables, so the selection goes through table here and not
    // iconView.
    auto& panel = MakePanel (modulesTab, 1, 0);
    EXPECT_EQ (panel.GetTagEditor(), nullptr);
    panel.GetCategory ("All").table->selectRow (1, false, true);
    panel.ShowTagEditorForSelection();
    auto* editor = panel.GetTagEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (IdsOf (editor->GetProducts()), juce::StringArray ({ "2" }));
    ASSERT_NE (editor->GetHostDialog(), nullptr);
    EXPECT_TRUE (editor->GetHostDialog()->isVisible());

    // Adds row 0 to the selection instead of replacing it. The editor then lists 1,2 in row order,
    // although 2 was selected first.
    panel.GetCategory ("All").table->selectRow (0, false, false);
    panel.ShowTagEditorForSelection();
    EXPECT_EQ (panel.GetTagEditor(), editor);
    EXPECT_EQ (IdsOf (editor->GetProducts()), juce::StringArray ({ "1", "2" }));
}
