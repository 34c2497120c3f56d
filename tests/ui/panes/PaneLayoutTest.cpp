#include "PaneTestSupport.h"

TEST (PaneLayout, DesignerRowsAndWidthsFollowTheFractions)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PaneHost host (1004, 704);
    host.BuildDesigner();

    auto& m = *host.manager;
    ASSERT_EQ (m.GetNumRowBars(), 1);
    // 700 pixels shared 80:20.
    EXPECT_EQ (m.GetRow (0)->GetY(), 0);
    EXPECT_EQ (m.GetRow (0)->GetHeight(), 560);
    EXPECT_EQ (m.GetRowBar (0)->getY(), 560);
    EXPECT_EQ (m.GetRow (1)->GetY(), 564);
    EXPECT_EQ (m.GetRow (1)->GetHeight(), 140);

    // 1004 - 3 bars = 992 shared 15:35:15:35, the last pane filling up.
    EXPECT_EQ (host.controls->getBounds(), juce::Rectangle<int> (0, 0, 148, 560));
    EXPECT_EQ (host.design->getBounds(), juce::Rectangle<int> (152, 0, 347, 560));
    EXPECT_EQ (host.properties->getBounds(), juce::Rectangle<int> (503, 0, 148, 560));
    EXPECT_EQ (host.source->getBounds(), juce::Rectangle<int> (655, 0, 349, 560));
    EXPECT_EQ (host.output->getBounds(), juce::Rectangle<int> (0, 564, 1004, 140));
}
