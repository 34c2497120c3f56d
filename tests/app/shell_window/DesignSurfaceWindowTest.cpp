#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CMainMenuBarModel.h"
#include "host/GuiTestKit.h"
#include "ui/panes/CBasePane.h"

// The design surface as an author meets it in the designer's window: the
// pointer through xdotool, and what the screen shows read back from the X
// server.
namespace SurfaceWindowTests
{
    bool PointerTo (juce::Point<int> screen)
    {
        return TestSupport::RunXdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y) });
    }

    // What the screen shows in the area, as an image (read from the X server
    // through xwd, so menus and other programs' windows count too).
    juce::Image ScreenPixels (juce::Rectangle<int> area)
    {
        const auto file = TestSupport::GetTestRoot().getChildFile ("surface-screen.png");
        file.deleteFile();
        if (! TestSupport::ShootScreenArea (area, file))
            return {};
        return juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::RGB);
    }

    // The area where two pictures of one size differ; empty when they match.
    juce::Rectangle<int> DifferingArea (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return a.getBounds().getUnion (b.getBounds());
        juce::RectangleList<int> differing;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    differing.addWithoutMerging ({ x, y, 1, 1 });
        return differing.getBounds();
    }

    int CountColour (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    ++count;
        return count;
    }

    void Settle (int ms = 300) { TestSupport::PumpUntil ([] { return false; }, ms); }

    void Shoot (const juce::Image& picture, const char* name)
    {
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), name, picture);
    }

    const juce::Colour primaryFrame (0xffff6262);

    // Runs its function on the message thread's timer.
    struct TTicker : public juce::Timer
    {
        std::function<void()> tick;
        void timerCallback() override { tick(); }
    };

    // Clicks the button where the pointer is and pumps until done. A click's
    // events may wait in the program's queue for the next event, as the
    // display's redraw requests did: a pointer moved by one pixel, as a hand
    // does, brings them in.
    void ClickUntil (const char* button, std::function<bool()> done)
    {
        TestSupport::RunXdotool ({ "click", button });
        for (int nudge = 0; nudge < 3 && ! done(); ++nudge)
        {
            TestSupport::PumpUntil (done, 700);
            if (! done())
                TestSupport::RunXdotool ({ "mousemove_relative", "--", nudge % 2 == 0 ? "1" : "-1", "0" });
        }
    }
}

class DesignSurfaceWindowTest : public ProjectWindowTest
{
protected:
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        if (IsSkipped())
            return;
        if (! TestSupport::RunXdotool ({ "version" }))
            GTEST_SKIP() << "needs xdotool";
        window->setBounds (0, 0, 1400, 1000);
        window->setVisible (true);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return window->isShowing() && window->getPeer() != nullptr; }, 5000));
        Controller().GetDesignPanel()->SetDesignZoom (1.0f);
        Settle (500);
    }

    // A control added as a palette drop adds it: undoable and selected.
    CEditableControl* Drop (int type, juce::Point<int> at)
    {
        auto* control = Module().AddNewControl (type, at, true, {}, true, false, true);
        Controller().GetUndoManager (false)->beginNewTransaction();
        return control;
    }

    juce::Rectangle<int> ScreenBoundsOf (CEditableControl* control)
    {
        return control->GetRuntimeComponent()->getScreenBounds();
    }

    static void Settle (int ms = 300) { SurfaceWindowTests::Settle (ms); }
};

