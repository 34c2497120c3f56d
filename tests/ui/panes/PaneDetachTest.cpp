/*
 * Drives pane detaching through the pane manager: a pane leaves its row for a window of its own,
 * is saved and restored in that state, and docks back when the window is closed. The fixture
 * supplies a designer layout whose first row holds four panes and whose second holds the output
 * pane. Restore tests write the layout to a settings file, sometimes overwrite single keys, and
 * load it into a second host, so what they see can come only from the file. Closing is simulated
 * by calling userTriedToCloseWindow, the path that docks the pane.
 */
#include "PaneTestSupport.h"
#include "ui/panes/CDetachedWindow.h"
#include "ui/helpers/ValueTreeHelpers.h"

namespace
{
    std::unique_ptr<juce::PropertiesFile> OpenDetachSettings (const juce::File& file)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Ombrix Trellane";
        // A negative delay turns off JUCE's timed saving. The tests pass the open object straight
        // to LoadLayout, so they don't depend on when it reaches the disk.
        options.millisecondsBeforeSaving = -1;
        return std::make_unique<juce::PropertiesFile> (file, options);
    }

    juce::File DetachSettingsFile()
    {
        return TestSupport::GetTestRoot().getChildFile ("detach.settings");
    }

    // The main window's command target: one command bound to Ctrl+K.
    struct CommandTarget : juce::ApplicationCommandTarget
    {
        static constexpr juce::CommandID command = 7001;
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& c) override { c.add (command); }
        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            if (id == command)
            {
                info.setInfo ("Design", "Shows the design pane", "View", 0);
                info.addDefaultKeypress ('k', juce::ModifierKeys::ctrlModifier);
            }
        }
        bool perform (const InvocationInfo& info) override
        {
            // Returning false tells JUCE that the command was not handled here; the counter must
            // not move for it.
            if (info.commandID != command)
                return false;
            ++performed;
            return true;
        }
        int performed = 0;
    };
}

// The designer's panes in a main window on the desktop.
class PaneDetach : public ::testing::Test
{
protected:
    // Must stay declared before the host: members are built in this order and destroyed in
    // reverse, so JUCE is running for as long as the host's components exist.
    juce::ScopedJuceInitialiser_GUI gui;
    PaneHost host { 1004, 704 };

    void SetUp() override
    {
        host.parent.setTopLeftPosition (40, 30);
        host.parent.addToDesktop (0);
        host.parent.setVisible (true);
        host.BuildDesigner();
    }

    void TearDown() override
    {
        // Takes the parent's native window away while the host and JUCE are both still alive.
        host.parent.removeFromDesktop();
    }

    CPaneManager& manager() { return *host.manager; }
    CPaneManagerRow& row (int i) { return *host.manager->GetRow (i); }
};

TEST_F (PaneDetach, DetachingOpensAWindowAndClosingItDocksThePaneBack)
{
    // Read while the pane is still docked: it is compared with the saved record below and used to
    // work out the width after docking.
    const double fraction = row (0).GetPaneFraction (host.design);
    ASSERT_TRUE (manager().DetachPane (host.design, false));

    // The row closes the gap.
    EXPECT_EQ (row (0).GetNumShownPanes(), 3);
    // The first pane stays at 0, its new neighbour follows after the 4-pixel gap, and the last
    // pane still ends at the row's full width of 1004.
    EXPECT_EQ (host.controls->getX(), 0);
    EXPECT_EQ (host.properties->getX(), host.controls->getRight() + 4);
    EXPECT_EQ (host.source->getRight(), 1004);

    // The window holds the pane at its size under its title, and the pane
    // shows no title bar of its own.
    auto* window = host.design->GetDetachedWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (host.design->IsDetached());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getContentComponent(), host.design);
    EXPECT_EQ (window->getName(), "design");
    EXPECT_EQ (window->getPeer()->getComponent().getName(), "design");
    EXPECT_EQ (window->getDesktopWindowStyleFlags(), 0xF9);
    EXPECT_EQ (host.design->getBounds().getWidth(), 347);
    // The window keeps its one-pixel frame around the pane.
    EXPECT_EQ (window->getWidth(), 347 + 2);
    EXPECT_FALSE (host.design->GetTitleBar().isVisible());
    EXPECT_EQ (host.design->GetBody().getY(), 0);
    EXPECT_EQ (host.design->detachedCalls, 1);
    EXPECT_TRUE (host.design->IsWindowShowing());
    EXPECT_TRUE (CBasePane::IsPaneShowing (host.design));
    // The record remembers where the pane came from (row 0, column 1, its width fraction), and
    // docking uses it up: the list is empty again afterwards.
    ASSERT_EQ (manager().GetDetachedRecords().size(), 1);
    EXPECT_EQ (manager().GetDetachedRecords()[0].row, 0);
    EXPECT_EQ (manager().GetDetachedRecords()[0].column, 1);
    EXPECT_DOUBLE_EQ (manager().GetDetachedRecords()[0].widthFraction, fraction);
    EXPECT_EQ (host.events, juce::StringArray ("detached design"));

    // The window moves, then its close button docks the pane back at its index.
    window->setBounds (200, 150, 347, 560);
    // Kept before closing, to compare with the window's place when the pane is detached a second
    // time.
    const auto closedAt = window->getBounds();
    window->userTriedToCloseWindow();
    EXPECT_FALSE (host.design->IsDetached());
    // The window object is still used after its close call, so closing must take it off the
    // desktop without deleting it at once.
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_EQ (host.design->getParentComponent(), &host.parent);
    EXPECT_EQ (row (0).IndexOfPane (host.design), 1);
    EXPECT_TRUE (manager().GetDetachedRecords().isEmpty());
    EXPECT_TRUE (host.design->GetTitleBar().isVisible());
    EXPECT_EQ (host.source->getRight(), 1004);
    // Four panes have three gaps of 4 pixels, so 1004 - 12 = 992 is shared out by fraction. With a
    // fraction of 0.35 the sum is 1.00 and the width about 347, the same as before detaching. One
    // pixel is allowed for rounding.
    EXPECT_NEAR (host.design->getWidth(), (int) (992 * fraction / (0.15 + fraction + 0.15 + 0.35)), 1);
    EXPECT_EQ (host.events, juce::StringArray ("detached design", "docked design"));

    // Detaching again reopens the window where it was closed.
    ASSERT_TRUE (manager().DetachPane (host.design, false));
    EXPECT_EQ (host.design->GetDetachedWindow()->getBounds().getPosition(), closedAt.getPosition());
}

