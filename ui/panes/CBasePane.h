#pragma once

#include "platform/JuceIncludes.h"
#include "ui/panes/CBasePaneTitleBar.h"
#include "ui/panes/CFullyDrawnScrollBar.h"
#include "ui/panes/TDetachedPaneRecord.h"

class CBasePane;
class CDetachedWindow;

// The area under a pane's title bar on which the derived pane draws; its
// painting and resizing are handed to the pane.
class CBasePaneBody : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void BodyMouseDown (const juce::MouseEvent& e) {}
    };

    explicit CBasePaneBody (CBasePane* owner);

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    CBasePane* pane;   // not owned; the owner
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CBasePaneBody)
};

// Base of every designer pane: a title bar over a body with two scroll bars
// driven by a content size, the pane's own settings keys and the fields of a
// detached pane. Everything the pane does to the layout goes through its
// listeners (the pane manager). The frame asks nothing of the application: a
// pane that uses the services is a services client in its own class.
// Message thread only.
class CBasePane : public juce::Component,
                  public CBasePaneTitleBar::Listener,
                  public juce::ScrollBar::Listener,
                  public CBasePaneBody::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // change: 0 collapse, 1 maximize, 2 restore, 3 close.
        virtual void PaneStateChanged (CBasePane* pane, int change) {}
        virtual void PaneBonusButtonClicked (CBasePane* pane) {}
        // dx, dy: offset from where the mouse went down on the title bar.
        virtual void PaneTitleBarDragged (CBasePane* pane, int dx, int dy, bool finished) {}
        virtual void PaneMenuRequested (CBasePane* pane) {}
        virtual void QueryPaneFillsParentHeight (CBasePane* pane, bool& result) {}
        virtual void PaneTabChanged (int tabIndex) {}
        virtual void PaneWindowCloseRequested (CBasePane* pane) {}
        virtual void PaneWindowMinimised (CBasePane* pane, bool minimised) {}
    };

    enum State { stateNormal = 0, stateCollapsed = 1, stateMaximized = 2, stateClosed = 3 };

    enum ColourIds
    {
        bodyColourId = PaneColourIds::bodyBackground   // PaintBody's fill
    };

    // name: the pane's part of its settings keys.
    CBasePane (int minimumWidth, int minimumHeight, const juce::String& name);
    ~CBasePane() override;

    void AddListener (Listener* listener);
    void RemoveListener (Listener* listener);

    //==========================================================================
    // Scrolling
    void UpdateScrollBars();
    // Stores the content size and lays the scroll bars out again, keeping the
    // scroll proportions.
    void SetContentSize (int width, int height);
    // 0..1 per bar; 0.5 for a bar that is hidden or cannot scroll.
    void GetScrollProportions (double& x, double& y) const;
    void SetScrollProportions (double x, double y);

    int GetContentWidth() const noexcept { return contentWidth; }
    int GetContentHeight() const noexcept { return contentHeight; }
    int GetLargestScrollX() const noexcept { return largestScrollX; }
    int GetLargestScrollY() const noexcept { return largestScrollY; }
    int GetScrollLimitX() const noexcept { return scrollLimitX; }
    int GetScrollLimitY() const noexcept { return scrollLimitY; }
    int GetScrollBarThickness() const noexcept { return scrollBarThickness; }
    CFullyDrawnScrollBar& GetVerticalScrollBar() noexcept { return verticalScrollBar; }
    CFullyDrawnScrollBar& GetHorizontalScrollBar() noexcept { return horizontalScrollBar; }

    //==========================================================================
    // State and title bar
    int GetState() const noexcept { return titleBar.GetState(); }
    void SetState (int newState) noexcept { titleBar.SetState (newState); }
    int GetPreviousState() const noexcept { return previousState; }

    // True when a listener says the pane is alone in a row as high as the parent.
    bool IsFillingParentHeight();

    // The restore button's action: back to state 0 at least at the minimum size.
    void RestoreFromMaximized();

    // Tells the listeners PaneStateChanged (used by the title-bar buttons).
    void NotifyStateChanged (int change);

    void SetBonusButtonEnabled (const juce::Uuid& id, bool enabled);
    void SetTitle (const juce::String& text) { titleBar.SetTitle (text); }
    const juce::String& GetTitle() const noexcept { return titleBar.GetTitle(); }

    CBasePaneTitleBar& GetTitleBar() noexcept { return titleBar; }
    CBasePaneBody& GetBody() noexcept { return body; }

    bool IsShowingTitleBar() const noexcept { return bShowTitleBar; }
    // The test client hides its design pane's title bar; lays the pane out again.
    void SetShowTitleBar (bool shouldShow);

    int GetMinimumWidth() const noexcept { return minimumWidth; }
    int GetMinimumHeight() const noexcept { return minimumHeight; }
    void SetMinimumWidth (int width) noexcept { minimumWidth = width; }

    const juce::String& GetPaneName() const noexcept { return paneName; }

    // Position of the pane when a title-bar drag began (kept by the manager).
    int dragStartX = 0;
    int dragStartY = 0;

    //==========================================================================
    // Detached panes
    bool IsDetached() const noexcept { return bDetached; }
    void SetDetached (bool detached) noexcept { bDetached = detached; }
    CDetachedWindow* GetDetachedWindow() const noexcept { return detachedWindow.get(); }
    // Takes ownership; the previous window is deleted.
    void SetDetachedWindow (std::unique_ptr<CDetachedWindow> window);
    TDetachedPaneRecord GetDetachedRecord() const { return detachedRecord; }
    void SetDetachedRecord (const TDetachedPaneRecord& record) { detachedRecord = record; }
    bool IsWindowHidden() const noexcept { return bWindowHidden; }
    void SetWindowHidden (bool hidden) noexcept { bWindowHidden = hidden; }

    // Shows, hides or un-minimises the detached window (nothing when docked).
    void ToggleWindowVisibility();
    // Detached, with a window that is visible and not minimised.
    bool IsWindowShowing() const;
    // A docked pane's visibility, or whether a detached pane's window shows.
    static bool IsPaneShowing (const CBasePane* pane);

    //==========================================================================
    // Hooks for the derived panes
    virtual void PaintBody (juce::Graphics& g, int width, int height);
    virtual void BodyResized() {}
    virtual void ScrollPositionChanged (bool vertical) {}
    virtual void OnDetached() {}
    virtual void OnMaximized() {}
    virtual void OnCollapsed() {}
    virtual void OnRestored() {}
    virtual void OnClosed() {}
    virtual void ZoomIn() {}
    virtual void ZoomOut() {}
    // Writes or reads the pane's own keys: prefix, ".", the pane's name, suffix.
    virtual void SaveState (juce::PropertiesFile& file, const juce::String& prefix);
    virtual void LoadState (juce::PropertiesFile& file, const juce::String& prefix);
    virtual bool CanDetach() { return true; }

    //==========================================================================
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void userTriedToCloseWindow() override;
    void minimisationStateChanged (bool isNowMinimised) override;
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    // Title bar, scroll bar and body answers (derived panes may override).
    void TitleBarDragged (int dx, int dy, bool released) override;
    void TitleBarRightClicked (int x, int y) override;
    void TitleBarTabChanged (int index, const juce::String& name) override;
    void TitleBarBonusButtonClicked (CTitleBarBonusTextButton* button, const juce::Uuid& id) override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    void BodyMouseDown (const juce::MouseEvent& e) override;

    const juce::Array<Listener*>& GetListeners() const noexcept { return listeners; }

private:
    juce::String MakeKey (const juce::String& prefix, const char* suffix) const;
    bool IsTitleBarToBeShown() const noexcept { return bShowTitleBar && ! bDetached; }

    CBasePaneTitleBar titleBar;
    CBasePaneBody body;
    int minimumWidth;
    int minimumHeight;
    int previousState = 0;
    juce::String paneName;
    juce::Array<Listener*> listeners;
    CFullyDrawnScrollBar verticalScrollBar { true };
    CFullyDrawnScrollBar horizontalScrollBar { false };
    int scrollBarThickness = 16;
    int contentWidth = 0;
    int contentHeight = 0;
    int largestScrollX = 0;
    int largestScrollY = 0;
    int scrollLimitX = 0;
    int scrollLimitY = 0;
    bool bShowTitleBar = true;
    bool bDetached = false;
    std::unique_ptr<CDetachedWindow> detachedWindow;
    TDetachedPaneRecord detachedRecord;
    bool bWindowHidden = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CBasePane)
};