// A control just dropped shows its selection frame without the author having
// to switch frames on first; the toggle still hides and shows them.
TEST_F (DesignSurfaceWindowTest, ADroppedControlShowsItsSelectionFrame)
{
    using namespace SurfaceWindowTests;
    EXPECT_TRUE (Controller().GetShowSelectionRects());
    auto* knob = Drop (1, { 40, 40 });
    ASSERT_NE (knob, nullptr);
    ASSERT_EQ (Controller().GetControlSelectionState (knob), 1);
    Settle();

    const auto area = ScreenBoundsOf (knob);
    auto shown = ScreenPixels (area);
    Shoot (shown, "surface-dropped-control-frame.png");
    EXPECT_GT (CountColour (shown, primaryFrame), area.getWidth()) << "the dashed frame along the edges";

    // Ctrl+R hides the frames and shows them again; each switch repaints.
    for (bool expectShown : { false, true })
    {
        EXPECT_TRUE (Controller().InvokeCommandForKeyPress (juce::KeyPress ('r', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ (Controller().GetShowSelectionRects(), expectShown);
        Settle();
        const auto pixels = ScreenPixels (area);
        if (expectShown)
            EXPECT_GT (CountColour (pixels, primaryFrame), area.getWidth());
        else
            EXPECT_EQ (CountColour (pixels, primaryFrame), 0);
    }
}

// A right click on a control selects it before its menu opens: alone when it
// was not selected, as the primary one when it was one of several; so the
// menu's steps act on the control that was clicked. The frame shows while
// the menu is open.
TEST_F (DesignSurfaceWindowTest, ARightClickSelectsTheControlWhoseMenuOpens)
{
    using namespace SurfaceWindowTests;
    auto* first = Drop (1, { 30, 30 });
    auto* second = Drop (1, { 30, 150 });
    auto* third = Drop (1, { 30, 270 });
    ASSERT_TRUE (first != nullptr && second != nullptr && third != nullptr);
    Controller().SetControlSelected (first, false);
    Settle();

    struct Case { const char* what; CEditableControl* clicked; bool thirdAlsoSelected;
                  int expectedCount; int expectedFirstState; };
    const Case cases[] = {
        { "an unselected control becomes the only selection", second, false, 1, 0 },
        { "a selected, not primary control becomes the primary", first, true, 3, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.thirdAlsoSelected)
        {
            Controller().SetControlSelected (second, false);
            Controller().AddControlToSelection (third, false);
            Controller().AddControlToSelection (first, false);
            Controller().AddControlToSelection (second, true);
            ASSERT_EQ (Controller().GetControlSelectionState (first), 2);
        }

        int stateWhileOpen = -1, countWhileOpen = -1, framePixels = -1;
        auto& desktop = juce::Desktop::getInstance();
        const int windowsBefore = desktop.getNumComponents();
        bool menuSeen = false;
        const auto area = ScreenBoundsOf (c.clicked);

        // Read while the menu's own loop runs, then closed.
        TTicker watcher;
        watcher.tick = [&]
        {
            if (desktop.getNumComponents() <= windowsBefore)
                return;
            watcher.stopTimer();
            // Out of the timer's callback, so that the window's own repaint
            // timer runs meanwhile.
            juce::MessageManager::callAsync ([&]
            {
                menuSeen = true;
                Settle (300);
                stateWhileOpen = Controller().GetControlSelectionState (c.clicked);
                countWhileOpen = Controller().GetNumSelectedControls();
                framePixels = CountColour (ScreenPixels (area), primaryFrame);
                Shoot (ScreenPixels (area.expanded (20).withWidth (area.getWidth() + 260).withHeight (area.getHeight() + 220)),
                       c.thirdAlsoSelected ? "surface-right-click-primary.png" : "surface-right-click-selects.png");
                juce::PopupMenu::dismissAllActiveMenus();
            });
        };
        watcher.startTimer (20);

        ASSERT_TRUE (PointerTo (area.getCentre()));
        ClickUntil ("3", [&] { return menuSeen; });
        TestSupport::PumpUntil ([&] { return menuSeen && desktop.getNumComponents() <= windowsBefore; }, 8000);
        watcher.stopTimer();

        ASSERT_TRUE (menuSeen) << "the control's menu opened";
        EXPECT_EQ (stateWhileOpen, 1);
        EXPECT_EQ (countWhileOpen, c.expectedCount);
        EXPECT_GT (framePixels, area.getWidth()) << "the frame shows while the menu is open";
        EXPECT_EQ (Controller().GetControlSelectionState (first), c.expectedFirstState);
    }
}

// Switching to the 20-pixel grid repaints the whole module at once: what the
// screen shows then is what a full repaint draws.
TEST_F (DesignSurfaceWindowTest, AGridChangeRepaintsTheWholeModule)
{
    using namespace SurfaceWindowTests;
    Drop (1, { 60, 100 });
    Controller().PerformMenuItem (CommandIds::gridOff);
    Settle();

    const auto area = Module().getScreenBounds().reduced (2);
    const auto before = ScreenPixels (area);
    window->GetMenuBarModel()->menuItemSelected (CommandIds::grid20, 0);
    Settle();
    const auto after = ScreenPixels (area);
    Shoot (after, "surface-grid-20.png");

    Module().repaint();
    Settle();
    const auto full = ScreenPixels (area);
    EXPECT_FALSE (DifferingArea (before, after).isEmpty());
    EXPECT_EQ (DifferingArea (after, full), juce::Rectangle<int>());
}

// A pop-up menu closed by a click on one of its items leaves no picture of
// itself behind: once it is gone, and without the pointer moving, the design
// pane shows what a full repaint draws. (The display's request to redraw the
// uncovered area used to wait for the next mouse move.)
TEST_F (DesignSurfaceWindowTest, AClosedMenuLeavesNoStalePixels)
{
    using namespace SurfaceWindowTests;
    auto& desktop = juce::Desktop::getInstance();
    const int windowsBefore = desktop.getNumComponents();
    juce::Rectangle<int> menuArea;
    bool menuSeen = false, closedByFallback = false;
    const bool framesBefore = Controller().GetShowSelectionRects();
    TTicker watcher, fallback;
    fallback.tick = [&]
    {
        fallback.stopTimer();
        if (desktop.getNumComponents() > windowsBefore)
        {
            closedByFallback = true;
            juce::PopupMenu::dismissAllActiveMenus();
        }
    };
    watcher.tick = [&]
    {
        if (desktop.getNumComponents() <= windowsBefore)
            return;
        watcher.stopTimer();
        juce::MessageManager::callAsync ([&]
        {
            menuSeen = true;
            Settle (300);
            if (auto* menu = desktop.getComponent (desktop.getNumComponents() - 1))
                menuArea = menu->getScreenBounds();
            Shoot (ScreenPixels (menuArea.expanded (10)), "surface-menu-open.png");
            // "Toggle Selection Rect Visiblity", the third item, on a module
            // without controls: the menu goes and nothing else changes.
            PointerTo (menuArea.getTopLeft() + juce::Point<int> (menuArea.getWidth() / 2, 51));
            Settle (200);
            ClickUntil ("1", [&] { return desktop.getNumComponents() <= windowsBefore; });
            // Should the click miss, the menu still goes and the test fails.
            fallback.startTimer (3000);
        });
    };
    watcher.startTimer (20);

    // The design surface's own menu: a right click on the empty module.
    const auto empty = Module().getScreenPosition() + juce::Point<int> (60, 120);
    ASSERT_TRUE (PointerTo (empty));
    ClickUntil ("3", [&] { return menuSeen; });
    TestSupport::PumpUntil ([&] { return menuSeen && desktop.getNumComponents() <= windowsBefore; }, 8000);
    watcher.stopTimer();
    ASSERT_TRUE (menuSeen);
    ASSERT_FALSE (menuArea.isEmpty());
    ASSERT_FALSE (closedByFallback) << "the click closed the menu";
    EXPECT_NE (Controller().GetShowSelectionRects(), framesBefore) << "the item was chosen";

    const auto designPane = Controller().GetDesignPanel()->getScreenBounds();
    const auto area = menuArea.getIntersection (designPane);
    ASSERT_FALSE (area.isEmpty());
    Settle (500);
    const auto afterClose = ScreenPixels (area);
    Shoot (afterClose, "surface-menu-closed.png");
    window->repaint();
    Settle (400);
    const auto full = ScreenPixels (area);
    Shoot (full, "surface-menu-closed-repainted.png");
    EXPECT_EQ (DifferingArea (afterClose, full), juce::Rectangle<int>());
}

// Bring to Front, Send to Back, Bring Forward and Send Backwards as keys
// typed at the window (Ctrl+Shift+U, Ctrl+Shift+D, Ctrl+U, Ctrl+D): each moves
// the selected control and is one undo step. A move the selection cannot
// make is greyed in the control's menu, its key is not taken, and the
// command itself, reached another way, changes nothing.
TEST_F (DesignSurfaceWindowTest, TheZOrderKeysMoveTheSelectedControlOnlyWhereItCanGo)
{
    using namespace CommandIds;
    auto* a = Drop (1, { 20, 20 });
    auto* b = Drop (1, { 60, 20 });
    auto* c = Drop (1, { 100, 20 });
    ASSERT_TRUE (a != nullptr && b != nullptr && c != nullptr);
    auto& controller = Controller();
    auto order = [&]
    {
        juce::StringArray names;
        for (auto* control : Module().GetControls())
            names.add (control == a ? "a" : control == b ? "b" : control == c ? "c" : "?");
        return names.joinIntoString (" ");
    };
    auto isDisabled = [&controller] (int id)
    {
        juce::ApplicationCommandInfo info (0);
        controller.getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) != 0;
    };
    auto menuOffers = [] (CEditableControl& control, int id)
    {
        juce::PopupMenu menu;
        control.AddContextMenuItems (menu);
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
            if (i.getItem().itemID == id)
                return i.getItem().isEnabled;
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    auto* keys = controller.GetCommandManager()->getKeyMappings();
    auto& undo = *controller.GetUndoManager (false);
    const int ctrl = juce::ModifierKeys::commandModifier;
    const int shift = juce::ModifierKeys::shiftModifier;
    const struct { CEditableControl* selected; juce::juce_wchar key; int modifiers; int id; bool moves; const char* order; } steps[] = {
        { c, 'u', ctrl | shift, bringToFront, false, "a b c" },   // frontmost already
        { c, 'u', ctrl, bringForward, false, "a b c" },
        { c, 'd', ctrl, sendBackwards, true, "a c b" },
        { c, 'd', ctrl | shift, sendToBack, true, "c a b" },
        { c, 'd', ctrl | shift, sendToBack, false, "c a b" },     // backmost already
        { c, 'd', ctrl, sendBackwards, false, "c a b" },
        { c, 'u', ctrl, bringForward, true, "a c b" },
        { a, 'u', ctrl | shift, bringToFront, true, "c b a" },
    };
    for (auto& step : steps)
    {
        Module().DeselectAll();
        Module().SelectControl (step.selected, true);
        const auto before = order();
        EXPECT_EQ (isDisabled (step.id), ! step.moves) << step.id << " from " << before;
        EXPECT_EQ (menuOffers (*step.selected, step.id), step.moves) << step.id << " from " << before;
        const auto undoBefore = undo.getUndoDescriptions().size();
        EXPECT_EQ (keys->keyPressed (juce::KeyPress (step.key, juce::ModifierKeys (step.modifiers), 0), window.get()), step.moves)
            << step.id << " from " << before;
        undo.beginNewTransaction();
        EXPECT_EQ (order(), step.order) << step.id << " from " << before;
        EXPECT_EQ (undo.getUndoDescriptions().size(), undoBefore + (step.moves ? 1 : 0)) << step.id << " from " << before;
    }

    // At the front and at the back, the command reached directly (as a pane
    // passes it on) still moves nothing, records nothing and leaves the
    // project unchanged.
    controller.SetProjectModified (false);
    const auto undoBefore = undo.getUndoDescriptions().size();
    const struct { CEditableControl* selected; int id; } edges[] = {
        { a, bringToFront }, { a, bringForward }, { c, sendToBack }, { c, sendBackwards },
    };
    for (auto& edge : edges)
    {
        Module().DeselectAll();
        Module().SelectControl (edge.selected, true);
        EXPECT_TRUE (controller.PerformMenuItem (edge.id));
        undo.beginNewTransaction();
        EXPECT_EQ (order(), "c b a") << edge.id;
    }
    EXPECT_EQ (undo.getUndoDescriptions().size(), undoBefore);
    EXPECT_FALSE (controller.IsProjectModified());
}

// A pane maximised by its title bar's button leaves View with "Restore
// Panes" alone; choosing it brings the pane back beside the others, and the
// View menu lists the panes again.
TEST_F (DesignSurfaceWindowTest, RestorePanesBringsTheMaximisedPaneBackAndTheViewMenuListsThePanes)
{
    auto& controller = Controller();
    auto* design = dynamic_cast<CBasePane*> (controller.GetDesignPaneHolder());
    ASSERT_NE (design, nullptr);
    CTitleBarButton* maximise = nullptr;
    for (auto* child : design->GetTitleBar().getChildren())
        if (auto* glyph = dynamic_cast<CTitleBarButton*> (child); glyph != nullptr && glyph->GetKind() == CTitleBarButton::maximizeKind)
            maximise = glyph;
    ASSERT_NE (maximise, nullptr);
    ASSERT_TRUE (maximise->isShowing());
    auto viewItems = [this]
    {
        juce::StringArray texts;
        auto menu = window->GetMenuBarModel()->getMenuForIndex (4, "View");
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
            texts.add (i.getItem().text);
        return texts;
    };
    auto* controls = controller.GetControlsPaneHolder();
    ASSERT_TRUE (controls != nullptr && controls->isShowing());

    GuiTestKit::Click (*maximise, maximise->getLocalBounds().getCentre());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return design->GetState() == CBasePane::stateMaximized; }, 5000));
    EXPECT_TRUE (controller.CanRestorePaneLayout());
    EXPECT_TRUE (viewItems().contains ("Restore Panes"));
    EXPECT_FALSE (viewItems().contains ("Controls Pane"));
    Settle();
    SurfaceWindowTests::Shoot (window->createComponentSnapshot (window->getLocalBounds()), "view-restore-panes-maximised.png");

    window->GetMenuBarModel()->menuItemSelected (CommandIds::viewRestore, 0);
    EXPECT_EQ (design->GetState(), CBasePane::stateNormal);
    EXPECT_FALSE (controller.CanRestorePaneLayout());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return controls->isShowing(); }, 5000)) << "the other panes show again";
    EXPECT_FALSE (viewItems().contains ("Restore Panes"));
    EXPECT_TRUE (viewItems().contains ("Controls Pane"));
    Settle();
    SurfaceWindowTests::Shoot (window->createComponentSnapshot (window->getLocalBounds()), "view-restore-panes-restored.png");
}

