#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/CBasePane.h"
#include "ui/panes/CPaneManagerRow.h"
#include "ui/panes/CPaneResizerBar.h"
#include "ui/panes/TDetachedPaneRecord.h"

// Arranges panes in rows inside one parent component, with resizer bars
// between rows and between the panes of a row; answers the panes' title-bar
// buttons, drags and context menu; detaches panes into windows of their own
// and docks them back; saves and loads the layout. It owns its rows and bars
// but never a pane. Message thread only.
class CPaneManager : public CBasePane::Listener,
                     public CPaneResizerBar::Listener,
                     public CPaneManagerRow::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void PaneVisibilityChanged() {}
        virtual void PanesMaximized() {}
        virtual void PanesRestored() {}
        virtual void PaneDetached (CBasePane* pane) {}
        // The listener makes the pane visible and adds it back as a child of
        // the parent component.
        virtual void PaneDocked (CBasePane* pane) {}
        virtual void DetachedPaneMinimised (CBasePane* pane, bool minimised) {}
    };

    // Pane context menu item ids.
    enum MenuItem
    {
        menuHide = 1, menuDetach = 2, menuMaximize = 3, menuRestore = 4,
        menuMoveRowUp = 5, menuMoveRowDown = 6, menuMoveLeft = 7, menuMoveRight = 8
    };

    static constexpr int noDrag = 9999;

    // parent: where panes and bars are laid out; settingsPrefix: first part of
    // every settings key ("main"); ownerWindow: parents and centres detached
    // windows. None is owned.
    CPaneManager (juce::Component* parent, const juce::String& settingsPrefix, juce::Component* ownerWindow);
    ~CPaneManager() override;

    void SetCommandTarget (juce::ApplicationCommandTarget* target, juce::ApplicationCommandManager* manager);
    void SetOwnerWindow (juce::Component* window) noexcept { ownerWindow = window; }
    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    void AddRow (double heightFraction);
    // Ignored for a row index out of range.
    void AddPaneToRow (CBasePane* pane, int row, double widthFraction);

    // Lays rows and panes out: by their fractions while bars are new, else
    // from the bars. Does nothing while the parent has no area.
    void UpdateLayout();
    void LayoutRows (bool useCurrentHeights);
    void LayoutRowsFromBars();
    void PlaceRowBars();

    void TogglePaneVisibility (CBasePane* pane);
    void RestoreMaximizedPanes();
    void MaximizePane (CBasePane* pane);
    void RestorePane (CBasePane* pane);
    void ClosePane (CBasePane* pane);

    void SaveLayout (juce::PropertiesFile& file);
    void LoadLayout (juce::PropertiesFile& file);

    // Moves a pane into a window of its own. restoring: at start-up, from the
    // pane's loaded record. Returns whether the pane is now detached.
    bool DetachPane (CBasePane* pane, bool restoring);
    void BringDetachedWindowsToFront (bool mainWindowActive);

    // The pane context menu as it would be shown for a pane (empty when the
    // pane is in no row), and the action of one of its items.
    juce::PopupMenu BuildPaneMenu (CBasePane* pane);
    void PerformPaneMenuItem (CBasePane* pane, int itemId);

    //==========================================================================
    bool FindPane (const CBasePane* pane, int& row, int& column) const;
    int CountPanes() const;
    int GetMinimumWidth() const;
    int GetMinimumHeight() const;
    bool IsRowMaximized (int row) const;
    bool CanRestoreRow (int row) const;
    void MaximizeRow (int row);
    void RestoreRow (int row);
    void MoveRowUp (int row);
    void MoveRowDown (int row);
    int CountShownRowsAbove (int row) const;
    int CountShownRowsBelow (int row) const;
    bool HasMaximizedPane() const;
    void LogAllPanes() const;

    int GetNumRows() const noexcept { return rows.size(); }
    CPaneManagerRow* GetRow (int index) const { return rows[index]; }
    int GetNumRowBars() const noexcept { return rowBars.size(); }
    CPaneResizerBar* GetRowBar (int index) const { return rowBars[index]; }
    const juce::Array<TDetachedPaneRecord>& GetDetachedRecords() const noexcept { return detachedRecords; }
    const juce::String& GetSettingsPrefix() const noexcept { return settingsPrefix; }

    //==========================================================================
    void PaneStateChanged (CBasePane* pane, int change) override;
    void PaneTitleBarDragged (CBasePane* pane, int dx, int dy, bool finished) override;
    void PaneMenuRequested (CBasePane* pane) override;
    void QueryPaneFillsParentHeight (CBasePane* pane, bool& result) override;
    void PaneWindowCloseRequested (CBasePane* pane) override;
    void PaneWindowMinimised (CBasePane* pane, bool minimised) override;
    void ResizerBarMoved (CPaneResizerBar* bar) override;
    void RowBecameEmpty (CPaneManagerRow* row) override;
    void RestoreDetachedPane (CBasePane* pane) override;

private:
    void SyncRowBars();
    bool IsRowInLayout (const CPaneManagerRow* row) const;
    int CountRowsWithShownPanes() const;
    int SumOfMinimumHeightsOfRowsWithShownPanes() const;
    bool CanRestoreRowOf (int row) const;
    CPaneManagerRow* FindRowOf (const CBasePane* pane) const;
    void ShowOtherRows (const CPaneManagerRow* row, bool shown);
    void FillParentWithRow (CPaneManagerRow* row);
    void GiveBackRowHeight (CPaneManagerRow* row);
    bool SavedLayoutMatches (juce::PropertiesFile& file) const;
    bool HoldsPaneNamed (const juce::String& name) const;
    template <class Callback> void CallListeners (Callback&& callback);

    juce::Component* parent;                                     // not owned
    juce::ApplicationCommandTarget* commandTarget = nullptr;     // not owned
    juce::ApplicationCommandManager* commandManager = nullptr;   // not owned
    juce::OwnedArray<CPaneManagerRow> rows;
    juce::OwnedArray<CPaneResizerBar> rowBars;
    juce::Array<Listener*> listeners;
    int dragStartX = noDrag;
    int dragStartY = noDrag;
    juce::String settingsPrefix;
    juce::Array<TDetachedPaneRecord> detachedRecords;
    juce::Component* ownerWindow;                                // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPaneManager)
};
