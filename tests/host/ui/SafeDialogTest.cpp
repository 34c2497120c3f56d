/*
 * Exercises SafeDialog inside a TestWindow and reads back bounds, pixels, cursor, focus and
 * messages. HostFixture supplies the window, the look and feel and a fake cabinet manager whose
 * action messages a counter adds up. A modal dialog sits in a background that covers the host and
 * announces its showing and closing through that manager, while a non-modal one is a direct child
 * of the host and sends nothing. Contents and listeners are declared before the dialog that points
 * at them, so they outlive it. Action messages travel through the message loop, so checks on them
 * pump it first.
 */
#include "host/GuiTestKit.h"
#include "host/ui/SafeDialog.h"
#include "host/ui/OmbrixLookAndFeel.h"

using namespace GuiTestKit;

namespace
{
// Both bases are needed: the component id lets SafeDialog find it among the window's children, and
// the broadcaster carries the messages on to MessageCounter. With another id the search would miss
// it and nothing would be counted.
struct FakeCabinetMgr : public juce::Component, public juce::ActionBroadcaster
{
    FakeCabinetMgr() { setComponentID ("CABINET_MGR"); }
};

// Matches the exact text, so other action messages are ignored. ActionBroadcaster delivers
// asynchronously, so the counts move only while the message loop runs.
struct MessageCounter : public juce::ActionListener
{
    void actionListenerCallback (const juce::String& m) override
    {
        if (m == "safedialog_showing") ++showing;
        if (m == "safedialog_closing") ++closing;
    }
    int showing = 0, closing = 0;
};

// The dialog derives its own size from this one's, and the solid green lets a pixel check tell
// content from frame.
struct Content : public juce::Component
{
    Content (int w, int h) { setSize (w, h); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff00ff00)); }
};

// Plays the dialog's owner with fixed limits and switchable answers. The limits hold for the
// content, not for the dialog: at the maximum of 500 a resizable dialog is 500 + 2 + 12 = 514
// wide.
struct RecordingListener : public SafeDialogListener
{
    juce::Rectangle<int> getMaximumSize() override { return { 0, 0, 500, 500 }; }
    juce::Rectangle<int> getMinimumSize() override { return { 0, 0, 100, 60 }; }
    bool canResizeVertically() override { return vertical; }
    void contentResized (juce::Rectangle<int> area) override { lastArea = area; }
    // The id is stored before the answer is given, so a refused close is recorded too.
    bool closeButtonPressed (const juce::String& id) override { closeAsked = id; return allowClose; }
    void dialogShown() override { ++shown; }

    bool vertical = true, allowClose = true;
    // Overwritten by each resize, so it has to be read right after the drag it belongs to.
    juce::Rectangle<int> lastArea;
    juce::String closeAsked;
    int shown = 0;
};

struct HostFixture : public ::testing::Test
{
    // The look and feel becomes the default before the window exists, so components created from
    // here on pick it up. The cabinet has to be in the window before a dialog is shown, because it
    // is searched for there.
    void SetUp() override
    {
        lookAndFeel = std::make_unique<OmbrixLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
        window = std::make_unique<TestWindow> (1000, 800);
        cabinet.setBounds (0, 0, 10, 10);
        window->addAndMakeVisible (cabinet);
        cabinet.addActionListener (&counter);
    }
    // The window goes before the look and feel it is drawn with. The cabinet is a plain member
    // that the window does not own, and it is destroyed later with the fixture.
    void TearDown() override
    {
        window.reset();
        lookAndFeel.reset();
    }

    std::unique_ptr<OmbrixLookAndFeel> lookAndFeel;
    std::unique_ptr<TestWindow> window;
    FakeCabinetMgr cabinet;
    MessageCounter counter;
};
}

