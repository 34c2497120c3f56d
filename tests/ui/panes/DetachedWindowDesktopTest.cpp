#include "PaneTestSupport.h"
#include "ui/panes/CDetachedWindow.h"
#include "ui/helpers/HeldLoopInput.h"
#include "support/TestSupport.h"
#include "support/XConnection.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <vector>

namespace
{
    Window XWindowOf (juce::Component& component)
    {
        return (Window) reinterpret_cast<juce::pointer_sized_uint> (component.getPeer()->getNativeHandle());
    }

    Window XParentOf (Display* display, Window window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree (children);
        return parent;
    }

    // The windows above it, up to the root: none but a window manager's
    // frame stands between a top-level window and the root.
    std::vector<Window> AncestorsOf (Display* display, Window window)
    {
        std::vector<Window> ancestors;
        for (auto parent = XParentOf (display, window); parent != 0; parent = XParentOf (display, parent))
        {
            ancestors.push_back (parent);
            if (parent == DefaultRootWindow (display))
                break;
        }
        return ancestors;
    }

    // The window's place on the screen as the X server has it.
    juce::Point<int> XScreenPositionOf (Display* display, Window window)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y };
    }
}

// On the desktop, a detached pane's window is a window of its own beside the
// main window, not a window inside it: the window manager frames it, keeps it
// in front of the main window, and its close button docks the pane back.
TEST (DetachedWindowDesktop, TheWindowIsATopLevelWindowThatBelongsToTheMainWindow)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XConnection x;
    ASSERT_NE (x.display, nullptr);

    PaneHost host (1004, 704);
    host.parent.setTopLeftPosition (300, 250);
    host.parent.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    host.parent.setVisible (true);
    // As the main window does: a close request read off the connection by a
    // paint or a pointer query waits in the display library's queue, and
    // only the watcher wakes the loop for it.
    CHeldInputWatcher watcher (host.parent);
    host.BuildDesigner();

    ASSERT_TRUE (host.manager->DetachPane (host.controls, false));
    auto* window = host.controls->GetDetachedWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_NE (window->getPeer(), nullptr);
    const auto handle = XWindowOf (*window);
    const auto root = DefaultRootWindow (x.display);

    const auto ancestors = AncestorsOf (x.display, handle);
    ASSERT_FALSE (ancestors.empty());
    EXPECT_EQ (ancestors.back(), root);
    EXPECT_EQ (std::find (ancestors.begin(), ancestors.end(), XWindowOf (host.parent)), ancestors.end());
    Window owner = 0;
    ASSERT_NE (XGetTransientForHint (x.display, handle, &owner), 0);
    EXPECT_EQ (owner, XWindowOf (host.parent));
    EXPECT_TRUE (x.IsMapped (handle));
    EXPECT_EQ (x.NameOf (handle), "Controls");

    // Centred over the main window, in screen coordinates.
    const auto centre = host.parent.getScreenBounds().getCentre();
    EXPECT_NEAR (window->getScreenBounds().getCentreX(), centre.x, 1);
    EXPECT_NEAR (window->getScreenBounds().getCentreY(), centre.y, 1);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return XScreenPositionOf (x.display, handle) == window->getScreenPosition(); }, 3000))
        << XScreenPositionOf (x.display, handle).toString() << " / " << window->getScreenPosition().toString();

    // Moved below the main window's bottom edge, it is still shown whole there.
    const juce::Point<int> below (60, host.parent.getScreenBounds().getBottom() - 100);
    window->setTopLeftPosition (below);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return XScreenPositionOf (x.display, handle) == below; }, 3000))
        << XScreenPositionOf (x.display, handle).toString();
    EXPECT_EQ (x.SizeOf (handle).getHeight(), window->getHeight());

    // The window manager's close button docks the pane back, also when a
    // pointer query of this program read the request off the connection
    // before the loop saw it there: the watcher wakes the loop for it.
    x.SendCloseRequest (handle);
    XSync (x.display, False);
    juce::Desktop::getMousePosition();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! host.controls->IsDetached(); }, 5000));
    EXPECT_EQ (host.manager->GetRow (0)->IndexOfPane (host.controls), 0);
    EXPECT_EQ (host.events, juce::StringArray ("detached Controls", "docked Controls"));

    host.parent.removeFromDesktop();
}
