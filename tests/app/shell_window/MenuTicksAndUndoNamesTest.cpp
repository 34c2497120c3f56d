#include "app/shell_window/AuthorPointerFixture.h"
#include "designer/dialogs/CModuleBackgroundDlg.h"
#include "host/ui/WindowRaise.h"
#include "platform/TranslationTable.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

// View > Grid ticks the grid size in use, from the designer's first start
// and after each choice the author makes with the menu's keys; the snap
// items tick the edges chosen.
TEST_F (AuthorPointerTest, TheGridMenuTicksTheGridSizeInUseAndEachChoiceOfIt)
{
    if (! StartPointer())
        GTEST_SKIP() << "needs xdotool";

    EXPECT_GT (Controller().GetGridSize(), 0.0f) << "a new designer shows its grid";
    EXPECT_EQ (TickedItems ("View"), juce::StringArray ({ "Controls Pane", "Design Pane", "Properties Pane",
                                                          "Source Code Pane", "Output Pane", "10 pixels" }));

    // View, Up to its last item (Grid), Right into the sub-menu, down to the
    // wanted item, Return.
    // The sub-menu's window shows before its keys are sent: on a slow
    // machine they otherwise reach the menu above it.
    juce::Component::SafePointer<juce::Component> subMenu;
    auto openGridMenu = [this, &subMenu]
    {
        subMenu = nullptr;
        if (! OpenMenu ("View"))
            return false;
        // The windows there before the sub-menu: a menu closed just before
        // may still stand among them while it goes.
        std::vector<juce::Component*> windowsBefore;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            windowsBefore.push_back (desktop.getComponent (i));
        // Made is not yet shown: the keys wait until the display server has
        // the sub-menu's own window on the screen.
        auto subMenuOnScreen = [windowsBefore, &desktop, &subMenu]
        {
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* window = desktop.getComponent (i);
                    window != nullptr && std::find (windowsBefore.begin(), windowsBefore.end(), window) == windowsBefore.end())
                {
                    subMenu = window;
                    return window->isShowing() && IsWindowOnScreen (*window);
                }
            return false;
        };
        return Keys ({ "Up", "Right" }) && TestSupport::PumpUntil (subMenuOnScreen, 5000);
    };
    // The item the sub-menu shows highlighted: the one its keys have moved to.
    auto highlighted = [&subMenu]() -> juce::String
    {
        if (subMenu == nullptr)
            return {};
        for (auto* item : subMenu->getChildren())
            if (auto* handler = item->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->hasFocus (false))
                return handler->getTitle();
        return {};
    };
    // The menu's command runs after its window has closed, from a message of
    // its own: each choice waits for what it should have done.
    auto choose = [&] (int downs, const std::function<bool()>& done)
    {
        ASSERT_TRUE (openGridMenu());
        // One key at a time, each seen to move the highlight before the
        // next: a slow build let a key reach the menu after the one sent
        // after it was expected.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return highlighted().isNotEmpty(); }, 5000))
            << "the sub-menu highlights its first item";
        for (int i = 0; i < downs; ++i)
        {
            const auto before = highlighted();
            ASSERT_TRUE (Keys ({ "Down" }));
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { const auto now = highlighted(); return now.isNotEmpty() && now != before; }, 5000))
                << "Down " << i + 1 << " moved the highlight from " << before;
        }
        ASSERT_TRUE (Keys ({ "Return" }));
        ASSERT_TRUE (TestSupport::PumpUntil ([] { return ! AnyModal(); }, 5000));
        EXPECT_TRUE (TestSupport::PumpUntil (done, 5000)) << "the choice after " << downs << " Down keys";
    };

    choose (2, [this] { return Controller().GetGridSize() == 20.0f; });
    EXPECT_FLOAT_EQ (Controller().GetGridSize(), 20.0f);
    EXPECT_TRUE (TickedItems ("View").contains ("20 pixels"));
    EXPECT_FALSE (TickedItems ("View").contains ("10 pixels"));

    // Below the separator: "Snap left edges to grid".
    choose (4, [this] { return (Controller().GetSnapOptions() & 1) == 1; });
    EXPECT_EQ (Controller().GetSnapOptions() & 1, 1);
    EXPECT_TRUE (TickedItems ("View").contains (Translate ("menu_grid:snapLeft")));

    // The ticks as the menu shows them.
    ASSERT_TRUE (openGridMenu());
    ShootScreen ("view-grid-menu-ticks.png");
    CloseMenus();

    choose (0, [this] { return Controller().GetGridSize() == 0.0f; });
    EXPECT_FLOAT_EQ (Controller().GetGridSize(), 0.0f);
    auto items = MenuItems ("View");
    for (auto& item : items)
    {
        if (item.text == "Off")
        {
            EXPECT_TRUE (item.isTicked);
        }
        if (item.text == Translate ("menu_grid:snapLeft"))
        {
            EXPECT_FALSE (item.isEnabled) << "no snapping without a grid";
        }
    }
}