// Edit > Undo chosen with the pointer in the menu bar takes back one step,
// not two: the menu runs the item, and the command manager, told of the same
// choice, leaves it to the menu.
TEST_F (DesignSurfaceWindowTest, EditUndoChosenInTheMenuBarTakesBackOneStep)
{
    using namespace SurfaceWindowTests;
    ASSERT_NE (Drop (1, { 40, 40 }), nullptr);
    ASSERT_NE (Drop (1, { 120, 40 }), nullptr);
    auto& undo = *Controller().GetUndoManager (false);
    ASSERT_TRUE (undo.canUndo());

    auto openMenu = []() -> juce::Component*
    {
        auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        return menu != nullptr && menu->isShowing() ? menu : nullptr;
    };
    const auto edit = TestSupport::FindMenuBarItemOnScreen (*window, "Edit");
    ASSERT_FALSE (edit.isOrigin());
    ASSERT_TRUE (PointerTo (edit));
    ClickUntil ("1", [&] { return openMenu() != nullptr; });
    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr) << "the Edit menu opens";
    juce::Component* undoItem = nullptr;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        for (auto* item : menu->getChildren())
            if (auto* handler = item->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem
                && handler->getTitle().startsWith ("Undo") && item->isShowing())
                undoItem = item;
        return undoItem != nullptr;
    }, 5000)) << "the menu shows its Undo item";
    Settle();
    Shoot (ScreenPixels (window->getScreenBounds()), "edit-menu-undo-open.png");
    ASSERT_TRUE (PointerTo (undoItem->getScreenBounds().getCentre()));
    ClickUntil ("1", [&] { return Module().GetControls().size() < 2; });
    ASSERT_EQ (Module().GetControls().size(), 1);

    // Both the menu's message and the command manager's were posted as the
    // menu closed: a message posted now comes after them.
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return delivered; }, 5000));
    EXPECT_EQ (Module().GetControls().size(), 1) << "one step taken back, not two";
    EXPECT_TRUE (undo.canUndo());
}
