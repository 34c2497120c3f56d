#pragma once

#include "platform/JuceIncludes.h"

class CBasePane;

// Where a detached pane came from and where its window was. The pane keeps one
// copy and the pane manager another while the pane is detached.
struct TDetachedPaneRecord
{
    CBasePane* pane = nullptr;      // not owned
    int row = -1;                   // row the pane left; -1 when unset
    int column = -1;                // index in that row's shown panes; -1 when unset
    int width = 0;                  // pane width in pixels when detached
    double widthFraction = 0.0;     // the pane's share of its row's width
    bool bHidden = false;           // the window is created hidden
    juce::String windowState;       // ResizableWindow::getWindowStateAsString, or empty

    // A record that a restore at start-up can use.
    bool IsValidForRestore() const noexcept
    {
        return row >= 0 && column >= 0 && width > 0 && widthFraction > 0.0;
    }
};