TEST_F (PaneDetach, ADetachedPaneIsSavedAndComesBackInItsWindow)
{
    manager().DetachPane (host.output, false);
    host.output->GetDetachedWindow()->setBounds (300, 200, 500, 180);
    // On a detached pane the toggle hides the window and does not dock the pane. The output pane
    // was alone in its row, so the row bar goes too and the first row takes the full height of
    // 704.
    manager().TogglePaneVisibility (host.output);
    EXPECT_TRUE (host.output->IsWindowHidden());
    EXPECT_FALSE (host.output->GetDetachedWindow()->isVisible());
    EXPECT_FALSE (CBasePane::IsPaneShowing (host.output));
    EXPECT_EQ (manager().GetNumRowBars(), 0);
    EXPECT_EQ (row (0).GetHeight(), 704);

    auto file = OpenDetachSettings (DetachSettingsFile());
    manager().SaveLayout (*file);
    EXPECT_EQ (file->getIntValue ("main.output.pane.detached"), 1);
    // The row is saved counting from 0, so 1 is the second row. Hidden is a flag of its own beside
    // detached, and the state text is x, y, width and height.
    EXPECT_EQ (file->getIntValue ("main.output.pane.detachedRow"), 1);
    EXPECT_EQ (file->getIntValue ("main.output.pane.detachedHidden"), 1);
    EXPECT_EQ (file->getValue ("main.output.pane.detachedState"), "300 200 500 180");

    // Starts capturing before the load, whose messages are checked below.
    LogCapture log;
    PaneHost other (1004, 704);
    other.BuildDesigner();
    other.manager->LoadLayout (*file);
    // The layout is applied before the row heights and bars are checked; the restored window
    // itself is already there after LoadLayout, as the tests below show.
    other.manager->UpdateLayout();

    auto* window = other.output->GetDetachedWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (other.output->IsDetached());
    EXPECT_FALSE (window->isVisible());
    EXPECT_TRUE (other.output->IsWindowHidden());
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (300, 200, 500, 180));
    // The second row exists but shows nothing, so it takes no height and has no bar.
    EXPECT_EQ (other.manager->GetRow (1)->GetNumShownPanes(), 0);
    EXPECT_EQ (other.manager->GetNumRowBars(), 0);
    EXPECT_EQ (other.design->getHeight(), 704);
    EXPECT_TRUE (log.Contains ("pane detached: 300 200 500 180, width = 1004"));
    EXPECT_TRUE (log.Contains ("restoring detached pane successful"));
    // Restoring reports the detaching once, as a user's detaching would, and adds no event for the
    // window being hidden.
    EXPECT_EQ (other.events, juce::StringArray ("detached output"));

    // The View command shows the hidden window again.
    other.manager->TogglePaneVisibility (other.output);
    EXPECT_TRUE (window->isVisible());
    EXPECT_FALSE (other.output->IsWindowHidden());
    other.manager->BringDetachedWindowsToFront (true);
    other.manager->BringDetachedWindowsToFront (false);

    // Docking brings back the row and its bar.
    window->userTriedToCloseWindow();
    // The row was kept while empty, so the pane goes back to index 0 of row 1 and ends at the
    // host's bottom edge.
    EXPECT_EQ (other.manager->GetRow (1)->IndexOfPane (other.output), 0);
    EXPECT_EQ (other.manager->GetNumRowBars(), 1);
    EXPECT_EQ (other.output->getBottom(), 704);
}

