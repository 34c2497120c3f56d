#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/CPaneResizerBar.h"

class CBasePane;
class CPaneManagerRow;

// A pane's place in a row. index: -1 normally; the former index while the
// pane is hidden, and the saved index while a layout is loaded.
struct TPaneRowEntry
{
    CBasePane* pane = nullptr;   // not owned
    double widthFraction = 0.0;
    int index = -1;
};

// One horizontal row of panes, separated by vertical resizer bars. The panes
// and bars are children of the manager's parent component; the row owns its
// entries and bars but no pane. Message thread only.
class CPaneManagerRow : public CPaneResizerBar::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void RowBecameEmpty (CPaneManagerRow* row) {}
        // The row met a pane whose saved layout says it was detached.
        virtual void RestoreDetachedPane (CBasePane* pane) {}
    };

    static constexpr int collapsedWidth = 24;

    CPaneManagerRow (juce::Component* parent, double heightFraction);
    ~CPaneManagerRow() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    // A negative index or one past the end appends.
    void InsertPane (CBasePane* pane, double widthFraction, int index);
    // Nothing when the row does not hold the pane in its shown list.
    void RemovePane (CBasePane* pane);
    bool ContainsPane (const CBasePane* pane) const;
    int IndexOfPane (const CBasePane* pane) const;   // in the shown list, -1 when absent
    bool HoldsHiddenPane (const CBasePane* pane) const;
    // The largest minimum height of the shown panes; 0 for an empty row.
    int GetMinimumHeight() const;
    int GetMinimumWidth() const;

    void Layout();
    void LayoutByWidths (bool useCurrentWidths);
    // Makes the number of bars max(0, shown panes - 1); true when it changed.
    bool SyncResizerBars();
    void SetY (int newY);
    void SetHeight (int newHeight);
    void SetYAndHeight (int newY, int newHeight);
    void SetShown (bool shouldBeShown);

    void HidePane (CBasePane* pane);
    // Shows a hidden pane or hides a shown one; false when the row lacks it.
    bool TogglePane (CBasePane* pane);
    void UpdateTitleBarButtons();

    void MovePaneLeft (CBasePane* pane);
    void MovePaneRight (CBasePane* pane);
    int CountShownPanesLeftOf (const CBasePane* pane) const;
    int CountShownPanesRightOf (const CBasePane* pane) const;
    void PlacePanesLeftToRight();

    void SetPaneMaximized (CBasePane* pane);
    bool HasMaximizedPane() const;
    CBasePane* FindMaximizedPane() const;
    void ShowAllPanes (CBasePane* pane);
    // Pane width / (widths of the shown panes and bars); 0 when absent.
    double GetPaneFraction (const CBasePane* pane) const;

    void BeginPaneDrag (CBasePane* pane);
    void DragPane (CBasePane* pane, bool finished, int dx);

    void SaveVisibility (juce::PropertiesFile& file, const juce::String& prefix) const;
    void LoadVisibility (juce::PropertiesFile& file, const juce::String& prefix);
    void LogPanes() const;

    int GetNumShownPanes() const noexcept { return shownPanes.size(); }
    int GetNumHiddenPanes() const noexcept { return hiddenPanes.size(); }
    CBasePane* GetShownPane (int index) const;
    CBasePane* GetHiddenPane (int index) const;
    int GetNumPaneBars() const noexcept { return paneBars.size(); }
    CPaneResizerBar* GetPaneBar (int index) const { return paneBars[index]; }

    double GetHeightFraction() const noexcept { return heightFraction; }
    int GetY() const noexcept { return y; }
    int GetHeight() const noexcept { return height; }
    bool IsShown() const noexcept { return bShown; }
    void SetShownFlag (bool shown) noexcept { bShown = shown; }
    int GetHeightBeforeMaximize() const noexcept { return heightBeforeMaximize; }
    void SetHeightBeforeMaximize (int h) noexcept { heightBeforeMaximize = h; }

    void ResizerBarMoved (CPaneResizerBar* bar) override;

private:
    bool FillWithMaximizedPane();
    void FindResizeTarget (int paneIndex, int& bar, int& extraWidth, int& nextPane) const;
    void PlaceBar (int barIndex, int x);

    juce::Component* parent;   // not owned
    juce::OwnedArray<TPaneRowEntry> shownPanes;
    juce::OwnedArray<TPaneRowEntry> hiddenPanes;
    juce::OwnedArray<CPaneResizerBar> paneBars;
    double heightFraction;
    int y = 0;
    int height = 0;
    juce::Array<Listener*> listeners;
    bool bShown = true;
    int heightBeforeMaximize = 0;
    int dragIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPaneManagerRow)
};
