#include "services/CEmptyGlobalsServer.h"
#include "debugger/views/CVariablesTreeView.h"
#include "ResizerBarDrag.h"
#include <gtest/gtest.h>

// The name, value and type columns: bars by the proportions, then dragged,
// always 100 pixels apart and 100 from the view's edges.
TEST (VariablesColumns, BarsKeepTheColumnsAtLeastAHundredPixelsWide)
{
    juce::ScopedJuceInitialiser_GUI framework;
    CEmptyGlobalsServer server;
    CVariablesTreeView view ("locals tab", &server);
    view.setSize (1000, 300);
    auto& first = *view.GetColumnBar (0);
    auto& second = *view.GetColumnBar (1);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (400, 0, 2, 300));
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (702, 0, 2, 300));
    EXPECT_EQ (view.GetColumnWidth (0), 400);
    EXPECT_EQ (view.GetColumnWidth (1), 300);
    EXPECT_EQ (view.GetColumnWidth (2), 296);

    struct TDrag { int bar; int toX; int landsAt; };
    const TDrag drags[] = {
        { 0, 40, 100 },                 // the name column's minimum
        { 0, 690, 702 - 2 - 100 },      // 100 before the second bar
        { 1, 610, 602 + 100 },          // 100 right of the first bar
        { 1, 990, 1000 - 2 - 100 },     // 100 before the right edge
        { 0, 300, 300 },
    };
    for (auto& d : drags)
    {
        auto& bar = d.bar == 0 ? first : second;
        DebuggerViewTests::DragResizerBar (bar, d.toX);
        EXPECT_EQ (bar.getX(), d.landsAt) << "bar " << d.bar << " to " << d.toX;
    }

    // The view keeps the proportions when it is resized.
    view.setSize (2000, 300);
    EXPECT_EQ (first.getX(), 600);
    EXPECT_EQ (second.getX(), 602 + 2 * (898 - 602));
}