TEST_F (HostFixture, CentredDialogGeometryAndBackground)
{
    Content content (400, 350);
    SafeDialog dialog (true, false, false);
    dialog.ShowCentred (window.get(), &content, "Title", "test");

    // The frame adds 1 px on each side and a 29 px title bar: 400 + 2 = 402 and 350 + 29 + 2 =
    // 381. Across, centring gives 500 - 201 = 299. Down, the title height is counted once more,
    // 400 - (29 + 381) / 2 = 195, so the dialog sits a little above the middle.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (299, 195, 402, 381));
    ASSERT_NE (dialog.GetBackground(), nullptr);
    EXPECT_EQ (dialog.getParentComponent(), dialog.GetBackground());
    EXPECT_EQ (dialog.GetBackground()->getParentComponent(), window.get());
    EXPECT_EQ (dialog.GetBackground()->getBounds(), window->getLocalBounds());
    EXPECT_EQ (content.getPosition(), juce::Point<int> (1, 30));
    EXPECT_TRUE (dialog.IsOpen());

    // The host is re-centred on resize.
    window->setSize (600, 500);
    // This comes to (99, 45). ShowCentred is not called again, so the dialog has to follow the
    // host's size by itself.
    EXPECT_EQ (dialog.getPosition(), juce::Point<int> (300 - 201, 250 - (29 + 381) / 2));
    EXPECT_EQ (dialog.GetBackground()->getBounds(), window->getLocalBounds());

    // Painted: yellow title bar, dark body, grey frame; the background dims the host.
    auto image = Snapshot (*window);
    auto dialogOrigin = dialog.getPosition();
    // The sample points avoid other ink: x 60 lies to the right of the short title, y 3 is inside
    // the bar, and x 0 is the frame's own column.
    EXPECT_TRUE (Near (image.getPixelAt (dialogOrigin.x + 60, dialogOrigin.y + 3), juce::Colour (0xfffee600)));
    EXPECT_TRUE (Near (image.getPixelAt (dialogOrigin.x, dialogOrigin.y + 100), juce::Colour (0xff808080)));
    // The title bar's own outline, and its title from 5 px after the edge.
    EXPECT_TRUE (Near (image.getPixelAt (dialogOrigin.x + 60, dialogOrigin.y + 28), juce::Colour (0xff808080)));
    int titleInk = -1;
    // Going column by column makes the first hit the leftmost ink. Starting at x 1 skips the
    // frame, and y 4 to 24 stays clear of the outline in row 28. The break leaves only the y loop;
    // titleInk turning non-negative ends the outer one. If no ink is found it stays -1 and the
    // lower bound fails.
    for (int x = 1; x < 40 && titleInk < 0; ++x)
        for (int y = 4; y < 25; ++y)
            if (Near (image.getPixelAt (dialogOrigin.x + x, dialogOrigin.y + y), juce::Colour (0xff010101), 90))
            {
                titleInk = x;
                break;
            }
    EXPECT_GE (titleInk, 5);
    EXPECT_LE (titleInk, 8);
    // 20 px left of the dialog only the host and the background show. Going 0.6 of the way from
    // one colour to the other gives about (57, 64, 70); red, for example, is 16 + 0.6 * (85 - 16)
    // = 57.4.
    auto dimmed = image.getPixelAt (dialogOrigin.x - 20, 5);
    auto expected = juce::Colour (0xff102030).interpolatedWith (juce::Colour (0xff555555), 0.6f);
    EXPECT_TRUE (Near (dimmed, expected, 4)) << dimmed.toDisplayString (true);
    EXPECT_TRUE (Near (image.getPixelAt (dialogOrigin.x + 100, dialogOrigin.y + 100), juce::Colour (0xff00ff00)));

    // Clicks outside the dialog land on the background, never on the host's children.
    EXPECT_EQ (window->getComponentAt (5, 5), dialog.GetBackground());

    dialog.Close();
    EXPECT_FALSE (dialog.IsOpen());
    // Close detaches the background but keeps the object, so GetBackground may still be used
    // afterwards.
    EXPECT_EQ (dialog.GetBackground()->getParentComponent(), nullptr);
}

TEST_F (HostFixture, WideDialogStaysAtLeftEdgeAndShownDialogIsClamped)
{
    window->setSize (300, 300);
    Content content (400, 100);
    SafeDialog dialog (true, false, false);
    dialog.ShowCentred (window.get(), &content, "Wide", "wide");
    // Plain centring would give 150 - 201 = -51 and hide the left edge. The position is held at 0
    // and the overhang goes to the right.
    EXPECT_EQ (dialog.getX(), 0);
    dialog.Close();

    // Not centred: only clamped so that 40 pixels stay inside.
    Content small (100, 50);
    SafeDialog plain (true, false, false);
    plain.Show (window.get(), &small, "Plain", { 290, 290, 100, 79 }, "plain");
    // 300 - 40 = 260 on both axes.
    EXPECT_EQ (plain.getPosition(), juce::Point<int> (260, 260));
    plain.Close();
}

