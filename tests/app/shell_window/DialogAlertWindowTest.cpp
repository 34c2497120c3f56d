#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CMainMenuBarModel.h"
#include "designer/dialogs/CPreferencesDialog.h"
#include "host/GuiTestKit.h"
#include "support/XConnection.h"

#include <atomic>
#include <thread>
#include <unistd.h>

// An alert that a modal dialog opens stands above the dialog, also after a
// click on the dialog it blocks: the author's way, with the display's own
// pointer, while the alert's modal loop runs.
namespace DialogAlertWindowTests
{
    juce::Component* FindNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    bool ClickAt (juce::Point<int> screen)
    {
        return TestSupport::RunXdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y), "click", "1" });
    }

    // The process's mapped window of that title, and its place in the
    // stacking order (bottom first); -1 when none.
    struct TStacked { Window window = 0; int place = -1; };
    TStacked FindStacked (XConnection& x, const juce::String& title)
    {
        const auto windows = x.MappedWindowsOf (getpid());
        for (size_t i = 0; i < windows.size(); ++i)
            if (x.NameOf (windows[i]) == title)
                return { windows[i], (int) i };
        return {};
    }

    template <typename Condition>
    bool WaitFor (Condition condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (20);
        }
        return true;
    }

    // Counts presses anywhere in the process, blocked ones included, and
    // marks each once the message loop has worked off what the press set in
    // motion and the framework's requests have reached the X server.
    struct TPressWatcher : public juce::MouseListener
    {
        TPressWatcher() { juce::Desktop::getInstance().addGlobalMouseListener (this); }
        ~TPressWatcher() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }
        void mouseDown (const juce::MouseEvent&) override
        {
            juce::MessageManager::callAsync ([this] {
                juce::MessageManager::callAsync ([this] {
                    // A question to the server sends everything asked before.
                    juce::ignoreUnused (juce::Desktop::getInstance().getMousePosition());
                    ++settledPresses;
                });
            });
        }
        std::atomic<int> settledPresses { 0 };
    };

    // Whether the framework has seen the pointer over a component: then the
    // window takes input where the pointer is, and a press there reaches it.
    struct TPointerOver : public juce::MouseListener
    {
        explicit TPointerOver (juce::Component& c) : component (&c) { c.addMouseListener (this, false); }
        ~TPointerOver() override
        {
            if (auto* c = component.getComponent())
                c->removeMouseListener (this);
        }
        void mouseEnter (const juce::MouseEvent&) override { over = true; }
        void mouseMove (const juce::MouseEvent&) override { over = true; }
        void mouseExit (const juce::MouseEvent&) override { over = false; }
        juce::Component::SafePointer<juce::Component> component;
        std::atomic<bool> over { false };
    };
}

using namespace DialogAlertWindowTests;

class DialogAlertWindowTest : public ProjectWindowTest {};

TEST_F (DialogAlertWindowTest, TheRestartAlertOfThePreferencesStaysAboveThemAfterAClickOnThem)
{
    if (! TestSupport::RunXdotool ({ "getmouselocation" }))
        GTEST_SKIP() << "needs xdotool";
    XConnection x;
    ASSERT_NE (x.display, nullptr);
    ASSERT_TRUE (WaitUntilShowing());
    auto& controller = Controller();
    if (controller.GetDebuggerPort() > 0)
        GTEST_SKIP() << "the alert is shown only while the designer has no debugger port";
    controller.SetAutoComplete (false);

    window->GetMenuBarModel()->menuItemSelected (CommandIds::editPreferences, 0);
    auto* dialog = controller.GetPreferencesDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog->isShowing(); }, 20000));
    GuiTestKit::Click (*dialog->GetButton (1), dialog->GetButton (1)->getLocalBounds().getCentre());
    ASSERT_EQ (dialog->GetCurrentPageName(), "Code Editor");
    auto* box = dynamic_cast<juce::Button*> (FindNamed (*dialog->GetCurrentPage(), "auto complete"));
    ASSERT_NE (box, nullptr);
    ASSERT_FALSE (box->getToggleState());
    // The pointer aims at where the box stands once the window has settled
    // on the screen: a loaded machine can still be placing it.
    auto lastPlace = box->getScreenBounds();
    int samePlaces = 0;
    ASSERT_TRUE (TestSupport::PumpUntil ([&] {
        const auto place = box->getScreenBounds();
        samePlaces = (place == lastPlace && box->isShowing()) ? samePlaces + 1 : 0;
        lastPlace = place;
        return samePlaces >= 20;
    }, 20000)) << "the preferences never settled on the screen";
    const auto boxAt = box->getScreenBounds().getCentre();
    // A spot of the preferences that the alert leaves uncovered.
    const auto frame = dialog->GetWindow()->getScreenBounds();
    const juce::Point<int> dialogSpot (frame.getX() + 40, frame.getBottom() - 12);

    TPressWatcher presses;
    TPointerOver overBox (*box);
    std::atomic<bool> done { false };
    bool pointerReachedBox = false, alertShown = false, aboveBefore = false, aboveAfter = false;
    std::thread pointer ([&]
    {
        // The press comes once the window has seen the pointer over the box:
        // a loaded machine may show the window before it takes input.
        TestSupport::RunXdotool ({ "mousemove", juce::String (dialogSpot.x), juce::String (dialogSpot.y) });
        TestSupport::RunXdotool ({ "mousemove", juce::String (boxAt.x), juce::String (boxAt.y) });
        pointerReachedBox = WaitFor ([&] { return overBox.over.load(); }, 20000);
        if (pointerReachedBox)
        {
            TestSupport::RunXdotool ({ "click", "1" });
            alertShown = WaitFor ([&] { return FindStacked (x, "Restart Required").place >= 0; }, 10000);
        }
        if (alertShown)
        {
            // A loaded machine may map the alert before it has raised it.
            aboveBefore = WaitFor ([&] { return FindStacked (x, "Restart Required").place > FindStacked (x, "Preferences").place; },
                                   10000);
            const int before = presses.settledPresses;
            ClickAt (dialogSpot);
            WaitFor ([&] { return presses.settledPresses > before; }, 10000);
            aboveAfter = FindStacked (x, "Restart Required").place > FindStacked (x, "Preferences").place;
            TestSupport::ShootScreenArea (frame.expanded (20),
                                          juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("restart-alert-above-preferences.png"));
        }
        // The author's OK.
        juce::MessageManager::callAsync ([] {
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
                alert->exitModalState (0);
        });
        done = true;
    });
    const bool finished = TestSupport::PumpUntil ([&] { return done.load()
                                                        && dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) == nullptr; },
                                                  60000);
    pointer.join();
    ASSERT_TRUE (finished);
    ASSERT_TRUE (pointerReachedBox) << "the preferences never saw the pointer over the box";
    ASSERT_TRUE (alertShown) << "ticking the box shows the restart alert (presses seen: " << presses.settledPresses.load()
                             << ", box ticked: " << box->getToggleState() << ")";
    EXPECT_TRUE (aboveBefore);
    EXPECT_TRUE (aboveAfter) << "a click on the preferences put their alert under them";
    EXPECT_TRUE (box->getToggleState());

    dialog->GetWindow()->closeButtonPressed();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return controller.GetPreferencesDialog() == nullptr
                                                   || controller.GetPreferencesDialog()->GetWindow() == nullptr; }, 20000));
}
