#include "LibraryFixture.h"

#include "librarybrowser/LibraryIconView.h"

namespace
{
// Waits for a pop-up menu window over the given one, pictures it, then types
// the keys at it.
class MenuDriver : public juce::Timer
{
public:
    MenuDriver (juce::Component& ownWindow, std::vector<juce::KeyPress> keysToType, juce::String screenshotName)
        : own (ownWindow), keys (std::move (keysToType)), screenshot (std::move (screenshotName))
    {
        // The pointer away from where menus open: an item under it would be
        // highlighted before the keys move through the items.
        juce::Desktop::setMousePosition ({ 1, 1 });
        TestSupport::PumpUntil ([] { return juce::Desktop::getMousePosition() == juce::Point<int> (1, 1); }, 5000);
        startTimer (50);
    }

    void timerCallback() override
    {
        // A menu with a parent component is its child, else a desktop window;
        // the framework names its windows "menu".
        juce::Array<juce::Component*> candidates;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            candidates.add (desktop.getComponent (i));
        for (auto* child : own.getChildren())
            candidates.add (child);
        for (auto* window : candidates)
        {
            if (window == &own || window->getName() != "menu" || ! window->isShowing())
                continue;
            stopTimer();
            seen = true;
            if (screenshot.isNotEmpty())
                TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), screenshot,
                                              window->createComponentSnapshot (window->getLocalBounds()));
            for (auto& key : keys)
                window->keyPressed (key);
            return;
        }
    }

    bool seen = false;

private:
    juce::Component& own;
    std::vector<juce::KeyPress> keys;
    juce::String screenshot;
};

const juce::KeyPress arrowDown (juce::KeyPress::downKey), pressReturn (juce::KeyPress::returnKey);
}

class LibraryMenusTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        main.setBounds (100, 100, 900, 700);
        main.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        main.setVisible (true);
        // The framework takes a menu away when no window of the process has
        // the focus.
        main.toFront (true);
        TestSupport::PumpUntil ([this] { return main.getPeer() != nullptr && main.getPeer()->isFocused(); }, 3000);
    }

    void TearDown() override
    {
        panels.clear();
        main.removeFromDesktop();
        LibraryFixture::TearDown();
    }
};

TEST_F (LibraryMenusTest, TheSortAndFilterButtonsOpenTheirMenusAndApplyTheChoice)
{
    Add (Module ("1", "A"));
    auto& panel = MakePanel (LibraryCategories::modulesTab, 0, 1);
    {
        // The third item of the modules tab's sort menu is "Category (Low -> High)".
        MenuDriver driver (main, { arrowDown, arrowDown, arrowDown, pressReturn }, "library-sort-menu.png");
        panel.GetSearchHeader().GetSortButton()->triggerClick();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return panel.GetSortType() == 8; }, 10000))
            << panel.GetSortType() << (driver.seen ? ", the menu was seen" : ", no menu was seen");
        EXPECT_TRUE (driver.seen);
    }
    {
        // "None", "Category", "Manufacturer": the third is the maker filter.
        MenuDriver driver (main, { arrowDown, arrowDown, arrowDown, pressReturn }, "library-filter-menu.png");
        panel.GetSearchHeader().GetFilterButton()->triggerClick();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return panel.GetFilterType() == 4; }, 10000)) << panel.GetFilterType();
    }
    {
        const int refreshes = panel.GetRefreshCount();
        MenuDriver driver (main, { juce::KeyPress (juce::KeyPress::escapeKey) }, {});
        panel.GetSearchHeader().GetSortButton()->triggerClick();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return driver.seen; }, 10000));
        TestSupport::PumpUntil ([] { return false; }, 200);
        EXPECT_EQ (panel.GetRefreshCount(), refreshes);
        EXPECT_EQ (panel.GetSortType(), 8);
    }
}

TEST_F (LibraryMenusTest, TheItemMenusFavouriteAppliesToTheSelectionAndTheLocalMenuAsksBeforeDeleting)
{
    for (auto p : { Module ("1", "A"), Module ("2", "B"), Module ("3", "C") })
    {
        p.modulePackageName = "com.maker.m" + p.productID;
        Add (p);
    }
    auto& panel = MakePanel (LibraryCategories::modulesTab, 0, 0);
    auto view = panel.GetCategory ("All").iconView;
    view->selectRow (0, false, false);
    view->selectRow (1, false, false);
    // The menu's product is not selected; its flag decides for the selection.
    auto third = panel.GetCategory ("All").products[2];
    {
        MenuDriver driver (main, { arrowDown, arrowDown, pressReturn }, "library-item-menu.png");
        panel.ShowItemMenu (third, { 40, 80 });
        EXPECT_TRUE (driver.seen);
    }
    CatalogProduct p;
    for (auto& id : { "1", "2" })
    {
        catalog->FindProductByID (id, p);
        EXPECT_TRUE (p.bIsFavorite) << id;
    }
    catalog->FindProductByID ("3", p);
    EXPECT_FALSE (p.bIsFavorite);
    EXPECT_TRUE (third.bIsFavorite);

    auto saved = Cabinet ("40", "My rack");
    {
        MenuDriver driver (main, { arrowDown, pressReturn }, {});
        OmbLibrary::ShowLocalItemMenu (&objects, saved, main.getScreenPosition() + juce::Point<int> (50, 50), true);
    }
    ASSERT_EQ (main.shown.size(), 1u);
    EXPECT_EQ (main.shown[0].dialogId, "delete-item");
    EXPECT_EQ (main.shown[0].title, "Are You Sure?");
    EXPECT_EQ (main.shown[0].text, "My rack will be deleted.  Are you sure?");
    EXPECT_TRUE (main.shown[0].ask);
    EXPECT_EQ (main.shown[0].data.toString(), "40");
}