TEST_F (HostFixture, ShowAndCloseMessagesStayBalanced)
{
    Content content (200, 100);
    {
        SafeDialog dialog (true, false, false);
        dialog.ShowCentred (window.get(), &content, "T", "a");
        // The dialog is already open here, so this call must not announce it a second time; the
        // repeated Close below is held to the same rule.
        dialog.ShowCentred (window.get(), &content, "T", "a");
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return counter.showing >= 1; }));
        dialog.Close();
        dialog.Close();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return counter.closing >= 1; }));
        // Gives a surplus message time to arrive. Without this wait the counts could be read
        // before a duplicate was delivered.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (counter.showing, 1);
        EXPECT_EQ (counter.closing, 1);

        // Shown again and deleted while open: closing is sent once more.
        dialog.ShowCentred (window.get(), &content, "T", "a");
    }
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return counter.closing == 2; }));
    EXPECT_EQ (counter.showing, 2);
}

TEST_F (HostFixture, NonModalDialogIsOnTopSendsNothingAndLeavesHost)
{
    Content content (200, 100);
    juce::Component sibling;
    SafeDialog dialog (false, true, true);
    dialog.Show (window.get(), &content, "Tool", { 10, 10, 200, 129 }, "tool");
    // Added after the dialog, yet the dialog must keep the higher child index, since later
    // children are drawn on top.
    window->addAndMakeVisible (sibling);
    EXPECT_TRUE (dialog.isAlwaysOnTop());
    EXPECT_EQ (dialog.getParentComponent(), window.get());
    EXPECT_GT (window->getIndexOfChildComponent (&dialog), window->getIndexOfChildComponent (&sibling));
    // Size follows the content plus border, title and margins.
    EXPECT_EQ (dialog.getWidth(), 200 + 2 + 12);
    EXPECT_EQ (dialog.getHeight(), 100 + 29 + 2 + 6);
    // Only the content is resized, with no call on the dialog, which has to notice and refit
    // itself to 264 x 157.
    content.setSize (250, 120);
    EXPECT_EQ (dialog.getWidth(), 250 + 2 + 12);
    EXPECT_EQ (dialog.getHeight(), 120 + 29 + 2 + 6);

    dialog.Close();
    EXPECT_EQ (dialog.getParentComponent(), nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (counter.showing, 0);
    EXPECT_EQ (counter.closing, 0);
}

TEST_F (HostFixture, DragModesAndTitleBarDragLimits)
{
    Content content (200, 100);
    SafeDialog fixed (true, false, false);
    fixed.Show (window.get(), &content, "Fixed", { 300, 300, 200, 129 }, "fixed");
    // The title bar's drag zone includes y 29; at y 30 the content begins.
    EXPECT_EQ (fixed.GetDragMode ({ 50, 29 }), SafeDialog::dragMove);
    EXPECT_EQ (fixed.GetDragMode ({ 50, 30 }), SafeDialog::dragNone);

    // Dragging the title bar far left stops with 40 pixels visible, far up at 0.
    Drag (fixed, { 50, 10 }, { -2000, -2000 });
    // 40 - 202 = -162, so just the rightmost 40 px remain inside the host.
    EXPECT_EQ (fixed.getX(), 40 - fixed.getWidth());
    EXPECT_EQ (fixed.getY(), 0);
    // The grab point has to lie in that visible strip: x 202 - 35 = 167 in the dialog is x 5 in
    // the window. The earlier x 50 would now be outside it.
    Drag (fixed, { fixed.getWidth() - 35, 10 }, { fixed.getWidth() - 35, 5000 });
    // 800 - 29 = 771 keeps the full title bar visible, so the dialog can still be dragged back up.
    EXPECT_EQ (fixed.getY(), 800 - 29);
    // Far right: 40 pixels stay inside.
    Drag (fixed, { fixed.getWidth() - 35, 10 }, { fixed.getWidth() + 5000, 10 });
    EXPECT_EQ (fixed.getX(), 1000 - 40);
    fixed.Close();

    Content tool (200, 100);
    RecordingListener listener;
    listener.vertical = false;
    SafeDialog resizable (false, false, true);
    resizable.listener = &listener;
    resizable.Show (window.get(), &tool, "Tool", { 100, 100, 200, 129 }, "tool");
    const int w = resizable.getWidth(), h = resizable.getHeight();
    // With vertical resizing refused, the bottom edge does nothing and the corner falls back to a
    // sideways resize. Flipping the listener's flag changes the answer below without showing the
    // dialog again, so the flag must not be cached.
    EXPECT_EQ (resizable.GetDragMode ({ w / 2, h - 2 }), SafeDialog::dragNone);
    EXPECT_EQ (resizable.GetDragMode ({ w - 2, h - 2 }), SafeDialog::dragRight);
    EXPECT_EQ (resizable.GetDragMode ({ 2, h / 2 }), SafeDialog::dragLeft);
    listener.vertical = true;
    EXPECT_EQ (resizable.GetDragMode ({ w - 2, h - 2 }), SafeDialog::dragBottomRight);
    EXPECT_EQ (resizable.GetDragMode ({ w / 2, h - 2 }), SafeDialog::dragBottom);
    // Over the corner the pointer shows the corner's resize cursor.
    SendMouse (*window, PointIn (*window, resizable, { w - 2, h - 2 }), {});
    EXPECT_EQ (resizable.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor));

    // Resizing from the right edge is held to the listener's maximum.
    auto before = resizable.getBounds();
    // The drag asks for 200 + 1002 = 1202 and is cut to 500. A side edge leaves the height at 100.
    Drag (resizable, { w - 2, h / 2 }, { w + 1000, h / 2 });
    EXPECT_EQ (listener.lastArea.getWidth(), 500);
    EXPECT_EQ (listener.lastArea.getHeight(), 100);
    EXPECT_EQ (resizable.getWidth(), 500 + 2 + 12);
    EXPECT_EQ (resizable.getX(), before.getX());
    // and from the left edge to its minimum.
    Drag (resizable, { 2, 60 }, { 2000, 60 });
    EXPECT_EQ (listener.lastArea.getWidth(), 100);
    EXPECT_EQ (resizable.getRight(), before.getX() + 500 + 2 + 12);
    // The bottom margin changes the height alone, held to the limits.
    const int bottom = resizable.getHeight() - 2;
    // The pointer also moves 30 px sideways, which must not touch the width.
    Drag (resizable, { 60, bottom }, { 90, bottom + 1000 });
    EXPECT_EQ (listener.lastArea.getWidth(), 100);
    EXPECT_EQ (listener.lastArea.getHeight(), 500);
    // The height has just changed, so the grab point is worked out afresh.
    Drag (resizable, { 60, resizable.getHeight() - 2 }, { 60, -1000 });
    EXPECT_EQ (listener.lastArea.getHeight(), 60);
    EXPECT_EQ (resizable.getHeight(), 60 + 29 + 2 + 6);
    resizable.Close();
}

