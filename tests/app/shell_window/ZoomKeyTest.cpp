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

// The zoom commands are offered only where they change the zoom: Zoom In
// below the largest zoom, Zoom Out above the smallest, Reset Zoom away from
// 100 %, and none of them while the design pane is hidden. The key of a
// command that is not offered is not taken and leaves the zoom as it is.
TEST_F (ProjectWindowTest, TheZoomCommandsAreOfferedOnlyWhereTheyChangeTheZoom)
{
    using namespace CommandIds;
    auto& controller = Controller();
    auto offered = [&controller] (int id)
    {
        juce::ApplicationCommandInfo info (id);
        controller.getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };
    const juce::KeyPress zoomInKey ('=', juce::ModifierKeys::commandModifier, 0);
    const juce::KeyPress zoomOutKey ('-', juce::ModifierKeys::commandModifier, 0);
    auto zoomAllTheWay = [&controller] (int id)
    {
        for (int step = 0; step < 100 && (id == viewZoomIn ? controller.CanZoomIn() : controller.CanZoomOut()); ++step)
            controller.PerformMenuItem (id);
    };

    // At 100 % both keys are taken.
    ASSERT_FLOAT_EQ (controller.GetDesignZoom(), 1.0f);
    EXPECT_TRUE (controller.InvokeCommandForKeyPress (zoomInKey));
    EXPECT_FLOAT_EQ (controller.GetDesignZoom(), 1.1f);
    EXPECT_TRUE (controller.InvokeCommandForKeyPress (zoomOutKey));
    controller.PerformMenuItem (viewUnzoom);

    struct TState
    {
        const char* name;
        std::function<void()> reach;
        bool zoomIn, zoomOut, reset;
    };
    const TState states[] = {
        { "100 %", [] {}, true, true, false },
        { "the largest zoom", [&] { zoomAllTheWay (viewZoomIn); }, false, true, true },
        { "the smallest zoom", [&] { zoomAllTheWay (viewZoomOut); }, true, false, true },
        { "a zoomed design in a hidden pane", [&] { controller.PerformMenuItem (viewDesign); }, false, false, false },
    };
    for (const auto& state : states)
    {
        state.reach();
        for (int id : { viewZoomIn, zoomInEquals, zoomInAlternative })
            EXPECT_EQ (offered (id), state.zoomIn) << id << " at " << state.name;
        for (int id : { viewZoomOut, zoomOutAlternative })
            EXPECT_EQ (offered (id), state.zoomOut) << id << " at " << state.name;
        EXPECT_EQ (offered (viewUnzoom), state.reset) << "at " << state.name;

        const auto zoom = controller.GetDesignZoom();
        if (! state.zoomIn)
        {
            EXPECT_FALSE (controller.InvokeCommandForKeyPress (zoomInKey)) << state.name;
        }
        if (! state.zoomOut)
        {
            EXPECT_FALSE (controller.InvokeCommandForKeyPress (zoomOutKey)) << state.name;
        }
        EXPECT_FLOAT_EQ (controller.GetDesignZoom(), zoom) << state.name;
    }
    controller.PerformMenuItem (viewDesign);
    controller.PerformMenuItem (viewUnzoom);
    EXPECT_FLOAT_EQ (controller.GetDesignZoom(), 1.0f);
}