// A window saved where no display is now (another monitor, since taken
// away) comes back wholly on a display.
TEST_F (PaneDetach, AWindowSavedOffEveryDisplayComesBackOnADisplay)
{
    manager().DetachPane (host.output, false);
    auto file = OpenDetachSettings (DetachSettingsFile());
    manager().SaveLayout (*file);
    // Only the position is replaced; the rest of the record stays as saved, so the restore goes
    // the normal way up to placing the window.
    file->setValue ("main.output.pane.detachedState", "20000 20000 500 180");

    PaneHost other (1004, 704);
    other.parent.setTopLeftPosition (40, 30);
    other.parent.addToDesktop (0);
    other.parent.setVisible (true);
    other.BuildDesigner();
    other.manager->LoadLayout (*file);
    auto* window = other.output->GetDetachedWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (IsRectangleOnScreen (window->getBounds())) << window->getBounds().toString();
    // Both hosts have a detached output pane by now, and each is docked before its parent leaves
    // the desktop: this one here, the fixture's below, ahead of TearDown.
    window->userTriedToCloseWindow();
    other.parent.removeFromDesktop();
    host.output->GetDetachedWindow()->userTriedToCloseWindow();
}

TEST_F (PaneDetach, AnInvalidSavedRecordKeepsThePaneInItsRow)
{
    auto file = OpenDetachSettings (DetachSettingsFile());
    manager().SaveLayout (*file);
    // The layout was saved with the pane docked, and these keys then claim that it is detached.
    // Only the row, -1, is out of range; column, width and fraction are plausible, so the row
    // alone must be enough to reject the record.
    file->setValue ("main.design.pane.detached", 1);
    file->setValue ("main.design.pane.detachedRow", -1);
    file->setValue ("main.design.pane.detachedCol", 0);
    file->setValue ("main.design.pane.detachedWidth", 300);
    file->setValue ("main.design.pane.detachedWidthPct", 0.25);

    LogCapture log;
    PaneHost other (1004, 704);
    other.BuildDesigner();
    other.manager->LoadLayout (*file);
    other.manager->UpdateLayout();

    EXPECT_TRUE (log.Contains ("Restore detached pane error: row -1, col 0, w 300, w% 0.25"));
    EXPECT_FALSE (other.design->IsDetached());
    // The record is rejected before any window is made. The pane stays visible and the row shows
    // all four panes.
    EXPECT_EQ (other.design->GetDetachedWindow(), nullptr);
    EXPECT_TRUE (other.design->isVisible());
    EXPECT_EQ (other.manager->GetRow (0)->GetNumShownPanes(), 4);
    // Index 0, not the 1 that the designer gives this pane: the rejected record still leaves it in
    // the first row, but not at its usual place.
    EXPECT_EQ (other.manager->GetRow (0)->IndexOfPane (other.design), 0);
    EXPECT_EQ (other.source->getRight(), 1004);

    // A null pane is refused with false and a log line.
    EXPECT_FALSE (other.manager->DetachPane (nullptr, false));
    EXPECT_TRUE (log.Contains ("detach pane error, pane null"));
}

TEST_F (PaneDetach, SavedRowsThatNoLongerExistDockIntoTheLastRow)
{
    auto file = OpenDetachSettings (DetachSettingsFile());
    manager().SaveLayout (*file);
    file->setValue ("main.design.pane.detached", 1);
    // The layout has rows 0 and 1 only, so neither row 7 nor column 3 can be used as saved. The
    // record is still accepted, unlike one with a negative row.
    file->setValue ("main.design.pane.detachedRow", 7);
    file->setValue ("main.design.pane.detachedCol", 3);
    file->setValue ("main.design.pane.detachedWidth", 300);
    file->setValue ("main.design.pane.detachedWidthPct", 0.3);
    // A window position off every display does not put the window there.
    file->setValue ("main.design.pane.detachedState", "9000 9000 300 400");

    PaneHost other (1004, 704);
    other.BuildDesigner();
    other.manager->LoadLayout (*file);
    auto* window = other.design->GetDetachedWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (window->getBounds()));

    window->userTriedToCloseWindow();
    // Start at -1, which is no valid place, so the values checked below must come from FindPane.
    int r = -1, c = -1;
    EXPECT_TRUE (other.manager->FindPane (other.design, r, c));
    // Row 7 becomes the last row, 1. That row holds only the output pane, so column 3 becomes the
    // next free index, 1, and the pane sits 4 pixels to the right of output.
    EXPECT_EQ (r, 1);
    EXPECT_EQ (c, 1);
    EXPECT_EQ (other.output->getRight() + 4, other.design->getX());
}