TEST_F (HostFixture, CloseButtonAsksListenerAndFocusShowsDialog)
{
    Content content (200, 100);
    RecordingListener listener;
    listener.allowClose = false;
    SafeDialog dialog (true, false, false);
    dialog.listener = &listener;
    dialog.ShowCentred (window.get(), &content, "Ask", "ask-id");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return listener.shown == 1; }));

    auto* close = dialog.GetCloseButton();
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getName(), "Go Away");
    EXPECT_EQ (close->getRight(), dialog.getWidth() - 1);
    EXPECT_TRUE (close->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

    // The click hands the listener the id given to ShowCentred, and its answer decides: the dialog
    // stays on false, and the same click closes it once the answer is true.
    Click (*close, { 14, 14 });
    EXPECT_EQ (listener.closeAsked, "ask-id");
    EXPECT_TRUE (dialog.IsOpen());
    listener.allowClose = true;
    Click (*close, { 14, 14 });
    EXPECT_FALSE (dialog.IsOpen());
}

TEST (SafeDialogSearch, FindsCabinetManagerDepthFirst)
{
    juce::Component root, a, b;
    FakeCabinetMgr mgr;
    root.addChildComponent (a);
    a.addChildComponent (b);
    b.addChildComponent (mgr);
    // The cast selects the broadcaster base, whose address differs from that of the Component
    // base, so the search must convert the pointer properly. None of these components is visible,
    // so visibility plays no part.
    EXPECT_EQ (SafeDialog::FindCabinetMgr (&root), static_cast<juce::ActionBroadcaster*> (&mgr));
    EXPECT_EQ (SafeDialog::FindCabinetMgr (nullptr), nullptr);

    // A child with the id that is not a broadcaster ends the search.
    juce::Component impostor;
    impostor.setComponentID ("CABINET_MGR");
    // The impostor sits directly under root while mgr is three levels down, and the expected null
    // shows that it is met first, with no falling back to mgr.
    root.addChildComponent (impostor);
    EXPECT_EQ (SafeDialog::FindCabinetMgr (&root), nullptr);
}