// A solid colour chosen for the panel in the background dialog, with the
// pointer, is one undo step, named for what it did.
TEST_F (AuthorPointerTest, AColourChosenForThePanelIsUndoneAsAChangeOfTheModuleBackground)
{
    if (! StartPointer())
        GTEST_SKIP() << "needs xdotool";
    auto* undo = Controller().GetUndoManager (false);
    undo->beginNewTransaction();
    const auto colourBefore = Module().GetModuleTree()["background color"].toString();

    ASSERT_TRUE (ClickOn (FindShownRowButton (Controller(), Translate ("module.bg"))));
    CModuleBackgroundDlg* background = nullptr;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        background = Module().GetBackgroundDialog();
        return background != nullptr && background->GetWindow() != nullptr && background->isShowing();
    }, 20000));
    ASSERT_TRUE (ClickOn (FindChildNamed (*background, "color bg button")));
    TestSupport::PumpUntil ([] { return false; }, 200);
    ASSERT_TRUE (ClickOn (FindChildNamed (*background, "color button")));

    // The colour selector comes up in a window of its own over the dialog:
    // a click in its colour field picks a colour.
    juce::ColourSelector* selector = nullptr;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        auto* top = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        std::function<juce::ColourSelector* (juce::Component&)> find = [&find] (juce::Component& c) -> juce::ColourSelector*
        {
            if (auto* s = dynamic_cast<juce::ColourSelector*> (&c))
                return s;
            for (auto* child : c.getChildren())
                if (auto* s = find (*child))
                    return s;
            return nullptr;
        };
        selector = top != nullptr ? find (*top) : nullptr;
        return selector != nullptr && selector->isShowing();
    }, 10000));
    const auto field = selector->getScreenBounds();
    ASSERT_TRUE (ClickAt ({ field.getX() + field.getWidth() * 3 / 4, field.getY() + field.getHeight() / 6 }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return Module().GetModuleTree()["background color"].toString() != colourBefore; }, 5000));
    ShootDesignerWithDialogs (*window, { background->GetWindow(), selector->getTopLevelComponent() },
                              "background-colour-chosen.png");

    // Escape closes the selector's window, the dialog's X the dialog.
    auto modalWindows = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); };
    const int open = modalWindows();
    ASSERT_TRUE (Keys ({ "Escape" }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return modalWindows() < open; }, 5000));
    auto* dialogWindow = dynamic_cast<juce::DocumentWindow*> (background->GetWindow());
    ASSERT_NE (dialogWindow, nullptr);
    ASSERT_TRUE (ClickOn (dialogWindow->getCloseButton()));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return background->GetWindow() == nullptr; }, 5000));

    EXPECT_EQ (undo->getUndoDescription(), "Change Module Background");
    juce::String undoText;
    for (auto& item : MenuItems ("Edit"))
        if (item.itemID == CommandIds::editUndo)
            undoText = item.text;
    EXPECT_EQ (undoText, "Undo Change Module Background");
    ASSERT_TRUE (OpenMenu ("Edit"));
    ShootScreen ("edit-menu-undo-background.png");
    CloseMenus();

    undo->undo();
    EXPECT_EQ (Module().GetModuleTree()["background color"].toString(), colourBefore);
}

// Alt and a menu's initial, typed at the designer's window, open that menu
// of the bar: the pop-up stands under the menu's title and holds its items.
// The Debug menu has no key of its own: Alt+D opens none, and the next Alt
// key opens its own menu.
TEST_F (AuthorPointerTest, AltAndAMenusInitialTypedAtTheWindowOpenThatMenu)
{
    if (! StartPointer())
        GTEST_SKIP() << "needs xdotool";
    ASSERT_TRUE (FocusTheSurface());

    auto* model = window->GetMenuBarModel();
    const auto titles = model->getMenuBarNames();
    // The texts of a menu's own items (a sub-menu by its name), in order.
    auto itemsOf = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            if (! it.getItem().isSeparator)
                texts.add (it.getItem().text);
        return texts;
    };
    // The open pop-up menu's window and the texts of the items it shows.
    auto shownMenu = []() -> std::pair<juce::Component*, juce::StringArray>
    {
        auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (menu == nullptr || ! menu->isShowing())
            return {};
        // Disabled items and separators are left out of the accessibility
        // tree, but keep their titles (a separator's is empty).
        juce::StringArray texts;
        for (auto* item : menu->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
                texts.add (handler->getTitle());
        return { menu, texts };
    };
    // The bar's title whose left edge is nearest the pop-up's.
    auto titleAbove = [&] (juce::Component& popup)
    {
        juce::String nearest;
        int best = std::numeric_limits<int>::max();
        auto* bar = dynamic_cast<juce::MenuBarComponent*> (window->getMenuBarComponent());
        int x = bar->getScreenX();
        for (int i = 0; i < titles.size(); ++i)
        {
            if (std::abs (popup.getScreenX() - x) < best)
            {
                best = std::abs (popup.getScreenX() - x);
                nearest = titles[i];
            }
            x += bar->getLookAndFeel().getMenuBarItemWidth (*bar, i, titles[i]);
        }
        return nearest;
    };

    struct { const char* keys; const char* title; } cases[] = {
        { "alt+f", "File" }, { "alt+e", "Edit" }, { "alt+b", "Build" }, { "alt+v", "View" }, { "alt+h", "Help" },
        // Nothing opens at Alt+D: the first menu to open is Help's.
        { "alt+d alt+h", "Help" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        const juce::String title (c.title);
        const auto expected = itemsOf (model->getMenuForIndex (titles.indexOf (title), title));
        ASSERT_FALSE (expected.isEmpty());
        ASSERT_TRUE (Keys (juce::StringArray::fromTokens (c.keys, " ", {})));
        std::pair<juce::Component*, juce::StringArray> shown;
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { shown = shownMenu(); return ! shown.second.isEmpty(); }, 5000))
            << "no menu opened";
        EXPECT_EQ (shown.second, expected) << "the menu shown holds " << shown.second.joinIntoString ("|");
        EXPECT_EQ (titleAbove (*shown.first), title);
        if (title == "Build")
            ShootScreen ("build-menu-by-alt-b.png");
        CloseMenus();
    }
}
