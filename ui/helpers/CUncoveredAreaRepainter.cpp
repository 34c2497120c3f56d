/*
 * Takes a snapshot of the visible desktop windows with their screen bounds, subtracts it from the
 * previous one and repaints what is left over in the windows now showing there. The constructor
 * takes the first snapshot before the timer starts, so the first comparison has a base.
 */
#include "ui/helpers/CUncoveredAreaRepainter.h"

CUncoveredAreaRepainter::CUncoveredAreaRepainter (int intervalMs)
{
    JUCE_ASSERT_MESSAGE_THREAD
    lastLook = ShownWindows();
    startTimer (juce::jmax (10, intervalMs));
}

CUncoveredAreaRepainter::~CUncoveredAreaRepainter()
{
    stopTimer();
}

std::vector<CUncoveredAreaRepainter::TShownWindow> CUncoveredAreaRepainter::ShownWindows()
{
    std::vector<TShownWindow> shown;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i))
            if (window->isVisible() && window->getPeer() != nullptr)
                shown.push_back ({ window, window->getScreenBounds() });
    return shown;
}

void CUncoveredAreaRepainter::CheckNow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto look = ShownWindows();

    // What each window covered at the last look and covers no more.
    juce::RectangleList<int> uncovered;
    for (auto& before : lastLook)
    {
        // A closed or hidden window matches nothing in the new look, so its whole old area stays;
        // a window moved 10 pixels right leaves a strip 10 wide.
        juce::RectangleList<int> gone (before.screenArea);
        for (auto& now : look)
            if (now.window == before.window)
                gone.subtract (now.screenArea);
        uncovered.add (gone);
    }
    lastLook = look;

    if (uncovered.isEmpty())
        return;

    for (auto& now : look)
        if (auto* window = now.window.getComponent())
            for (auto area : uncovered)
                if (area.intersects (now.screenArea))
                    window->repaint (window->getLocalArea (nullptr, area.getIntersection (now.screenArea)));
}