namespace
{
struct FocusContent : public juce::Component
{
    FocusContent() { setSize (200, 100); addAndMakeVisible (field); field.setBounds (10, 10, 100, 24); }
    juce::TextEditor field;
};
}

// An owner under a scale: the size is divided by the owner's scale and the
// rectangle mapped into the host. The dialog takes the keys once shown
// (its content's field, never the close button) and gives them back to
// what had them when it closes. Shown again while open, the background and
// the dialog go on top of what was added since.
TEST_F (HostFixture, ScaledOwnerFocusAndShowingAgainOnTop)
{
    juce::Component owner;
    window->addAndMakeVisible (owner);
    owner.setBounds (100, 50, 400, 300);
    owner.setTransform (juce::AffineTransform::scale (2.0f));
    juce::TextEditor before;
    window->addAndMakeVisible (before);
    before.setBounds (600, 700, 100, 24);
    before.grabKeyboardFocus();
    // The focus must have arrived before the dialog opens, since the dialog returns it to whatever
    // held it at that time.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return before.hasKeyboardFocus (false); }));

    FocusContent content;
    SafeDialog dialog (true, false, false);
    dialog.ShowCentred (&owner, &content, "Scaled", "scaled");
    // 200 x 129 and the frame, halved (101 x 65) and doubled by the mapping.
    EXPECT_EQ (dialog.getWidth(), 202);
    // The height loses a pixel on the way: 100 + 29 + 2 = 131, half of that is 65 in whole
    // numbers, and 65 * 2 = 130.
    EXPECT_EQ (dialog.getHeight(), 130);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return content.field.hasKeyboardFocus (false); }));
    EXPECT_FALSE (dialog.GetCloseButton()->hasKeyboardFocus (false));

    // Covers the point (5, 5) and lies above the open dialog's background. If showing again left
    // the order alone, a click there would reach it in spite of the modal dialog.
    juce::Component sibling;
    window->addAndMakeVisible (sibling);
    sibling.setBounds (0, 0, 50, 50);
    dialog.ShowCentred (&owner, &content, "Scaled", "scaled");
    EXPECT_EQ (window->getComponentAt (5, 5), dialog.GetBackground());
    EXPECT_EQ (dialog.GetBackground()->getIndexOfChildComponent (&dialog),
               dialog.GetBackground()->getNumChildComponents() - 1);

    dialog.Close();
    EXPECT_TRUE (before.hasKeyboardFocus (false));
}

// The clamps at every edge: shown beyond the left, top or right edge, a
// dialog keeps 40 px inside (46 when resizable); the owner's whole clamp
// puts it all inside.
TEST_F (HostFixture, ClampsAtEveryEdge)
{
    Content content (100, 50);
    SafeDialog plain (true, false, false);
    plain.Show (window.get(), &content, "Plain", { -1000, -50, 100, 79 }, "plain");
    // The dialog is 100 + 2 = 102 wide, so x is -62. The top is held at 0, which keeps the title
    // bar in reach.
    EXPECT_EQ (plain.getPosition(), juce::Point<int> (40 - 102, 0));
    plain.Close();

    Content tool (100, 50);
    SafeDialog resizable (false, false, true);
    resizable.Show (window.get(), &tool, "Tool", { 990, 100, 100, 79 }, "tool");
    // The extra 6 px are the resize margin, so 40 px of the dialog proper still show.
    EXPECT_EQ (resizable.getX(), 1000 - 46);
    resizable.ClampToParent (true);
    // The width is 100 + 2 + 12 = 114, so x goes from 954 to 886.
    EXPECT_EQ (resizable.getRight(), 1000);
    resizable.Close();
}
