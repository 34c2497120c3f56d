#pragma once

#include "platform/JuceIncludes.h"

#include <vector>

//==============================================================================
// Repaints what the process's own windows show under a window of the process
// that closed, hid, moved or shrank: a pop-up menu, a dialog, a tooltip.
//
// The display server asks a window to redraw an area that another window
// uncovered, but that request can sit unread in the connection's queue until
// the next input event arrives (another request of the program pulled it in),
// so a closed menu stayed on the screen until the mouse moved. This watcher
// does not wait for the request: it looks at the desktop's windows a few
// times a second and repaints the uncovered areas itself.
//
// Message thread only; it starts watching when made and stops when deleted.
class CUncoveredAreaRepainter : private juce::Timer
{
public:
    explicit CUncoveredAreaRepainter (int intervalMs = 40);
    ~CUncoveredAreaRepainter() override;

    // Compares the desktop's windows with the last look and repaints, in the
    // windows still showing, every area a window no longer covers. Called by
    // the timer; public so that a caller may check at once.
    void CheckNow();

private:
    struct TShownWindow
    {
        juce::Component::SafePointer<juce::Component> window;
        juce::Rectangle<int> screenArea;
    };

    void timerCallback() override { CheckNow(); }
    static std::vector<TShownWindow> ShownWindows();

    std::vector<TShownWindow> lastLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CUncoveredAreaRepainter)
};
