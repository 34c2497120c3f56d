#include "host/GuiTestKit.h"
#include "host/ui/WindowPaint.h"

using namespace GuiTestKit;

namespace
{
// A window that counts its paints.
struct TCountedWindow : public TestWindow
{
    TCountedWindow() : TestWindow (200, 120) {}
    void paint (juce::Graphics& g) override
    {
        TestWindow::paint (g);
        ++paints;
    }
    int paints = 0;
};
}

// A window painted at once paints again at once: the display's word that it
// took the last paint is looked for first, even when another request's reply
// has already pulled it out of the connection (asking whether the window is
// shown does), where the window waited for its next frame tick to find it.
TEST (WindowPaint, AWindowPaintedNowPaintsNowAgain)
{
    TCountedWindow window;
    ASSERT_TRUE (window.isShowing());
    ASSERT_TRUE (TestSupport::PumpUntil ([&window] { return window.paints > 0; }, 5000));

    for (int round = 1; round <= 3; ++round)
    {
        // A round trip to the display, after which its word on the last
        // paint waits in the connection's queue.
        EXPECT_TRUE (window.isShowing());
        const int before = window.paints;
        window.repaint();
        PaintWindowNow (window);
        EXPECT_EQ (window.paints, before + 1) << "round " << round;
    }

    // Nothing asked to be painted again: nothing is painted.
    const int painted = window.paints;
    PaintWindowNow (window);
    EXPECT_EQ (window.paints, painted);
}
