#include "PaneTestSupport.h"

// A pane's content outgrowing its body by a zoom step, as the test client's
// rack does at 110 %: the scroll bar shows as much of the content as the
// body does, and the view stays on the content.
TEST (PaneZoomScroll, AContentAZoomStepLargerStaysInViewWithOrWithoutTheTitleBar)
{
    juce::ScopedJuceInitialiser_GUI gui;
    for (const bool titleBar : { false, true })
    {
        juce::Component parent;
        TestPane pane { "zoomed" };
        parent.setSize (800, 450);
        parent.addAndMakeVisible (pane);
        pane.SetShowTitleBar (titleBar);
        pane.setBounds (0, 0, 800, 450);
        auto& bar = pane.GetVerticalScrollBar();

        // The whole content in view, then a tenth larger per step.
        for (const double zoom : { 1.0, 1.1, 1.2, 1.5 })
        {
            const int contentHeight = (int) (400 * zoom);
            pane.SetContentSize (300, contentHeight);
            const int shownHeight = pane.GetBody().getHeight();
            if (contentHeight <= shownHeight)
            {
                EXPECT_FALSE (bar.isVisible()) << "title bar " << titleBar << ", zoom " << zoom << ": the body holds it all";
                continue;
            }
            ASSERT_TRUE (bar.isVisible()) << zoom;
            EXPECT_EQ (bar.getCurrentRangeSize(), (double) shownHeight) << "title bar " << titleBar << ", zoom " << zoom;
            EXPECT_GE (bar.getCurrentRangeStart(), 0.0);
            EXPECT_LE (bar.getCurrentRangeStart() + shownHeight, (double) contentHeight)
                << "title bar " << titleBar << ", zoom " << zoom << ": the view went past the content's end";
            // Scrolled to its end, the view ends with the content.
            pane.SetScrollProportions (0.5, 1.0);
            EXPECT_EQ (bar.getCurrentRangeStart(), (double) (contentHeight - shownHeight));
            pane.SetScrollProportions (0.5, 0.5);
        }
    }
}