TEST_F (PaneDetach, DetachedWindowsForwardCommandsKeysAndMinimising)
{
    CommandTarget target;
    juce::ApplicationCommandManager commands;
    // Registering also adds the command's default key, Ctrl+K, to the manager's key mappings.
    // Without it the key press below would find no command.
    commands.registerAllCommandsForTarget (&target);
    commands.setFirstCommandTarget (&target);
    manager().SetCommandTarget (&target, &commands);

    manager().DetachPane (host.source, false);
    auto* window = host.source->GetDetachedWindow();
    ASSERT_NE (window, nullptr);

    // The window looks the key up and runs the command, so the call returns true and the count
    // goes to 1. Ctrl+J is bound to nothing: it returns false and leaves the count alone.
    EXPECT_TRUE (window->keyPressed (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0), window));
    EXPECT_EQ (target.performed, 1);
    EXPECT_FALSE (window->keyPressed (juce::KeyPress ('j', juce::ModifierKeys::ctrlModifier, 0), window));
    EXPECT_EQ (target.performed, 1);

    juce::Array<juce::CommandID> ids;
    window->getAllCommands (ids);
    EXPECT_EQ (ids, juce::Array<juce::CommandID> { CommandTarget::command });
    // The same command sent straight to the window, with no key involved, reaches the target as
    // well.
    EXPECT_TRUE (window->perform (juce::ApplicationCommandTarget::InvocationInfo (CommandTarget::command)));
    EXPECT_EQ (target.performed, 2);

    // Called directly, so the test needs no window manager to minimise anything. The host records
    // 1 for minimised and 0 for restored.
    window->minimisationStateChanged (true);
    window->minimisationStateChanged (false);
    EXPECT_EQ (host.events, juce::StringArray ("detached source code", "minimised source code 1",
                                               "minimised source code 0"));

    // Without a command target nothing is forwarded.
    CDetachedWindow bare ("bare", nullptr);
    EXPECT_FALSE (bare.keyPressed (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0), &bare));
    EXPECT_FALSE (bare.perform (juce::ApplicationCommandTarget::InvocationInfo (CommandTarget::command)));
    EXPECT_EQ (bare.getNextCommandTarget(), nullptr);

    // Docks the pane while the command target and manager, both locals of this test, still exist.
    window->userTriedToCloseWindow();
}

TEST_F (PaneDetach, ClicksInADetachedPaneTakeTheFocus)
{
    // Docked, a click on the body leaves the focus where it is (a change
    // of focus inside one shown window happens at once).
    host.properties->setWantsKeyboardFocus (true);
    host.design->setWantsKeyboardFocus (true);
    // The focus starts on another pane, so that the press on the properties pane has something to
    // take it from, or here to leave alone.
    host.design->grabKeyboardFocus();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return host.design->hasKeyboardFocus (true); }, 2000));
    const auto press = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    host.properties->GetBody().mouseDown (MakeMouseEvent (host.properties->GetBody(), { 5, 5 }, { 5, 5 }, press, false));
    EXPECT_TRUE (host.design->hasKeyboardFocus (true));
    EXPECT_FALSE (host.properties->hasKeyboardFocus (true));

    manager().DetachPane (host.properties, false);
    auto* window = host.properties->GetDetachedWindow();
    ASSERT_NE (window, nullptr);
    host.properties->setWantsKeyboardFocus (true);
    host.design->setWantsKeyboardFocus (true);
    // Focus goes back to the docked pane in the main window, so the next press has to bring it
    // across to the detached window.
    host.design->grabKeyboardFocus();

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    auto& body = host.properties->GetBody();
    body.mouseDown (MakeMouseEvent (body, { 5, 5 }, { 5, 5 }, left, false));
    // Here the focus moves between two native windows and the display reports that later, so the
    // test runs the message loop for up to two seconds instead of checking at once.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return host.properties->hasKeyboardFocus (true); }, 2000));

    // So does the pane menu asked for from it.
    host.design->grabKeyboardFocus();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return host.design->hasKeyboardFocus (true); }, 2000));
    // Called directly, because a detached pane hides its own title bar and there is nothing to
    // click. Focus was confirmed on the design pane just before, so its return is due to this
    // call.
    host.properties->TitleBarRightClicked (5, 5);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return host.properties->hasKeyboardFocus (true); }, 2000));

    window->userTriedToCloseWindow();
}
