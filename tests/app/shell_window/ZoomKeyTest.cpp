#include "app/shell_window/ProjectWindowFixture.h"

// Zoom In's keys, typed on the display's keyboard at the designer's window
// while the design surface has the focus: Ctrl++ as the View menu shows it
// (Ctrl+Shift+= on a US keyboard) and Ctrl+=, each one step of the design's
// zoom.
TEST_F (ProjectWindowTest, ZoomInsKeysTypedAtTheWindowZoomTheDesign)
{
    if (! TestSupport::RunXdotool ({ "version" }))
        GTEST_SKIP() << "needs xdotool";
    ASSERT_TRUE (WaitUntilShowing());
    const auto id = juce::String ((juce::int64) (juce::pointer_sized_int) window->getWindowHandle());
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowraise", id }));
    ASSERT_TRUE (TestSupport::RunXdotool ({ "windowfocus", "--sync", id }));
    ASSERT_TRUE (FocusTheSurface());

    auto& pane = *Controller().GetDesignPanel();
    pane.SetDesignZoom (1.0f);
    struct { const char* keys; float zoom; } cases[] = { { "ctrl+shift+equal", 1.1f }, { "ctrl+equal", 1.2f } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (TestSupport::RunXdotool ({ "key", c.keys })) << c.keys;
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return std::abs (pane.GetDesignZoom() - c.zoom) < 1.0e-4f; }, 5000))
            << c.keys << " left the zoom at " << pane.GetDesignZoom();
    }
    pane.SetDesignZoom (1.0f);
}
